#pragma once
// The window's queue of posted commands. Any thread may post; posting takes a short lock, never
// waits for the UI thread and allocates nothing until the reserved room is used up. The UI thread
// drains the queue, running the commands one at a time in the order they were posted; commands
// posted while one runs join the end of the queue.
//
// How the UI thread learns that work is waiting is the owner's business: the window posts itself
// a Qt event from the wake-up hook, tests drain the queue themselves.

#include <functional>
#include <mutex>
#include <vector>

#include "base/platform.h"

namespace kelwise {

struct PostedCommand {
    CommandCode code{};
    int argument = 0;
};

class CommandQueue final : public CommandSink {
  public:
    static constexpr std::size_t kReserved = 1024;

    CommandQueue();

    // Called on the posting thread when a command arrives at an empty queue. Set it before any
    // thread posts.
    void SetWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }

    void PostCommand(CommandCode code, int argument) override;

    // Runs `handler` for each waiting command, in posting order, until the queue is empty. A
    // drain started from inside a handler returns at once: the running drain carries on with
    // what was posted. Returns how many commands ran. UI thread only.
    int Drain(const std::function<void(CommandCode code, int argument)>& handler);

    bool Empty() const;
    std::size_t Size() const;

  private:
    mutable std::mutex mutex_;
    std::vector<PostedCommand> pending_;
    std::size_t next_ = 0;  // first pending command not yet taken
    bool draining_ = false;
    std::function<void()> wakeUp_;
};

}  // namespace kelwise
