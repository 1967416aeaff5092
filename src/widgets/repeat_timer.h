#pragma once
// The auto-repeat of held buttons and tracks: a task that runs after a first delay and then at a
// steady interval until it is stopped. It runs on the Scheduler, so tests drive it with virtual
// time. A stopped or destroyed timer never runs its task again, even when the scheduler still
// holds a pending turn.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/platform.h"

namespace kelwise {

class RepeatTimer {
  public:
    explicit RepeatTimer(Scheduler& scheduler);
    ~RepeatTimer();
    RepeatTimer(const RepeatTimer&) = delete;
    RepeatTimer& operator=(const RepeatTimer&) = delete;

    // Runs `tick` after firstMs, then every thenMs; a running timer starts over.
    void Start(int firstMs, int thenMs, std::function<void()> tick);
    void Stop();
    bool Running() const { return state_->running; }

  private:
    struct State {
        std::uint64_t generation = 0;
        bool running = false;
        int thenMs = 0;
        std::function<void()> tick;
    };
    static void Arm(Scheduler& scheduler, const std::shared_ptr<State>& state, int ms);

    Scheduler& scheduler_;
    std::shared_ptr<State> state_;
};

}  // namespace kelwise
