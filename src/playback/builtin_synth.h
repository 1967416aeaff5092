#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI SoundFont, played through
// FluidSynth's own audio driver with a short buffer (128 frames x 3 periods at 48 kHz, 8 ms).
// FluidSynth's API is thread-safe, so the UI thread and the playback thread may send at once;
// its audio thread renders.

#include <memory>
#include <string>

#include "playback/midi_sink.h"

namespace kelwise {

struct FluidEngine;

class BuiltInSynth final : public MidiSink {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kPeriodSize = 128;
    static constexpr int kPeriods = 3;

    // Finds the SoundFont and opens audio output: $KELWISE_AUDIO_DRIVER when set, else the
    // PulseAudio (also PipeWire's) and ALSA drivers in turn. Null, with the reason, when there
    // is no SoundFont or no audio output.
    static std::unique_ptr<BuiltInSynth> Open(std::string& reason);
    ~BuiltInSynth() override;

    int ShortMsg(std::uint32_t word) override;
    int Reset() override;

    const std::string& DriverName() const { return driver_; }
    const std::string& SoundFontPath() const { return soundFont_; }
    static double BufferMs() { return 1000.0 * kPeriodSize * kPeriods / kSampleRate; }

  private:
    BuiltInSynth(std::unique_ptr<FluidEngine> engine, std::string driver, std::string soundFont);

    std::unique_ptr<FluidEngine> engine_;
    std::string driver_;
    std::string soundFont_;
};

}  // namespace kelwise
