#pragma once
// What a drill link asks for, independent of the window: reading the link, the drill type and
// the rating page's name of its kind digit, filling the current drill with the link's chords,
// the drill's identity in the profile, and the rating page.

#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "chords/diagram_settings.h"
#include "practice/drill.h"
#include "storage/item_tree.h"

namespace kelwise {

// A drill link: "CHORDDRILL@" (one chord record) or "CHORDDRILLX@" (records separated by ","),
// in any letter case, then the kind digit and the text.
struct DrillLinkParts {
    int kind = 0;
    std::string text;
    bool listForm = false;
};
// None for a text that is no drill link or whose kind is not a digit. The text is cut as the
// dispatcher cuts it (1000 bytes for one record, 9999 for a list).
std::optional<DrillLinkParts> ReadDrillLink(std::string_view link);

// The chords a link names: the non-empty pieces of a list, or the one record.
int DrillLinkChordCount(const DrillLinkParts& parts);

// The drill type a kind digit starts: 1 finger training, 3 sequence, 4 basic performance,
// 5 basic reading, 6 basic question/answer, 7 family training, anything else performance then
// reading.
int DrillTypeOfKind(int kind);
// The kind's name on the rating page ("This finger training drill was...").
std::string_view RatingNameOfKind(int kind);
// The fretboard label code of the "Show" choice (0 fingers, 1 notes, 2 degrees).
int LabelCodeOfShowChoice(int choice);
// The question table's mode for a drill type.
int QuestionTableMode(int drillType);

// Fills `drill` with the link's chords and type: a list drill adds every non-empty piece
// between commas (between frets 1 and 7), a single drill its one record (between 1 and 12).
// Returns the drill's chord keys: the fret string, or each fret string followed by ",".
std::string FillDrillFromLink(TDAXDrill& drill, int kind, std::string_view text, bool listForm);
// The key a drill's rating, review date and tempo are stored under.
inline std::string DrillKey(int kind, std::string_view chordKeys) {
    return std::to_string(kind) + std::string(chordKeys);
}

// The four ratings a drill can get, 1..4.
inline constexpr std::string_view kRatingLabels[] = {"Hard", "Medium", "Easy", "Mastered"};

// The rating page: the drill's chord pictures, "This ... drill was...", the four choices with
// the age of the stored rating under it, "Repeat drill" (`repeatLink`) and "Exit". A listening
// drill's `score` (HTML) goes above the choices, and its `suggested` rating (1..4) is marked.
std::string RatingPageHtml(const TDAXDrill& drill, int kind, std::string_view key,
                           std::string_view repeatLink, const TDataItem& profile,
                           const Clock& clock, const DiagramSettings& diagrams,
                           std::string_view score = {}, int suggested = 0);

}  // namespace kelwise
