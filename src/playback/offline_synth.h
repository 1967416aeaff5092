#pragma once
// The built-in synthesizer's engine without any audio device, kept loaded between renderings:
// for rendering many short pieces (the hearing evaluation renders thousands of strums) without
// loading the SoundFont each time.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "playback/recording_output.h"
#include "playback/synth_render.h"

namespace kelwise {

struct FluidEngine;

// The frame at which a message `ns` after the start sounds.
std::size_t FrameAtTime(std::int64_t ns, int sampleRate);

// A block of rendered frames; false from the sink stops the rendering.
using FrameSink = std::function<bool(const float* left, const float* right, std::size_t frames)>;

class OfflineSynth {
  public:
    // Null, with the reason, when the SoundFont cannot be found (empty `soundFont`:
    // FindSoundFont()) or loaded.
    static std::unique_ptr<OfflineSynth> Open(const std::string& soundFont, int sampleRate,
                                              std::string& reason);
    ~OfflineSynth();
    OfflineSynth(const OfflineSynth&) = delete;
    OfflineSynth& operator=(const OfflineSynth&) = delete;

    const std::string& SoundFontPath() const { return soundFont_; }
    int SampleRate() const { return sampleRate_; }

    // From a silent synthesizer in its initial state: messages applied at their times (ns
    // from 0, in time order), then `tailNs` more.
    void Render(const std::vector<TimedMessage>& messages, std::int64_t tailNs,
                RenderedAudio& audio);
    // The same, block by block into `sink`; false when the sink stopped it.
    bool Stream(const std::vector<TimedMessage>& messages, std::int64_t tailNs,
                const FrameSink& sink);

  private:
    OfflineSynth(std::unique_ptr<FluidEngine> engine, std::string soundFont, int sampleRate);

    std::unique_ptr<FluidEngine> engine_;
    std::string soundFont_;
    int sampleRate_;
};

}  // namespace kelwise
