// `make run` where no display exists: both pages for the texts a new window
// starts with, as zentavo-calc gives them, then how to see the window.
#include "settings/settings.h"
#include "tests/support/process.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Page {
    const char *command;
    std::size_t firstField;
    std::size_t fieldCount;
};

// Where each page's fields sit among the settings' nine texts.
const Page kPages[] = {{"frequency", 0, 4}, {"components", 4, 5}};

QString finishedOutput(const std::string &program, const std::vector<std::string> &arguments,
                       const std::vector<std::string> &unset = {})
{
    const zentavo::test::Finished run = zentavo::test::runProgram(program, arguments, {}, unset);
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    return QString::fromStdString(run.out);
}

// The page's results for the default texts, indented as the script shows them.
QString defaultResults(const Page &page)
{
    const zentavo::settings::Settings defaults;
    std::vector<std::string> arguments{page.command};
    for (std::size_t i = 0; i < page.fieldCount; ++i)
        arguments.push_back(defaults.edits[page.firstField + i].toStdString());
    QString indented;
    for (const QString &line : finishedOutput(ZENTAVO_CALC_PATH, arguments).split(u'\n', Qt::SkipEmptyParts))
        indented += "  " + line + '\n';
    return indented;
}

TEST(RunWithoutDisplay, ShowsBothPagesForTheDefaultTextsThenHowToSeeTheWindow)
{
    const QString output =
        finishedOutput("/bin/sh", {ZENTAVO_RUN_SCRIPT, ZENTAVO_BUILD_DIR}, {"DISPLAY", "WAYLAND_DISPLAY"});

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
