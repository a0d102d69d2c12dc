#include <gtest/gtest.h>

#include <QApplication>

// GUI tests run headless on Qt's offscreen platform unless the caller asks
// for another one (QT_QPA_PLATFORM=xcb to watch them on a display).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
