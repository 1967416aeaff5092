#pragma once
// Checks of page content, run by the tests over the built-in course and help sources: every
// page link resolves, every link word is one the program understands, every picture is
// answered, every CALC value exists, and no block is missing. What only the chord archive can
// judge (drill records, archive indexes, chord types of chord lists) goes to a callback.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/html_pages.h"

namespace kelwise {

// True for picture names the program draws on request instead of fetching from a collection:
// "CHORD?...", "BIGCHORD?...", "STAFF?...", "KEYBOARD?...", "SKL:...", "ChordSkill" + level,
// "Object=Map;...".
bool IsDrawnPictureName(std::string_view name);

// Judges a link that names archive chords: "ChordDrill@k" + record, "ChordDrillX@k" + records,
// "CHORDVIEW:" + record, the command links PlayArchiveChord and OpenArchiveChord + archive
// index, a chord-list request "ListChords=<type>", or (with `diagramRecords`) a diagram picture
// "CHORD?" / "BIGCHORD?" + record. Returns what is wrong, or an empty text.
using ArchiveLinkCheck = std::function<std::string(std::string_view link)>;
// True when some collection answers the picture name.
using PictureCheck = std::function<bool(std::string_view name)>;

struct ContentCheckOptions {
    PictureCheck pictureKnown;
    ArchiveLinkCheck archiveLink;
    // Also check the hidden pages (help pages fetched by title); they are shown outside the
    // page engine, so page moves are not allowed there.
    bool hiddenPages = false;
    // Hand the records of diagram pictures to `archiveLink` too. Off for pages whose diagrams
    // are templates filled in by the program.
    bool diagramRecords = false;
};

// Problems found in `pages` (already parsed), one line each: "<page>: <problem>".
// `blockMessages` are the messages the engine showed while parsing.
std::vector<std::string> CheckPages(THtmlPages& pages,
                                    const std::vector<std::string>& blockMessages,
                                    const ContentCheckOptions& options);

}  // namespace kelwise
