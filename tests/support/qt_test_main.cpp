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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
