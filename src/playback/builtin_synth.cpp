/*
 * Opens FluidSynth as a live MIDI output. Open finds a SoundFont, then tries each audio driver on
 * a fresh engine until one opens. It loads the SoundFont into that engine and hands the engine to
 * a BuiltInSynth that owns it. After that, ShortMsg and Reset pass their input to the shared
 * helpers in fluid_engine.cpp, which act on the engine's synthesizer while the driver's own thread
 * renders.
 */
#include "playback/builtin_synth.h"

#include <cstdlib>
#include <vector>

#include "playback/fluid_engine.h"
#include "playback/soundfont.h"

namespace kelwise {

BuiltInSynth::BuiltInSynth(std::unique_ptr<FluidEngine> engine, std::string driver,
                           std::string soundFont)
    : engine_(std::move(engine)), driver_(std::move(driver)), soundFont_(std::move(soundFont)) {}

BuiltInSynth::~BuiltInSynth() = default;

std::unique_ptr<BuiltInSynth> BuiltInSynth::Open(std::string& reason) {
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) {
        reason = "no General MIDI SoundFont found (KELWISE_SOUNDFONT or /usr/share/sounds/sf2)";
        return nullptr;
    }
    std::vector<std::string> drivers;
    // A variable that is set but empty counts as unset, so the default list is tried.
    if (const char* chosen = std::getenv("KELWISE_AUDIO_DRIVER"); chosen && *chosen) {
        drivers.emplace_back(chosen);
    } else {
        drivers = {"pulseaudio", "alsa"};
    }

    // Audio output first: it is what is usually missing, and trying it is cheap, whereas
    // loading the SoundFont is not.
    for (const std::string& driver : drivers) {
        // Each driver gets a new engine, and an engine whose driver fails to open is destroyed at
        // the end of its iteration; a failure to create an engine ends Open at once, without
        // trying the next driver.
        std::unique_ptr<FluidEngine> engine = CreateFluidEngine(kSampleRate);
        if (!engine) {
            reason = "the synthesizer could not be created";
            return nullptr;
        }
        // The driver reads these settings when it is created, so they must be set before
        // new_fluid_audio_driver.
        fluid_settings_setstr(engine->settings, "audio.driver", driver.c_str());
        fluid_settings_setint(engine->settings, "audio.period-size", kPeriodSize);
        fluid_settings_setint(engine->settings, "audio.periods", kPeriods);
        engine->driver = new_fluid_audio_driver(engine->settings, engine->synth);
        if (!engine->driver) {
            continue;
        }
        if (!LoadSoundFont(*engine, soundFont)) {
            reason = "the SoundFont " + soundFont + " could not be loaded";
            return nullptr;
        }
        return std::unique_ptr<BuiltInSynth>(
            new BuiltInSynth(std::move(engine), driver, soundFont));
    }
    // Example: with no variable set, this reads "no audio output (tried pulseaudio alsa)".
    reason = "no audio output (tried";
    for (const std::string& driver : drivers) {
        reason += " " + driver;
    }
    reason += ")";
    return nullptr;
}

int BuiltInSynth::ShortMsg(std::uint32_t word) {
    ApplyMidiWord(engine_->synth, word);
    return kMidiOk;
}

int BuiltInSynth::Reset() {
    ReleaseAllNotes(engine_->synth);
    return kMidiOk;
}

}  // namespace kelwise
