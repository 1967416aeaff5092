// A WAV file given as the microphone: reading never crashes, refuses with a reason, and what it
// reads is a finite signal within full scale at a sample rate it accepts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "listening/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kelwise::WavAudio audio;
    std::string error;
    if (!kelwise::ReadWav(bytes, audio, error)) {
        if (error.empty() || !audio.samples.empty()) {
            std::abort();
        }
        return 0;
    }
    if (audio.samples.empty() || audio.sampleRate < 8000 || audio.sampleRate > 384000 ||
        audio.channels < 1 || audio.samples.size() > size) {
        std::abort();
    }
    for (const float sample : audio.samples) {
        if (!std::isfinite(sample) || std::abs(sample) > 1.0f) {
            std::abort();
        }
    }
    return 0;
}
