// The archive tab's chord list: every chord as a small diagram that links to it. The link
// opens chord i (OpenArchiveChord); the picture's alt text carries i for the right-click menu.
#include <exception>

#include "base/command_codes.h"
#include "chords/chord_archive.h"
#include "storage/error_log.h"

namespace kelwise {

std::string TDAXChords::ListEntry(int index, bool skills, const std::string& attributes,
                                  const ListPageContext& context, std::string_view opener,
                                  std::string_view closer) const {
    const TDAXChord& chord = *items_[static_cast<std::size_t>(index)];
    const std::string i = std::to_string(index);
    std::string skillPicture;
    if (skills) {
        const std::string frets = chord.FretString();
        skillPicture = "<img src=SKL:";
        // One digit per kind, each the skill level looked up under the kind followed by the
        // chord's frets, 0 when no lookup is set; levels 3, 4 and 5 give "SKL:345.bmp".
        for (const char* kind : {"1", "2", "3"}) {
            skillPicture +=
                std::to_string(context.skillLevel ? context.skillLevel(kind + frets) : 0);
        }
        skillPicture += ".bmp transp border=0 align=bottom>";
    }
    // Without a namer, the picture's source is empty.
    const std::string name = context.diagramName ? context.diagramName(chord) : std::string();
    return std::string(opener) + "<a href=\"" + CommandLink(CommandCode::OpenArchiveChord, index) +
           "\">" + skillPicture + "<img src=\"" + name + '"' + attributes + " alt=\"" + i +
           "\" border=0 align=top></a>" + std::string(closer);
}

// Builds the chord list page, with marks and highlights decided per chord by the `onChord`
// callback and `context`. Failures of single entries are caught inside the loop; anything else
// falls to the outer handler and returns the error page.
std::string TDAXChords::ListPage(bool skills, bool groupMode,
                                 const std::function<void(TDAXChord&)>& onChord,
                                 const ListPageContext& context) {
    try {
        // Vertical diagrams without skill pictures go bare: no nobr wrapper and a plain space
        // between entries.
        const bool bare = context.verticalDiagrams && !skills;
        const std::string_view opener = bare ? "" : "<nobr>";
        const std::string_view closer = bare ? " " : "&nbsp;</nobr> ";
        std::string page = "<font size=2>";
        // About 200 bytes per chord are reserved.
        page.reserve(static_cast<std::size_t>(Count()) * 200);

        // One pass lists every chord; in group mode the first pass lists the unmarked "100
        // chords" and the second the marked ones.
        const int passes = groupMode ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (int index = 0; index < Count(); ++index) {
                TDAXChord& chord = *items_[static_cast<std::size_t>(index)];
                // Group mode lists only the In100 chords, in both passes.
                if (groupMode && !chord.In100) {
                    continue;
                }
                try {
                    // Cleared before the callback, so that a non-zero mark can only come from this
                    // call.
                    chord.GroupMark = 0;
                    if (onChord) {
                        onChord(chord);
                    }
                    const bool marked = chord.GroupMark != 0;
                    // Pass 0 keeps unmarked chords, pass 1 marked ones. The callback runs on both
                    // passes, so a chord it marks is skipped on pass 0 and listed on pass 1.
                    if (groupMode && marked != (pass == 1)) {
                        chord.GroupMark = 0;
                        continue;
                    }
                    // An exact match against the drill keys, so a comma-separated list of several
                    // chords matches none.
                    const bool drilled = chord.FretString() == context.drillChordKeys;
                    // Marked and drilled chords alike get the transparent picture as their
                    // highlight.
                    const std::string attributes = marked || drilled ? " transp " : "";
                    page += ListEntry(index, skills, attributes, context, opener, closer);
                } catch (const std::exception&) {
                    // A failing entry is replaced by "Error @ i" and logged under its index; the
                    // rest of the page still follows.
                    page += "Error @ " + std::to_string(index);
                    if (log_ != nullptr) {
                        log_->LogError(index, "TDAXChords.ListPage");
                    }
                }
                // Reset after every chord, listed or failed, so that no mark outlives the page.
                chord.GroupMark = 0;
            }
        }
        page += "</font>";
        return page;
    } catch (const std::exception&) {
        // On an outer failure, every mark is cleared, code 108 is logged, and the fixed error page
        // is returned instead of a partial page.
        for (auto& chord : items_) {
            chord->GroupMark = 0;
        }
        if (log_ != nullptr) {
            log_->LogError(108, "TDAXChords.ListPage");
        }
        return std::string(kPageError);
    }
}

}  // namespace kelwise
