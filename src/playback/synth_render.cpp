#include "playback/synth_render.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "playback/offline_synth.h"

namespace kelwise {
namespace {

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool RenderMessages(const std::vector<TimedMessage>& messages, const RenderOptions& options,
                    RenderedAudio& audio, std::string& reason) {
    std::unique_ptr<OfflineSynth> synth =
        OfflineSynth::Open(options.soundFont, options.sampleRate, reason);
    if (!synth) {
        return false;
    }
    audio = RenderedAudio{};
    synth->Render(messages, options.tailNs, audio);
    return true;
}

bool WriteWav(const std::string& path, const RenderedAudio& audio) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(audio.Frames() * 4);
    const auto rate = static_cast<std::uint32_t>(audio.sampleRate);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 2, 2);  // stereo
    PutLe(out, rate, 4);
    PutLe(out, rate * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        for (float sample : {audio.left[i], audio.right[i]}) {
            const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
            PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
        }
    }
    return static_cast<bool>(out);
}

bool RenderWav(const std::vector<TimedMessage>& messages, const RenderOptions& options,
               const std::string& path, std::string& reason) {
    RenderedAudio audio;
    if (!RenderMessages(messages, options, audio, reason)) {
        return false;
    }
    if (!WriteWav(path, audio)) {
        reason = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace kelwise
