#pragma once
// General MIDI program and drum names as the setup page and the groove editor list them.

#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

inline constexpr int kFirstDrumNote = 35;
inline constexpr int kLastDrumNote = 81;

// The name of program 0-127; empty outside.
std::string_view InstrumentName(int program);
// The name of drum note 35-81; empty outside.
std::string_view DrumName(int note);

// Instrument list kinds.
inline constexpr int kAllPrograms = 0;
inline constexpr int kMelodicPrograms = 1;  // programs 0-111
inline constexpr int kDrumList = 2;         // notes 35-81
inline constexpr int kGuitarPrograms = 3;   // programs 24-31
inline constexpr int kGuitarSounds = 4;     // programs 24-30
inline constexpr int kBassPrograms = 5;     // programs 32-39

// Clears `list` and fills it with the names of the given kind; an unknown kind leaves it empty.
void FillInstrumentList(std::vector<std::string>& list, int kind);

}  // namespace kelwise
