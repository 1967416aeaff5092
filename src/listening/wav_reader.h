#pragma once
// Reading a WAV file as the microphone: RIFF/WAVE with PCM samples of 8, 16, 24 or 32 bits or
// 32-bit floats, any number of channels mixed down to one. Everything else (another container,
// compressed formats, a missing or damaged chunk, no samples) is refused with a reason; a data
// chunk that claims more than the file holds gives the samples that are there. Plain C++.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

struct WavAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // mono, -1..1
    bool truncated = false;      // the data chunk ended early
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

// Files larger than this are refused rather than read (about 20 minutes of CD stereo).
inline constexpr std::size_t kMaxWavBytes = std::size_t{256} << 20;

// False, with the reason ("not a WAV file (no RIFF/WAVE header)" ...), when the bytes are not
// audio this can read.
bool ReadWav(std::string_view bytes, WavAudio& audio, std::string& error);
// The same for a file; the reason names the file when it cannot be read at all.
bool ReadWavFile(const std::filesystem::path& path, WavAudio& audio, std::string& error);

}  // namespace kelwise
