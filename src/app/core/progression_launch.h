#pragma once
// What a progression link asks for, independent of the window: the link read, the shapes
// planned for the profile's fret range, the start tempo and the tempo of every time round, and
// the key the rating is kept under. The runner plays it; the export writes it to a file.

#include <string>
#include <string_view>
#include <vector>

#include "practice/progression_link.h"
#include "practice/shape_choice.h"

namespace kelwise {

class TDAXChords;
class TDataItem;

// The kind digit of progression runs in the practice log and on the rating page.
inline constexpr int kProgressionKind = 8;

struct ProgressionRun {
    std::string link;  // the link as given
    ProgressionLink parsed;
    ShapePlan plan;
    std::string key;  // the progress records' key
    int startTempo = 0;
    std::vector<int> tempos;  // one per time round
};

// Reads and plans `link` with `profile`'s fret range and tempo. `pins` keep chords on chosen
// alternatives (see ShapePlanner::Plan). An error is one sentence for the page: nothing is to be
// played or stored then.
Parsed<ProgressionRun> PrepareProgressionRun(std::string_view link, const TDAXChords& archive,
                                             const TDataItem& profile,
                                             const std::vector<int>& pins = {});

// The profile's fret range for placing shapes.
int ProgressionMaxFret(const TDataItem& profile);

// The chords' names as the run plays them, separated by spaces (the practice log's chords).
std::string ProgressionChordNames(const ShapePlan& plan);

}  // namespace kelwise
