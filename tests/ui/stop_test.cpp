// The real program, told to stop by a signal, saves like a normal close.
#include "settings/settings.h"
#include "tests/support/printers.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;
using zentavo::test::ProgramCopy;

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
    // "Tab=7" comes back as 0 only through a save.
    ProgramCopy program(ZENTAVO_PROGRAM, "[Edit]\r\nEdit1=12\r\nEdit8=ab c\r\nTab=7\r\n");
    ASSERT_TRUE(program.start());
    // The program takes the signal once its settings are loaded.
    EXPECT_TRUE(program.waitUntilCatching(GetParam().number, 20s));
    program.signal(GetParam().number);
    ASSERT_TRUE(program.waitForEnd(20s));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0) << program.process().readAllStandardError().toStdString();

    zentavo::settings::Settings expected;
    expected.edits[0] = QStringLiteral("12");
    expected.edits[7] = QStringLiteral("ab c");
    expected.tab = 0;
    EXPECT_EQ(zentavo::settings::load(program.settingsFile()), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(Signal{SIGTERM, "SIGTERM"}, Signal{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<Signal> &info) { return std::string(info.param.name); });

}  // namespace
