// `make run` where no display exists: both pages for the texts a new window
// starts with, as zentavo-calc gives them, then how to see the window.
#include "settings/settings.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr int kDeadlineMs = 60000;  // a sanitizer build starts slowly

struct Page {
    const char *command;
    std::size_t firstField;
    std::size_t fieldCount;
};

// Where each page's fields sit among the settings' nine texts.
const Page kPages[] = {{"frequency", 0, 4}, {"components", 4, 5}};

QString finishedOutput(QProcess &process)
{
    EXPECT_TRUE(process.waitForFinished(kDeadlineMs)) << process.program().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's results for the default texts, indented as the script shows them.
QString defaultResults(const Page &page)
{
    const zentavo::settings::Settings defaults;
    QStringList arguments{page.command};
    for (std::size_t i = 0; i < page.fieldCount; ++i)
        arguments << defaults.edits[page.firstField + i];
    QProcess calc;
    calc.start(ZENTAVO_CALC_PATH, arguments);
    QString indented;
    for (const QString &line : finishedOutput(calc).split(u'\n', Qt::SkipEmptyParts))
        indented += "  " + line + '\n';
    return indented;
}

TEST(RunWithoutDisplay, ShowsBothPagesForTheDefaultTextsThenHowToSeeTheWindow)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start("sh", {ZENTAVO_RUN_SCRIPT, ZENTAVO_BUILD_DIR});
    const QString output = finishedOutput(run);

    qsizetype previousPage = -1;
    for (const Page &page : kPages) {
        const QString results = defaultResults(page);
        ASSERT_FALSE(results.isEmpty()) << page.command;
        const qsizetype at = output.indexOf(results);
        EXPECT_GT(at, previousPage) << page.command << " results missing or out of order in:\n" << output.toStdString();
        previousPage = at;
    }
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains("Xvfb :9 & DISPLAY=:9 make run")) << lines.last().toStdString();
}

}  // namespace
