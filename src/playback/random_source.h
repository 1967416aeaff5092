#pragma once
// The randomness of playback (bass lines, humanised velocities), injectable so that a run can
// be repeated exactly.

#include <cstdint>
#include <random>

namespace kelwise {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform in 0 .. n - 1; 0 when n < 1.
    virtual int Random(int n) = 0;
};

// A seeded generator. Not thread-safe: each one belongs to one thread at a time.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    int Random(int n) override {
        if (n < 1) {
            return 0;
        }
        // Plain modulo over a 64-bit draw: the bias is far below anything audible.
        return static_cast<int>(engine_() % static_cast<std::uint64_t>(n));
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace kelwise
