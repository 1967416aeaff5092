#pragma once
// An output that keeps every message it is sent with the time it arrived: the sound of the
// tests, the benchmark and the export of drills to files.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "playback/midi_sink.h"
#include "playback/playback_timing.h"

namespace kelwise {

struct TimedMessage {
    std::int64_t time = 0;  // nanoseconds on the output's time source
    std::uint32_t word = 0;
    bool operator==(const TimedMessage&) const = default;
};

class RecordingOutput final : public MidiSink {
  public:
    // Room for `capacity` messages is made up front so that recording allocates nothing on the
    // playback path until it is full.
    explicit RecordingOutput(const TimeSource& time, std::size_t capacity = 1 << 16);

    int ShortMsg(std::uint32_t word) override;
    int Reset() override;

    // What every following send returns; messages are recorded whatever the result.
    void SetResult(int result) { result_.store(result, std::memory_order_relaxed); }

    std::vector<TimedMessage> Messages() const;
    std::vector<std::int64_t> ResetTimes() const;
    void Clear();

  private:
    const TimeSource& time_;
    std::atomic<int> result_{kMidiOk};
    mutable std::mutex mutex_;
    std::vector<TimedMessage> messages_;
    std::vector<std::int64_t> resets_;
};

}  // namespace kelwise
