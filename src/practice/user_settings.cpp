/*
 * Builds diagram settings from a profile's variables and forms per-slot and per-drill variable
 * names by appending the decimal number to a fixed prefix.
 */
#include "practice/user_settings.h"

namespace kelwise {

DiagramSettings DiagramSettingsFromProfile(const TDataItem& profile) {
    return DiagramSettings::FromProfile(Get(profile, setting::kVerticalChords),
                                        Get(profile, setting::kFretboardView),
                                        NotationFromListPosition(Get(profile, setting::kNotation)));
}

// For example, slot 3 gives "Ptn#3"; a negative number keeps its minus sign, as in "Ptn#-1".
std::string PatternVariable(int slot) {
    return "Ptn#" + std::to_string(slot);
}
std::string DoubleTimeVariable(int slot) {
    return "DT" + std::to_string(slot);
}
std::string DrillVariable(int n) {
    return "Drill#" + std::to_string(n);
}

}  // namespace kelwise
