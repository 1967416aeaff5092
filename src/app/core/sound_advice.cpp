/*
 * Turns the reason the MIDI output gives for being silent into advice by looking for fixed phrases
 * in it, in a set order. The first phrase found picks the text. A reason that matches none gets
 * the advice for an external MIDI device.
 */
#include "app/core/sound_advice.h"

namespace kelwise {

namespace {

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string NoSoundAdvice(std::string_view reason) {
    // An empty reason gives empty advice rather than a bare "No sound:".
    if (reason.empty()) {
        return {};
    }
    // This text replaces the reason instead of quoting it. It is tested before the general
    // SoundFont case, so it wins when both phrases could apply.
    if (Has(reason, "no General MIDI SoundFont")) {
        return "No sound: no General MIDI SoundFont is installed. Install one (sudo apt install "
               "timgm6mb-soundfont, or fluid-soundfont-gm for a fuller sound) or point "
               "KELWISE_SOUNDFONT at an .sf2 file, then start Kelwise again.";
    }
    if (Has(reason, "SoundFont") && Has(reason, "could not be loaded")) {
        return "No sound: " + std::string(reason) +
               ". Install timgm6mb-soundfont again, or point KELWISE_SOUNDFONT at another .sf2 "
               "file, then start Kelwise again.";
    }
    if (Has(reason, "no audio output")) {
        return "No sound: " + std::string(reason) +
               ". Start the desktop's sound server (PulseAudio or PipeWire, for example "
               "systemctl --user start pipewire-pulse) or check that a sound card is there; "
               "Kelwise tries again at the next chord or drill.";
    }
    if (Has(reason, "no ALSA sequencer")) {
        return "No sound: the chosen MIDI device needs the ALSA sequencer, which is not "
               "available (sudo modprobe snd-seq). Choose \"Built-in synthesizer\" as the MIDI "
               "device to hear Kelwise without it.";
    }
    // Any other reason is quoted as it is and gets the advice to check the device or switch to the
    // built-in synthesizer.
    return "No sound: " + std::string(reason) +
           ". Connect and switch on the MIDI device, or choose \"Built-in synthesizer\" as the "
           "MIDI device.";
}

}  // namespace kelwise
