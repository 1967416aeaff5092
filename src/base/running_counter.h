#pragma once

#include <string>

namespace kelwise {

// A counter that starts at 0 and hands out its decimal text (the page variable "AutoInc").
class RunningCounter {
  public:
    // Returns the current value, then advances it when `advance` is true.
    std::string NextNumber(bool advance) {
        std::string text = std::to_string(value_);
        if (advance) {
            ++value_;
        }
        return text;
    }

  private:
    long long value_ = 0;
};

}  // namespace kelwise
