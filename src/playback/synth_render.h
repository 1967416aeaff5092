#pragma once
// Offline rendering: timed messages (as OfflinePlayer records them) played through the built-in
// synthesizer's engine into samples or a WAV file, without any audio device. A WAV file is
// rendered and written block by block, so memory stays the same however long the music is.

#include <cstdint>
#include <filesystem>
#include <functional>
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

// Frames of the messages' music with its tail.
std::size_t RenderedFrames(const std::vector<TimedMessage>& messages, const RenderOptions& options);

// Messages are applied at their times (ns from 0) to the sample; they must be in time order.
// False, with the reason, when the SoundFont cannot be found or loaded.
bool RenderMessages(const std::vector<TimedMessage>& messages, const RenderOptions& options,
                    RenderedAudio& audio, std::string& reason);
// 16-bit PCM stereo, written whole or not at all. False when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const RenderedAudio& audio);
// Renders straight into a 16-bit PCM stereo WAV file, which replaces `path` only once complete.
// `progress` hears the percentage done now and then.
bool RenderWav(const std::vector<TimedMessage>& messages, const RenderOptions& options,
               const std::filesystem::path& path, std::string& reason,
               const std::function<void(int percent)>& progress = {});

}  // namespace kelwise
