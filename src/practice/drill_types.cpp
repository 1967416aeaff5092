/*
 * Maps a drill type number to its display name by indexing a fixed table.
 */
#include "practice/drill_types.h"

namespace kelwise {

std::string_view DrillTypeName(int type) {
    // Entry 0 fills the slot of the non-drill value, so a type indexes its name directly: type 3
    // gives "QA Pivot".
    static constexpr std::string_view kNames[] = {
        "",
        "Performance",
        "Reading",
        "QA Pivot",
        "QA Sequence",
        "Perf > Read",
        "Finger training",
        "Basic performance",
        "Basic reading",
        "Basic QA",
        "FamilyTraining",
        "Tune Play-Along",
        "Progression",
    };
    // The range check keeps 0, negatives and values above 12 from reading the table; they get an
    // empty view.
    return IsDrillType(type) ? kNames[type] : std::string_view();
}

}  // namespace kelwise
