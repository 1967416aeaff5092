#pragma once
// Fuzz targets and benchmarks that draw pictures need one Qt application object (fonts, image
// formats) but never a screen. It is never destroyed: Qt's own globals may already be gone when
// static objects are torn down.

#include <QGuiApplication>

namespace kelwise {

inline QGuiApplication& OffscreenGuiApplication() {
    static int argc = 1;
    static char name[] = "kelwise";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    return *static_cast<QGuiApplication*>(QGuiApplication::instance());
}

}  // namespace kelwise
