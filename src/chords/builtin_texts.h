#pragma once
// The compiled-in chord tables: the archive's built-in chords and the built-in chord groups.

#include <string>
#include <string_view>

namespace kelwise {

// The 451 built-in chord records, one a line.
std::string_view BuiltInChordRecords();

// The group texts (lines separated by CR LF): the eight beginners' groups of open chords, and
// the fifty pairs of the "100 chords".
std::string BeginnersGroupText();
std::string HundredGroupText();

}  // namespace kelwise
