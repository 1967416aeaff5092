#pragma once
// Fakes shared by the playback tests.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "playback/playback_timing.h"
#include "playback/random_source.h"

namespace kelwise::testing {

struct Command {
    CommandCode code{};
    int argument = 0;
    bool operator==(const Command&) const = default;
};

// Collects posted commands; safe to post from any thread.
class CommandRecorder final : public CommandSink {
  public:
    void PostCommand(CommandCode code, int argument) override {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back({code, argument});
    }
    std::vector<Command> Commands() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }
    std::vector<int> ArgumentsOf(CommandCode code) const {
        std::vector<int> result;
        for (const Command& c : Commands()) {
            if (c.code == code) {
                result.push_back(c.argument);
            }
        }
        return result;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Command> commands_;
};

// A clock that stands still, for outputs whose times do not matter.
class ZeroTime final : public TimeSource {
  public:
    std::int64_t NowNs() const override { return 0; }
};

// Answers every draw through a function of the range.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::function<int(int)> answer) : answer_(std::move(answer)) {}
    int Random(int n) override {
        draws_.push_back(n);
        return n < 1 ? 0 : answer_(n);
    }
    const std::vector<int>& Draws() const { return draws_; }

  private:
    std::function<int(int)> answer_;
    std::vector<int> draws_;
};

}  // namespace kelwise::testing
