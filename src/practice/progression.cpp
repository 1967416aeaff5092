#include "practice/progression.h"

namespace kelwise {

Parsed<MusicalKey> ParseKey(std::string_view) {
    return ProgressionError{"Not yet implemented."};
}
std::string KeyName(const MusicalKey&) {
    return {};
}
std::string_view ChordFormName(ChordForm) {
    return {};
}
std::optional<ChordForm> ParseChordForm(std::string_view) {
    return std::nullopt;
}
std::optional<std::string> ArchiveTypeOfSuffix(std::string_view) {
    return std::nullopt;
}
std::string ProgressionChord::Name(Notation) const {
    return {};
}
std::string ProgressionChord::Numeral(const MusicalKey&) const {
    return {};
}
Parsed<std::vector<ProgressionChord>> ParseProgressionChords(std::string_view, const MusicalKey&) {
    return ProgressionError{"Not yet implemented."};
}
Parsed<Progression> ParseProgression(std::string_view, std::string_view, int) {
    return ProgressionError{"Not yet implemented."};
}
ProgressionChord WithForm(const ProgressionChord& chord, ChordForm, const MusicalKey&) {
    return chord;
}
Progression WithForm(const Progression& progression, ChordForm) {
    return progression;
}
std::string NumeralText(const Progression&) {
    return {};
}
std::string NameText(const Progression&, Notation) {
    return {};
}

}  // namespace kelwise
