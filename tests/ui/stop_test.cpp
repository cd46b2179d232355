// The real program, told to stop by a signal, saves like a normal close.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "settings/settings.h"

#include <csignal>

namespace {

// Whether the process has its handler for `signal` in place yet.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Named, so that the test's name says which signal it sends.
struct Signal {
    int number;
    const char *name;
};

void PrintTo(const Signal &signal, std::ostream *out)
{
    *out << signal.name;
}

class StopSignal : public testing::TestWithParam<Signal> {};

TEST_P(StopSignal, SavesTheFieldsAndEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A copy of its own, so that its settings file lies in our folder.
    const QString program = dir.filePath(QStringLiteral("zentavo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAVO_PROGRAM), program));
    const QString file = dir.filePath(QStringLiteral("zentavo.ini"));
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // "Tab=7" comes back as 0 only through a save.
        ini.write("[Edit]\r\nEdit1=12\r\nEdit8=ab c\r\nTab=7\r\n");
    }

    QProcess zentavo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    zentavo.setProcessEnvironment(environment);
    zentavo.start(program, {});
    ASSERT_TRUE(zentavo.waitForStarted());
    // The program takes the signal once its settings are loaded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return catches(zentavo.processId(), GetParam().number); }, 20000));
    ::kill(static_cast<pid_t>(zentavo.processId()), GetParam().number);
    ASSERT_TRUE(zentavo.waitForFinished(20000));
    EXPECT_EQ(zentavo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zentavo.exitCode(), 0) << zentavo.readAllStandardError().toStdString();

    zentavo::settings::Settings expected;
    expected.edits[0] = QStringLiteral("12");
    expected.edits[7] = QStringLiteral("ab c");
    expected.tab = 0;
    EXPECT_EQ(zentavo::settings::load(file), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(Signal{SIGTERM, "SIGTERM"}, Signal{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<Signal> &info) { return std::string(info.param.name); });

}  // namespace
