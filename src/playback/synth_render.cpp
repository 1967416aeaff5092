#include "playback/synth_render.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "playback/fluid_engine.h"
#include "playback/soundfont.h"

namespace kelwise {
namespace {

constexpr int kBlockFrames = 64;

void RenderFrames(fluid_synth_t* synth, RenderedAudio& audio, std::size_t untilFrame) {
    while (audio.Frames() < untilFrame) {
        const std::size_t at = audio.Frames();
        const int frames = static_cast<int>(std::min<std::size_t>(untilFrame - at, kBlockFrames));
        audio.left.resize(at + static_cast<std::size_t>(frames));
        audio.right.resize(at + static_cast<std::size_t>(frames));
        fluid_synth_write_float(synth, frames, audio.left.data() + at, 0, 1,
                                audio.right.data() + at, 0, 1);
    }
}

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool RenderMessages(const std::vector<TimedMessage>& messages, const RenderOptions& options,
                    RenderedAudio& audio, std::string& reason) {
    const std::string soundFont = options.soundFont.empty() ? FindSoundFont() : options.soundFont;
    if (soundFont.empty()) {
        reason = "no General MIDI SoundFont found";
        return false;
    }
    std::unique_ptr<FluidEngine> engine = CreateFluidEngine(options.sampleRate);
    if (!engine) {
        reason = "the synthesizer could not be created";
        return false;
    }
    if (!LoadSoundFont(*engine, soundFont)) {
        reason = "the SoundFont " + soundFont + " could not be loaded";
        return false;
    }
    audio = RenderedAudio{};
    audio.sampleRate = options.sampleRate;
    auto frameAt = [&](std::int64_t ns) {
        return static_cast<std::size_t>(std::max<std::int64_t>(0, ns) * options.sampleRate /
                                        1'000'000'000);
    };
    for (const TimedMessage& message : messages) {
        RenderFrames(engine->synth, audio, frameAt(message.time));
        ApplyMidiWord(engine->synth, message.word);
    }
    const std::int64_t end = (messages.empty() ? 0 : messages.back().time) + options.tailNs;
    RenderFrames(engine->synth, audio, frameAt(end));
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
