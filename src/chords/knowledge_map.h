#pragma once
// The knowledge map of the 100 Chords tab: a 10 × 5 grid with one cell per pair of the hundred
// chords, coloured by the user's skill levels in the pair's six drills. This file builds the
// page and the skill text each cell's picture name carries; map_cell_picture.h draws the cell.
//
// The pairs are the group texts' pair groups ("[Group#]"), counted from 0 in list order.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/colours.h"

namespace kelwise {

// The fret strings of the chords of each pair group, in list order.
using PairGroups = std::vector<std::vector<std::string>>;
// The user's skill level for a drill key (drill kind followed by fret strings).
using SkillLevelLookup = std::function<int(const std::string& key)>;

inline constexpr int kMapRows = 10;
inline constexpr int kMapColumns = 5;

// The pair groups of a group text (lines separated by CR LF or LF).
PairGroups PairGroupsOf(std::string_view groupText);
// The pair groups of the built-in hundred chords.
PairGroups BuiltInPairGroups();

// The nine skill levels of pair n written one after another: finger training, reading and
// ear-training of the first chord, of the second chord, and of the pair as a group. Empty when
// there is no pair n or it holds fewer than two chords.
std::string MapSkillText(const PairGroups& pairs, int n, const SkillLevelLookup& skillLevel);

// The HTML of the whole map.
std::string KnowledgeMapPage(const PairGroups& pairs, const SkillLevelLookup& skillLevel);

// The colour of one skill level character in a map cell.
Colour MapLevelColour(char level);
// The colour behind a cell: the weakest finger-training or reading level of the pair, white
// until all six are rated.
Colour MapBackgroundColour(std::string_view skillText);

}  // namespace kelwise
