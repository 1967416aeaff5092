#pragma once
// The window's queue of posted commands. Any thread may post, the playback thread among them:
// posting never waits, never takes a lock and never allocates. The commands go into a ring of
// fixed size made at construction, and the first command of a batch wakes the UI thread through
// an eventfd made at construction too, which the window watches with a socket notifier (tests
// may set a wake-up function instead). The UI thread drains the queue, running the commands one
// at a time in the order they were posted; commands posted while one runs join the end of the
// queue.
//
// A full ring drops the command and counts it (TakeLost). The ring holds minutes of a drill's
// notifications, so only a UI thread that stops draining for that long can lose any.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "base/platform.h"

namespace kelwise {

struct PostedCommand {
    CommandCode code{};
    int argument = 0;
};

class CommandQueue final : public CommandSink {
  public:
    static constexpr std::size_t kCapacity = 16384;

    // `capacity` is rounded up to a power of two.
    explicit CommandQueue(std::size_t capacity = kCapacity);
    ~CommandQueue() override;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Readable while a wake-up is pending; -1 when the system gave no eventfd (then only a
    // wake-up function can wake the UI thread).
    int WakeFd() const { return wakeFd_; }
    // Called on the posting thread instead of writing the eventfd. Set it before any thread
    // posts.
    void SetWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }

    void PostCommand(CommandCode code, int argument) override;

    // Runs `handler` for each waiting command, in posting order, until the queue is empty, and
    // clears the pending wake-up. A drain started from inside a handler only clears the wake-up
    // and returns at once: the running drain carries on with what was posted. Returns how many
    // commands ran. UI thread only.
    int Drain(const std::function<void(CommandCode code, int argument)>& handler);

    bool Empty() const;
    std::size_t Size() const;
    std::size_t Capacity() const { return mask_ + 1; }
    // How many commands a full queue dropped since the last call.
    std::size_t TakeLost() { return lost_.exchange(0, std::memory_order_relaxed); }

  private:
    struct Slot {
        // The position that may write the slot next (empty), or that position + 1 (written).
        std::atomic<std::size_t> sequence{0};
        PostedCommand command;
    };

    bool TryPush(const PostedCommand& command);
    bool TryPop(PostedCommand& command);
    void Wake();
    void ClearWakeFd();

    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    alignas(64) std::atomic<std::size_t> head_{0};  // next position to write
    alignas(64) std::atomic<std::size_t> tail_{0};  // next position to read (UI thread)
    std::atomic<bool> wakePending_{false};
    std::atomic<std::size_t> lost_{0};
    bool draining_ = false;
    int wakeFd_ = -1;
    std::function<void()> wakeUp_;
};

}  // namespace kelwise
