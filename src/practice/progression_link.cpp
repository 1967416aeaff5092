#include "practice/progression_link.h"

namespace kelwise {

std::string_view VoicingSetName(VoicingSet) {
    return {};
}
std::optional<VoicingSet> ParseVoicingSet(std::string_view) {
    return std::nullopt;
}
int ProgressionLink::TempoOfRound(int, int startTempo) const {
    return startTempo;
}
int ProgressionLink::RoundsToEnd(int) const {
    return 1;
}
bool IsProgressionLink(std::string_view) {
    return false;
}
Parsed<ProgressionLink> ParseProgressionLink(std::string_view) {
    return ProgressionError{"Not yet implemented."};
}
Parsed<Progression> LinkProgression(const ProgressionLink&) {
    return ProgressionError{"Not yet implemented."};
}
std::string FormatProgressionLink(const ProgressionLink&) {
    return {};
}
std::string ProgressionSkillKey(const ProgressionLink&) {
    return {};
}

}  // namespace kelwise
