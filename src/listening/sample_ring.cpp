/*
 * Passes mono samples from one writer to one reader through a power-of-two buffer. WriteFrames
 * averages interleaved channels and publishes the new total with a release store of written_. Read
 * copies samples out after an acquire load and then releases read_, so the writer reuses slots
 * only once they have been read. Both counters are running totals whose difference is the number
 * of samples waiting.
 */
#include "listening/sample_ring.h"

#include <algorithm>
#include <bit>

namespace kelwise {

// The capacity is rounded up to a power of two so that & mask_ replaces modulo: 1000 becomes 1024,
// with a mask of 1023.
SampleRing::SampleRing(std::size_t minCapacity)
    : capacity_(std::bit_ceil(std::max<std::size_t>(minCapacity, 2))),
      mask_(capacity_ - 1),
      samples_(new float[capacity_]()) {}

std::size_t SampleRing::WriteFrames(const float* interleaved, std::size_t frames,
                                    int channels) noexcept {
    const std::uint64_t write = written_.load(std::memory_order_relaxed);
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    // The fill, written minus read, never exceeds the capacity because count is capped by room.
    const std::size_t room = capacity_ - static_cast<std::size_t>(write - read);
    const std::size_t count = std::min(frames, room);
    // A channel count below 1 is treated as mono, and each frame is the mean of its channels.
    const std::size_t width = static_cast<std::size_t>(std::max(channels, 1));
    const float scale = 1.0f / static_cast<float>(width);
    for (std::size_t i = 0; i < count; ++i) {
        const float* frame = interleaved + i * width;
        float sum = 0.0f;
        for (std::size_t c = 0; c < width; ++c) {
            sum += frame[c];
        }
        samples_[static_cast<std::size_t>(write + i) & mask_] = sum * scale;
    }
    written_.store(write + count, std::memory_order_release);
    // Frames that do not fit are dropped rather than overwriting unread samples, and they are
    // counted.
    if (count < frames) {
        dropped_.fetch_add(frames - count, std::memory_order_relaxed);
    }
    return count;
}

std::size_t SampleRing::Read(float* out, std::size_t max) noexcept {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t write = written_.load(std::memory_order_acquire);
    const std::size_t count = std::min(max, static_cast<std::size_t>(write - read));
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = samples_[static_cast<std::size_t>(read + i) & mask_];
    }
    // The read count is stored only after the copy, so the writer cannot overwrite slots still
    // being read.
    read_.store(read + count, std::memory_order_release);
    return count;
}

std::size_t SampleRing::Available() const noexcept {
    // The two loads are separate, so the result may already be out of date while the other side
    // keeps moving.
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_acquire));
}

}  // namespace kelwise
