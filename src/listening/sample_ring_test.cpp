/*
 * Checks the ring's order across the wrap and its drop count, its mix-down of interleaved frames,
 * and that a stream passed between two threads arrives whole and in order.
 */
#include "listening/sample_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace kelwise {
namespace {

TEST(SampleRing, KeepsOrderAcrossTheWrapAndCountsWhatDidNotFit) {
    // 8 is already a power of two, so no rounding up happens and the wrap below falls at sample 8.
    SampleRing ring(8);
    ASSERT_EQ(ring.Capacity(), 8u);
    std::vector<float> in(6);
    std::iota(in.begin(), in.end(), 1.0f);
    EXPECT_EQ(ring.Write(in.data(), in.size()), 6u);
    std::vector<float> out(8);
    EXPECT_EQ(ring.Read(out.data(), 4), 4u);  // 1 2 3 4
    // 5 6 stay; 6 more fit, 2 of the next 8 do not.
    std::vector<float> more(8);
    std::iota(more.begin(), more.end(), 7.0f);
    EXPECT_EQ(ring.Write(more.data(), more.size()), 6u);
    EXPECT_EQ(ring.Dropped(), 2u);
    // The read starts at counter 4 and crosses the wrap: slots 4 to 7 hold 5 to 8, and slots 0 to
    // 3 hold 9 to 12.
    ASSERT_EQ(ring.Read(out.data(), out.size()), 8u);
    EXPECT_EQ(out, (std::vector<float>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ring.Available(), 0u);
}

TEST(SampleRing, MixesInterleavedChannelsToOne) {
    SampleRing ring(16);
    const float stereo[] = {1.0f, 0.0f, 0.5f, 0.5f, -1.0f, 1.0f};
    // The expected values are the mean of each pair: (1+0)/2 = 0.5, (0.5+0.5)/2 = 0.5 and (-1+1)/2
    // = 0.
    EXPECT_EQ(ring.WriteFrames(stereo, 3, 2), 3u);
    float out[3];
    ASSERT_EQ(ring.Read(out, 3), 3u);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
}

// A producer and a consumer on two threads see every sample once, in order (run under TSan
// too).
TEST(SampleRing, CarriesAStreamBetweenTwoThreads) {
    SampleRing ring(256);
    // Far more than the 256 slots, so the ring wraps many times and the producer often finds it
    // full.
    constexpr int kSamples = 200'000;
    std::thread producer([&] {
        float block[64];
        int next = 0;
        while (next < kSamples) {
            int n = 0;
            for (; n < 64 && next + n < kSamples; ++n) {
                block[n] = static_cast<float>(next + n);
            }
            const auto written = static_cast<int>(ring.Write(block, static_cast<std::size_t>(n)));
            // Advancing only by what was written means the next block starts again at the first
            // sample that did not fit, so none goes missing from the stream.
            next += written;
            if (written == 0) {
                std::this_thread::yield();
            }
        }
    });
    int expected = 0;
    bool inOrder = true;
    float block[100];
    while (expected < kSamples) {
        const std::size_t n = ring.Read(block, 100);
        for (std::size_t i = 0; i < n; ++i) {
            // `expected` is incremented even after a mismatch, so a single bad sample leaves the
            // flag false without shifting later comparisons.
            inOrder = inOrder && block[i] == static_cast<float>(expected++);
        }
        if (n == 0) {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
}

}  // namespace
}  // namespace kelwise
