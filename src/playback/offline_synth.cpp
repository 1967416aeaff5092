#include "playback/offline_synth.h"

#include <algorithm>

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

}  // namespace

std::unique_ptr<OfflineSynth> OfflineSynth::Open(const std::string& soundFont, int sampleRate,
                                                 std::string& reason) {
    const std::string path = soundFont.empty() ? FindSoundFont() : soundFont;
    if (path.empty()) {
        reason = "no General MIDI SoundFont found";
        return nullptr;
    }
    std::unique_ptr<FluidEngine> engine = CreateFluidEngine(sampleRate);
    if (!engine) {
        reason = "the synthesizer could not be created";
        return nullptr;
    }
    if (!LoadSoundFont(*engine, path)) {
        reason = "the SoundFont " + path + " could not be loaded";
        return nullptr;
    }
    return std::unique_ptr<OfflineSynth>(new OfflineSynth(std::move(engine), path, sampleRate));
}

OfflineSynth::OfflineSynth(std::unique_ptr<FluidEngine> engine, std::string soundFont,
                           int sampleRate)
    : engine_(std::move(engine)), soundFont_(std::move(soundFont)), sampleRate_(sampleRate) {}

OfflineSynth::~OfflineSynth() = default;

void OfflineSynth::Render(const std::vector<TimedMessage>& messages, std::int64_t tailNs,
                          RenderedAudio& audio) {
    fluid_synth_system_reset(engine_->synth);
    audio.left.clear();
    audio.right.clear();
    audio.sampleRate = sampleRate_;
    auto frameAt = [&](std::int64_t ns) {
        return static_cast<std::size_t>(std::max<std::int64_t>(0, ns) * sampleRate_ /
                                        1'000'000'000);
    };
    for (const TimedMessage& message : messages) {
        RenderFrames(engine_->synth, audio, frameAt(message.time));
        ApplyMidiWord(engine_->synth, message.word);
    }
    const std::int64_t end = (messages.empty() ? 0 : messages.back().time) + tailNs;
    RenderFrames(engine_->synth, audio, frameAt(end));
}

}  // namespace kelwise
