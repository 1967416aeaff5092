#pragma once
// FluidSynth behind the built-in synthesizer and the offline renderer. Internal to the playback
// library: only its .cpp files include this header.

#include <fluidsynth.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kelwise {

// Keeps FluidSynth's and ALSA's own diagnostics off the terminal; failures are reported through
// the error log instead. Safe to call more than once.
void QuietAudioLibraries();

struct FluidEngine {
    FluidEngine() = default;
    FluidEngine(const FluidEngine&) = delete;
    FluidEngine& operator=(const FluidEngine&) = delete;
    ~FluidEngine();

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
};

// Settings and a synthesizer at `sampleRate`, without SoundFont or audio output; null on failure.
std::unique_ptr<FluidEngine> CreateFluidEngine(int sampleRate);
bool LoadSoundFont(FluidEngine& engine, const std::string& path);
// Plays one short message word on the synthesizer.
void ApplyMidiWord(fluid_synth_t* synth, std::uint32_t word);
// Note Off for every sounding note and sustain off, on every channel.
void ReleaseAllNotes(fluid_synth_t* synth);

}  // namespace kelwise
