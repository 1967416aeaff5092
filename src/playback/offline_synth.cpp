/*
 * Turns a timed list of MIDI messages into stereo float audio through a FluidSynth engine. Open
 * uses the given SoundFont, or a found one, then creates the engine and loads the font; at the
 * first step that fails it fills `reason` and returns null. Stream resets the synth, then renders
 * audio up to each message's frame before applying that message. It finishes by rendering the tail
 * after the last message and hands every block to the sink. Render is Stream collecting the blocks
 * into the two channel buffers.
 */
#include "playback/offline_synth.h"

#include <algorithm>
#include <array>

#include "playback/fluid_engine.h"
#include "playback/soundfont.h"

namespace kelwise {
namespace {

constexpr int kBlockFrames = 64;

}  // namespace

// Negative times clamp to frame 0. At 44100 Hz, 1 ms gives 44100 × 1,000,000 / 1,000,000,000 =
// 44.1, truncated to frame 44.
std::size_t FrameAtTime(std::int64_t ns, int sampleRate) {
    return static_cast<std::size_t>(std::max<std::int64_t>(0, ns) * sampleRate / 1'000'000'000);
}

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
    audio.left.clear();
    audio.right.clear();
    audio.sampleRate = sampleRate_;
    Stream(messages, tailNs, [&audio](const float* left, const float* right, std::size_t frames) {
        audio.left.insert(audio.left.end(), left, left + frames);
        audio.right.insert(audio.right.end(), right, right + frames);
        return true;
    });
}

bool OfflineSynth::Stream(const std::vector<TimedMessage>& messages, std::int64_t tailNs,
                          const FrameSink& sink) {
    // Resets the synth so that notes or settings left from an earlier render do not carry into
    // this one.
    fluid_synth_system_reset(engine_->synth);
    std::array<float, kBlockFrames> left{};
    std::array<float, kBlockFrames> right{};
    std::size_t rendered = 0;
    // Renders in blocks of at most 64 frames. It renders nothing when `until` is not past what is
    // already rendered, so messages sharing a frame are applied back to back. A sink returning
    // false stops it at once.
    const auto renderUntil = [&](std::size_t until) {
        while (rendered < until) {
            const std::size_t frames = std::min<std::size_t>(until - rendered, kBlockFrames);
            fluid_synth_write_float(engine_->synth, static_cast<int>(frames), left.data(), 0, 1,
                                    right.data(), 0, 1);
            rendered += frames;
            if (!sink(left.data(), right.data(), frames)) {
                return false;
            }
        }
        return true;
    };
    for (const TimedMessage& message : messages) {
        if (!renderUntil(FrameAtTime(message.time, sampleRate_))) {
            return false;
        }
        ApplyMidiWord(engine_->synth, message.word);
    }
    // With no messages, only the tail is rendered.
    const std::int64_t end = (messages.empty() ? 0 : messages.back().time) + tailNs;
    return renderUntil(FrameAtTime(end, sampleRate_));
}

}  // namespace kelwise
