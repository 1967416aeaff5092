/*
 * Stamps each message and reset with the time source's current reading and stores them under a
 * mutex, so playback can send while tests read copies.
 */
#include "playback/recording_output.h"

namespace kelwise {

RecordingOutput::RecordingOutput(const TimeSource& time, std::size_t capacity) : time_(time) {
    messages_.reserve(capacity);
    resets_.reserve(64);
}

int RecordingOutput::ShortMsg(std::uint32_t word) {
    // Read before locking so the stamp is the arrival time, not the moment the lock was won.
    const std::int64_t now = time_.NowNs();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back({now, word});
    }
    return result_.load(std::memory_order_relaxed);
}

int RecordingOutput::Reset() {
    const std::int64_t now = time_.NowNs();
    std::lock_guard<std::mutex> lock(mutex_);
    resets_.push_back(now);
    // Resets ignore SetResult and always succeed.
    return kMidiOk;
}

std::vector<TimedMessage> RecordingOutput::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<std::int64_t> RecordingOutput::ResetTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resets_;
}

void RecordingOutput::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    resets_.clear();
}

}  // namespace kelwise
