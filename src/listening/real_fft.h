#pragma once
// Magnitude spectra through FFTW (single precision). A plan and its buffers are made once per
// object; Magnitudes() then never allocates. FFTW's planner is shared by the whole process and
// not thread-safe, so making and freeing plans is serialised inside; running them is not.

#include <cstddef>
#include <span>

namespace kelwise {

class RealFft {
  public:
    // `size` samples in (any even size; powers of two are fastest).
    explicit RealFft(std::size_t size);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::size_t Size() const { return size_; }
    std::size_t Bins() const { return size_ / 2 + 1; }

    // `input` (at most Size() samples, zero-padded) times `window` (same length as input, or
    // empty for none) -> |X(k)| for k = 0 .. Bins()-1 into `magnitudes`.
    void Magnitudes(std::span<const float> input, std::span<const float> window,
                    std::span<float> magnitudes);
    // The complex spectrum of the last Magnitudes() call: re, im of bin k.
    const float* Complex() const { return spectrum_; }

  private:
    std::size_t size_;
    float* time_ = nullptr;
    float* spectrum_ = nullptr;  // interleaved re, im
    void* plan_ = nullptr;
};

// A periodic Hann window of `size` samples into `out`.
void HannWindow(std::span<float> out);

}  // namespace kelwise
