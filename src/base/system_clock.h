#pragma once
// The clock of the running program: local date and time from the system, and a monotonic tick.

#include "base/platform.h"

namespace kelwise {

class SystemClock : public Clock {
  public:
    LocalTime Now() const override;
    std::int64_t TickMs() const override;
};

}  // namespace kelwise
