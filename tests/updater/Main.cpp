// Runs the updater's tests inside one application object: sockets, timers and widgets need it.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    // Started by hand outside CTest there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
