#pragma once
// The few things the core asks of the desktop, as interfaces the application implements and
// tests fake: modifier key state, timed continuations on the UI thread, and the clocks.

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/command_codes.h"
#include "base/day_numbers.h"

namespace kelwise {

class KeyState {
  public:
    virtual ~KeyState() = default;
    // True while the key is held at the moment of the call.
    virtual bool AltDown() const = 0;
    virtual bool CtrlDown() const = 0;
};

// Timed waits of the UI are continuations: instead of pumping messages for `ms` milliseconds the
// caller hands over what comes after the wait. Tasks run on the UI thread, one at a time, in
// order of their due time (posting order among equal times). A generation counter checked inside
// the task cancels it, exactly as it would cancel a pumping wait.
class Scheduler {
  public:
    virtual ~Scheduler() = default;
    virtual void After(int ms, std::function<void()> task) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual LocalTime Now() const = 0;
    // A monotonic millisecond count for durations.
    virtual std::int64_t TickMs() const = 0;
};

// Asynchronous work reaches the UI thread as posted commands: a code and an argument, run one at
// a time in posting order. Posting is thread-safe and never blocks.
class CommandSink {
  public:
    virtual ~CommandSink() = default;
    virtual void PostCommand(CommandCode code, int argument) = 0;
};

// Messages and confirmations the user must see. The window shows them as message boxes; tests
// script the answers.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void ShowMessage(std::string_view text) = 0;
    // True when the user agrees.
    virtual bool Confirm(std::string_view text) = 0;
};

}  // namespace kelwise
