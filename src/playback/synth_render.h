#pragma once
// Offline rendering: timed messages (as OfflinePlayer records them) played through the built-in
// synthesizer's engine into samples or a WAV file, without any audio device.

#include <cstdint>
#include <string>
#include <vector>

#include "playback/recording_output.h"

namespace kelwise {

struct RenderedAudio {
    int sampleRate = 44100;
    std::vector<float> left;
    std::vector<float> right;
    std::size_t Frames() const { return left.size(); }
};

struct RenderOptions {
    std::string soundFont;  // empty: FindSoundFont()
    int sampleRate = 44100;
    std::int64_t tailNs = 1'000'000'000;  // rendered after the last message
};

// Messages are applied at their times (ns from 0) to the sample; they must be in time order.
// False, with the reason, when the SoundFont cannot be found or loaded.
bool RenderMessages(const std::vector<TimedMessage>& messages, const RenderOptions& options,
                    RenderedAudio& audio, std::string& reason);
// 16-bit PCM stereo. False when the file cannot be written.
bool WriteWav(const std::string& path, const RenderedAudio& audio);
bool RenderWav(const std::vector<TimedMessage>& messages, const RenderOptions& options,
               const std::string& path, std::string& reason);

}  // namespace kelwise
