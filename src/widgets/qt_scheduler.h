#pragma once
// The Scheduler of the running program: continuations on Qt timers of the UI thread. Tasks still
// pending when the scheduler is destroyed are dropped.

#include <QObject>

#include "base/platform.h"

namespace kelwise {

class QtScheduler : public Scheduler {
  public:
    void After(int ms, std::function<void()> task) override;

  private:
    QObject context_;
};

}  // namespace kelwise
