#pragma once
// Where the built-in synthesizer finds its General MIDI SoundFont: the file named by
// $KELWISE_SOUNDFONT, else the usual Debian locations.

#include <string>
#include <vector>

namespace kelwise {

// Search order; `override` (the variable's value, may be null or empty) comes first.
std::vector<std::string> SoundFontCandidates(const char* override);
// The first candidate that is a regular file; empty when there is none.
std::string FindSoundFont(const char* override);
// FindSoundFont with the value of $KELWISE_SOUNDFONT.
std::string FindSoundFont();

}  // namespace kelwise
