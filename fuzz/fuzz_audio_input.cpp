// Audio input is outside input: any bytes, read as samples (with infinities, NaNs and denormals
// among them) at a rate chosen by the first byte, through the strum analysis and the tuner.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "listening/pitch_tracker.h"
#include "listening/strum_analyser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelwise;
    if (size < 1) {
        return 0;
    }
    static const int kRates[] = {8000, 22050, 44100, 48000, 96000, 192000};
    const int rate = kRates[data[0] % 6];
    std::vector<float> samples((size - 1) / sizeof(float));
    if (!samples.empty()) {
        std::memcpy(samples.data(), data + 1, samples.size() * sizeof(float));
    }
    // Short inputs are stretched so that frames fill and onsets can be reported.
    std::vector<float> stretched;
    for (std::size_t i = 0; i < 4 * static_cast<std::size_t>(rate) / 10 && !samples.empty(); ++i) {
        stretched.push_back(samples[i % samples.size()]);
    }
    StrumAnalyser analyser(rate);
    ExpectedChord chord;
    chord.note = {kNoNote, 64, 60, 57, 52, 45, kNoNote};
    analyser.SetExpected(&chord);
    std::vector<StrumEvent> events(4);
    analyser.Feed(stretched, events);
    PitchTracker tracker(rate);
    tracker.Process(stretched);
    return 0;
}
