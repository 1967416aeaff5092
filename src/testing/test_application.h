#pragma once
// Tests that draw text or show widgets need one application object for the whole run. It is
// never destroyed: Qt's own globals may already be gone when static objects are torn down.

#include <QApplication>

namespace kelwise {

inline QApplication& TestApplication() {
    // Test discovery runs the binary without the test environment; never reach for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "kelwise_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace kelwise
