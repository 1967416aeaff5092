#pragma once
// Timed continuations that die with their owner: a task handed to After runs on the scheduler
// only while the Continuations object that scheduled it still exists. Parts of the window logic
// own one, so that a wait still pending at shutdown never reaches a freed object.

#include <functional>
#include <memory>

#include "base/platform.h"

namespace kelwise {

class Continuations {
  public:
    explicit Continuations(Scheduler& scheduler) : scheduler_(scheduler) {}
    Continuations(const Continuations&) = delete;
    Continuations& operator=(const Continuations&) = delete;

    void After(int ms, std::function<void()> task) {
        scheduler_.After(ms, [alive = std::weak_ptr<int>(token_), task = std::move(task)] {
            if (!alive.expired()) {
                task();
            }
        });
    }

  private:
    Scheduler& scheduler_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kelwise
