// The main of the test programs that need a Qt application object: the widget
// tests a QApplication, the others (QProcess, no window) a QCoreApplication.
// Without a display setting the tests run offscreen (test discovery runs the
// binary without ctest's environment); a set QT_QPA_PLATFORM, e.g. xcb on
// Xvfb, is respected.
#ifdef ZENTAVO_TEST_WIDGETS
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {

// Qt's thread pools stop their threads with the application, but the threads
// are detached: each frees its thread data only as it exits, after the pool
// has stopped waiting for it. Returning at once lets the leak checker see
// that data while a loaded machine has not yet run the thread's last steps.
void awaitQtThreadsExit()
{
    const auto threads = [] {
        std::error_code error;
        const std::filesystem::directory_iterator tasks("/proc/self/task", error);
        return error ? 1 : std::distance(tasks, std::filesystem::directory_iterator());
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (threads() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        Application app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    awaitQtThreadsExit();
    return result;
}
