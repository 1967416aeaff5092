#include "app/core/command_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kelwise {

CommandQueue::CommandQueue(std::size_t capacity)
    : slots_(std::make_unique<Slot[]>(std::bit_ceil(std::max<std::size_t>(capacity, 2)))),
      mask_(std::bit_ceil(std::max<std::size_t>(capacity, 2)) - 1),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    for (std::size_t i = 0; i <= mask_; ++i) {
        slots_[i].sequence.store(i, std::memory_order_relaxed);
    }
}

CommandQueue::~CommandQueue() {
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void CommandQueue::PostCommand(CommandCode code, int argument) {
    if (!TryPush({code, argument})) {
        lost_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // One wake-up per batch: the flag stays set until a drain finds the queue empty.
    if (!wakePending_.exchange(true, std::memory_order_acq_rel)) {
        Wake();
    }
}

int CommandQueue::Drain(const std::function<void(CommandCode code, int argument)>& handler) {
    ClearWakeFd();
    if (draining_) {
        return 0;
    }
    draining_ = true;
    int count = 0;
    PostedCommand command;
    for (;;) {
        if (!TryPop(command)) {
            // Posts from here on wake the UI thread again. A command published just before the
            // flag was cleared is seen by the second look; one published after it wakes.
            wakePending_.exchange(false, std::memory_order_acq_rel);
            if (!TryPop(command)) {
                break;
            }
        }
        ++count;
        handler(command.code, command.argument);
    }
    draining_ = false;
    return count;
}

bool CommandQueue::Empty() const {
    return Size() == 0;
}

std::size_t CommandQueue::Size() const {
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t head = head_.load(std::memory_order_acquire);
    return head >= tail ? head - tail : 0;
}

// A bounded ring for many writers and one reader: a writer claims a position, fills its slot
// and then marks the slot written; the reader takes slots in position order.
bool CommandQueue::TryPush(const PostedCommand& command) {
    std::size_t position = head_.load(std::memory_order_relaxed);
    for (;;) {
        Slot& slot = slots_[position & mask_];
        const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const auto lead = static_cast<std::intptr_t>(sequence - position);
        if (lead == 0) {
            if (head_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                slot.command = command;
                slot.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (lead < 0) {
            return false;  // the slot still holds a command from one lap before: full
        } else {
            position = head_.load(std::memory_order_relaxed);
        }
    }
}

bool CommandQueue::TryPop(PostedCommand& command) {
    const std::size_t position = tail_.load(std::memory_order_relaxed);
    Slot& slot = slots_[position & mask_];
    const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
    if (static_cast<std::intptr_t>(sequence - (position + 1)) < 0) {
        return false;  // empty, or the next command is still being written
    }
    command = slot.command;
    slot.sequence.store(position + mask_ + 1, std::memory_order_release);
    tail_.store(position + 1, std::memory_order_release);
    return true;
}

void CommandQueue::Wake() {
    if (wakeUp_) {
        wakeUp_();
    } else if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    }
}

void CommandQueue::ClearWakeFd() {
    if (wakeFd_ >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
    }
}

}  // namespace kelwise
