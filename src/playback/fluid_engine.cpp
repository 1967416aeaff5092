/*
 * Wraps FluidSynth for the playback library. CreateFluidEngine builds settings and a synthesizer
 * into a FluidEngine, whose destructor frees whatever was created. Callers add a SoundFont and,
 * for live output, an audio driver. ApplyMidiWord and ReleaseAllNotes turn short MIDI words and
 * resets into synthesizer calls, and logging from FluidSynth and ALSA is silenced each time an
 * engine is created.
 */
#include "playback/fluid_engine.h"

#include <alsa/asoundlib.h>

#include "playback/midi_message.h"

namespace kelwise {
namespace {

constexpr double kSynthGain = 0.5;

// Matches the signature of ALSA's error handler and discards every message.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAudioLibraries() {
    // A null log function for each level drops that level's messages.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
    snd_lib_error_set_handler(&IgnoreAlsaError);
}

// Freed in reverse order of creation: the driver renders from the synthesizer, which was made from
// the settings.
FluidEngine::~FluidEngine() {
    if (driver) {
        delete_fluid_audio_driver(driver);
    }
    if (synth) {
        delete_fluid_synth(synth);
    }
    if (settings) {
        delete_fluid_settings(settings);
    }
}

std::unique_ptr<FluidEngine> CreateFluidEngine(int sampleRate) {
    QuietAudioLibraries();
    auto engine = std::make_unique<FluidEngine>();
    engine->settings = new_fluid_settings();
    if (!engine->settings) {
        return nullptr;
    }
    fluid_settings_setnum(engine->settings, "synth.sample-rate", sampleRate);
    // FluidSynth's default gain leaves a full groove peaking near -21 dBFS; this brings it to
    // about -13 dBFS with room to spare.
    fluid_settings_setnum(engine->settings, "synth.gain", kSynthGain);
    engine->synth = new_fluid_synth(engine->settings);
    // On either failure, the returned null drops the unique_ptr, whose destructor frees the
    // settings already made.
    if (!engine->synth) {
        return nullptr;
    }
    return engine;
}

bool LoadSoundFont(FluidEngine& engine, const std::string& path) {
    // The final 1 asks FluidSynth to reset the channels' presets to the new font; FLUID_FAILED is
    // its error result.
    return fluid_synth_sfload(engine.synth, path.c_str(), 1) != FLUID_FAILED;
}

// FluidSynth reports a Note Off for a note that is not sounding as a failure; for a MIDI device
// that is no error, so results are not passed on.
void ApplyMidiWord(fluid_synth_t* synth, std::uint32_t word) {
    const int channel = WordChannel(word);
    const int data1 = Data1(word);
    const int data2 = Data2(word);
    switch (StatusKind(word)) {
        case kNoteOffStatus:
            fluid_synth_noteoff(synth, channel, data1);
            break;
        case kNoteOnStatus:
            // In MIDI, a Note On with velocity 0 is a Note Off.
            if (data2 == 0) {
                fluid_synth_noteoff(synth, channel, data1);
            } else {
                fluid_synth_noteon(synth, channel, data1, data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, data1, data2);
            break;
        case kControlChangeStatus:
            fluid_synth_cc(synth, channel, data1, data2);
            break;
        case kProgramChangeStatus:
            fluid_synth_program_change(synth, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, data1);
            break;
        case 0xE0:
            // Pitch bend joins two 7-bit bytes, low byte first, into 0..16383; data1 0 and data2
            // 64 give 8192, the centre.
            fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
            break;
        default:
            break;
    }
}

void ReleaseAllNotes(fluid_synth_t* synth) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Controller 64 (sustain) goes off first, so the notes released next are not kept sounding
        // by the pedal.
        fluid_synth_cc(synth, channel, 64, 0);
        fluid_synth_all_notes_off(synth, channel);
    }
}

}  // namespace kelwise
