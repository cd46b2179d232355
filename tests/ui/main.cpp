// Runs the widget tests inside one QApplication. Without a display setting the
// tests run offscreen (test discovery runs this binary without ctest's
// environment); a set QT_QPA_PLATFORM, e.g. xcb on Xvfb, is respected.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
