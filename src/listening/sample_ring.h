#pragma once
// The road from the audio callback to the analysis thread: a single-producer, single-consumer
// ring of mono samples. Its memory is taken once, at construction; writing and reading are
// wait-free and never allocate, lock or log, so the audio callback may write. Samples that do
// not fit are dropped and counted (the reader fell behind); the reader sees a gap, never a
// torn sample.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kelwise {

class SampleRing {
  public:
    // Room for at least `minCapacity` samples (rounded up to a power of two).
    explicit SampleRing(std::size_t minCapacity);
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Producer side. Interleaved frames of `channels` channels, mixed down to one channel.
    // Returns the number of frames written; the others are counted as dropped.
    std::size_t WriteFrames(const float* interleaved, std::size_t frames, int channels) noexcept;
    std::size_t Write(const float* samples, std::size_t count) noexcept {
        return WriteFrames(samples, count, 1);
    }

    // Consumer side: up to `max` samples in order; returns how many.
    std::size_t Read(float* out, std::size_t max) noexcept;
    std::size_t Available() const noexcept;

    // Frames the producer had to drop because the ring was full.
    std::uint64_t Dropped() const noexcept { return dropped_.load(std::memory_order_relaxed); }

  private:
    std::size_t capacity_;
    std::size_t mask_;
    std::unique_ptr<float[]> samples_;
    // Free-running counters; the difference is the fill.
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace kelwise
