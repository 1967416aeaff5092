#pragma once
// What the window says when the MIDI output could not be opened: the reason in words a
// guitarist can act on, with what to install or start. Shown in the drill panel and in the Setup
// tab's sound box; the error log keeps the technical line.

#include <string>
#include <string_view>

namespace kelwise {

// "No sound: ..." for the reason MidiOutput::SilentReason gives; empty for an empty reason.
std::string NoSoundAdvice(std::string_view reason);

}  // namespace kelwise
