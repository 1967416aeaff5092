#include "app/core/command_queue.h"

namespace kelwise {

CommandQueue::CommandQueue() {
    pending_.reserve(kReserved);
}

void CommandQueue::PostCommand(CommandCode code, int argument) {
    bool wasEmpty = false;
    {
        const std::lock_guard lock(mutex_);
        wasEmpty = next_ >= pending_.size();
        pending_.push_back({code, argument});
    }
    // One wake-up per batch. A queue that is empty because a drain is still running its last
    // command wakes the UI thread once more; that drain finds nothing left.
    if (wasEmpty && wakeUp_) {
        wakeUp_();
    }
}

int CommandQueue::Drain(const std::function<void(CommandCode code, int argument)>& handler) {
    if (draining_) {
        return 0;
    }
    draining_ = true;
    int count = 0;
    for (;;) {
        PostedCommand command;
        {
            const std::lock_guard lock(mutex_);
            if (next_ >= pending_.size()) {
                // Keep the room, drop the handled commands.
                pending_.clear();
                next_ = 0;
                break;
            }
            command = pending_[next_++];
        }
        ++count;
        handler(command.code, command.argument);
    }
    draining_ = false;
    return count;
}

bool CommandQueue::Empty() const {
    const std::lock_guard lock(mutex_);
    return next_ >= pending_.size();
}

std::size_t CommandQueue::Size() const {
    const std::lock_guard lock(mutex_);
    return pending_.size() - next_;
}

}  // namespace kelwise
