#pragma once
// The program in a test, off screen: the real window and core on a platform of fakes (virtual
// time, a recording MIDI output, scripted dialogs) in a given data folder, with the playback
// thread in lockstep with the virtual time. Header only; never part of a library.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QSize>

#include <gtest/gtest.h>

#include "app/core/core_test_support.h"
#include "app/core/drill_test_support.h"
#include "app/window/main_window.h"
#include "app/window/window_program.h"
#include "testing/lockstep_timing.h"

namespace kelwise::testing {

class WindowRun {
  public:
    // Started and shown at `size`, its first show settled and the splash gone.
    explicit WindowRun(const std::filesystem::path& folder, QSize size = QSize(1200, 800))
        : base(folder), program(WithTiming(base.platform, timing)) {
        program.Start(size);
        Pump(kSettleMs + kSplashCloseDelay + 10);
    }
    ~WindowRun() { Close(); }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Lets `ms` of virtual time pass, with the window's events (posted commands among them)
    // handled as they come and the playback thread given its turn; `each` runs after every
    // millisecond.
    void Pump(std::int64_t ms, const std::function<void()>& each = {}) {
        for (std::int64_t t = 0; t < ms; ++t) {
            QApplication::processEvents();
            base.scheduler.Advance(1);
            if (!timing.AdvanceTo(base.scheduler.TickMs() * 1'000'000,
                                  [this] { return program.Context().playback.ThreadAlive(); })) {
                ADD_FAILURE() << "the playback thread kept its turn at " << base.scheduler.TickMs()
                              << " ms";
            }
            if (each) {
                each();
            }
        }
        QApplication::processEvents();
    }

    // A key pressed in the widget that has the focus (the window when none has).
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target != nullptr ? target : &Window(), &press);
    }

    // With KELWISE_SHOT_DIR set to a folder, a picture of the widget (the window by default)
    // goes there as NAME.png.
    void Shot(const std::string& name, QWidget* widget = nullptr) {
        if (const char* dir = std::getenv("KELWISE_SHOT_DIR")) {
            (widget != nullptr ? widget : &Window())
                ->grab()
                .save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
        }
    }

    // The window closed as by the user, and the program ended; once.
    void Close() {
        if (closed_) {
            return;
        }
        closed_ = true;
        timing.Release();
        Window().close();
        QApplication::processEvents();
        program.Finish();
    }

    TfmORB& Window() { return program.Window(); }
    AppContext& Context() { return program.Context(); }
    AppCore& Core() { return Window().Core(); }
    TDAXUser& User() { return Context().CurrentUser(); }

    CorePlatform base;
    LockstepTiming timing;
    Program program;

  private:
    bool closed_ = false;
};

}  // namespace kelwise::testing
