/*
 * Each Start and Stop bumps the shared generation. Every pending turn holds only a weak pointer to
 * the state and the generation it was armed with. After a restart, a stop or destruction, it finds
 * a mismatch or nothing and returns. A turn that ticks re-arms itself with thenMs.
 */
#include "widgets/repeat_timer.h"

#include <utility>

namespace kelwise {

RepeatTimer::RepeatTimer(Scheduler& scheduler)
    : scheduler_(scheduler), state_(std::make_shared<State>()) {}

RepeatTimer::~RepeatTimer() {
    Stop();
}

void RepeatTimer::Start(int firstMs, int thenMs, std::function<void()> tick) {
    ++state_->generation;
    state_->running = true;
    state_->thenMs = thenMs;
    state_->tick = std::move(tick);
    Arm(scheduler_, state_, firstMs);
}

void RepeatTimer::Stop() {
    ++state_->generation;
    state_->running = false;
    state_->tick = nullptr;
}

void RepeatTimer::Arm(Scheduler& scheduler, const std::shared_ptr<State>& state, int ms) {
    std::weak_ptr<State> weak = state;
    const std::uint64_t generation = state->generation;
    scheduler.After(ms, [&scheduler, weak, generation] {
        const std::shared_ptr<State> alive = weak.lock();
        if (!alive || alive->generation != generation) {
            return;
        }
        const std::function<void()> tick = alive->tick;  // the tick may stop or restart us
        tick();
        // A tick that restarted or stopped the timer changed the generation, so only one chain of
        // turns goes on.
        if (alive->generation == generation) {
            Arm(scheduler, alive, alive->thenMs);
        }
    });
}

}  // namespace kelwise
