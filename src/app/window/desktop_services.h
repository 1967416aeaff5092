#pragma once
// The desktop's side of the program: message boxes placed near the pointer, the keyboard's
// modifier keys, addresses opened by the desktop's handler and its volume control.

#include <ostream>

#include <QPointer>
#include <QWidget>

#include "app/core/main_view.h"
#include "base/platform.h"
#include "widgets/set_focus.h"

namespace kelwise {

class MessageBoxes final : public Dialogs {
  public:
    // Boxes belong to `parent` once there is a window.
    void SetParent(QWidget* parent) { parent_ = parent; }
    // From now on nobody answers (the session is ending): messages go to `err` and questions
    // get their default answer, no.
    void AnswerUnattended(std::ostream& err) { unattended_ = &err; }
    void ShowMessage(std::string_view text) override;
    bool Confirm(std::string_view text) override;

  private:
    QPointer<QWidget> parent_;
    TSetFocus placer_;
    std::ostream* unattended_ = nullptr;
};

// Closes every dialog that is open (message boxes, file and print dialogs) as if cancelled, so
// that whatever waits for one goes on.
void CloseOpenDialogs();

// The dialogs of a run that nobody watches (a screenshot): messages are printed on `err` with
// the program's name, questions get their default answer, no.
class StreamDialogs final : public Dialogs {
  public:
    explicit StreamDialogs(std::ostream& err) : err_(err) {}
    void ShowMessage(std::string_view text) override;
    bool Confirm(std::string_view text) override;

  private:
    std::ostream& err_;
};

// A run that nobody watches starts no outside program (a browser, the volume control): it
// prints what it would have started.
class DryRunDesktop final : public DesktopActions {
  public:
    explicit DryRunDesktop(std::ostream& err) : err_(err) {}
    bool OpenAddress(std::string_view address) override;
    bool StartMixer(std::string& advice) override;

  private:
    std::ostream& err_;
};

class QtKeyState final : public KeyState {
  public:
    bool AltDown() const override;
    bool CtrlDown() const override;
};

class QtDesktop final : public DesktopActions {
  public:
    bool OpenAddress(std::string_view address) override;
    bool StartMixer(std::string& advice) override;
};

// Whether the desktop may open `address`: an "http" or "https" address with a host, or a
// "mailto" address.
bool OpenableAddress(std::string_view address);

// The volume controls the program looks for, in order of preference.
inline constexpr const char* kMixerPrograms[] = {"pavucontrol", "pavucontrol-qt", "pwvucontrol",
                                                 "mate-volume-control"};

}  // namespace kelwise
