/*
 * Turns chord-name suffixes into the archive's type names and says which family and size each type
 * has. PlainChordSymbols first rewrites symbol characters into letter spellings;
 * ArchiveTypeOfPlainSuffix then takes that plain text through kAliases, then kQualities, then
 * TypeRank to settle on a type name. QualityOf and IsMinorLike look the resulting type up in
 * kQualities, and any type absent there counts as Other with size 0. Every alias target in
 * kAliases is also listed in kQualities, so an aliased suffix always gets a real quality.
 */
#include "practice/chord_quality.h"

#include <array>
#include <utility>

#include "chords/chord_order.h"

namespace kelwise {

namespace {

// Symbols first, longest first, so that "ø7" is not read as "ø" and a stray "7".
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kSymbols = {{
    {"\u00f87", "m7b5"},
    {"\u00f8", "m7b5"},
    {"\u00b07", "dim7"},
    {"\u00b0", "dim"},
    {"\u03949", "maj9"},
    {"\u03947", "maj7"},
    {"\u0394", "maj7"},
    {"\u25b39", "maj9"},
    {"\u25b37", "maj7"},
    {"\u25b3", "maj7"},
    {"\u266d", "b"},
    {"\u266f", "#"},
    {"\u2013", "-"},
}};

// Spellings that are not the archive's own type names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 52> kAliases = {{
    {"", "maj"},        {"M", "maj"},       {"major", "maj"},   {"min", "m"},
    {"-", "m"},         {"minor", "m"},     {"dom7", "7"},      {"M7", "maj7"},
    {"ma7", "maj7"},    {"j7", "maj7"},     {"min7", "m7"},     {"-7", "m7"},
    {"-7b5", "m7b5"},   {"min7b5", "m7b5"}, {"o", "dim"},       {"o7", "dim7"},
    {"+", "aug"},       {"#5", "aug"},      {"+5", "aug"},      {"+7", "7#5"},
    {"aug7", "7#5"},    {"7+5", "7#5"},     {"7+", "7#5"},      {"M6", "6"},
    {"maj6", "6"},      {"min6", "m6"},     {"-6", "m6"},       {"69", "6/9"},
    {"6add9", "6/9"},   {"m69", "m6/9"},    {"m6add9", "m6/9"}, {"min9", "m9"},
    {"-9", "m9"},       {"M9", "maj9"},     {"min11", "m11"},   {"M13", "maj13"},
    {"M7b5", "maj7b5"}, {"M7#5", "maj7#5"}, {"add2", "add9"},   {"madd9", "m/9"},
    {"m(add9)", "m/9"}, {"m/add9", "m/9"},  {"madd2", "m/9"},   {"mM7", "m+7"},
    {"mmaj7", "m+7"},   {"m(maj7)", "m+7"}, {"-maj7", "m+7"},   {"sus", "sus4"},
    {"7sus", "7sus4"},  {"dim5", "b5"},     {"7(b9)", "7b9"},   {"7(#9)", "7#9"},
}};

// One row of the type table: an archive type name and the family and size it belongs to.
struct TypeQuality {
    std::string_view type;
    ChordQuality quality;
};

// Short builder so each kQualities row stays on one line; being constexpr, the whole table is
// built at compile time.
constexpr ChordQuality Q(ChordFamily family, int size) {
    return ChordQuality{family, size};
}

using F = ChordFamily;
constexpr std::array<TypeQuality, 37> kQualities = {{
    {"maj", Q(F::Major, 0)},       {"maj7", Q(F::Major, 1)},      {"6", Q(F::Major, 1)},
    {"maj7b5", Q(F::Major, 1)},    {"maj7#5", Q(F::Major, 1)},    {"add9", Q(F::Major, 2)},
    {"6/9", Q(F::Major, 2)},       {"maj9", Q(F::Major, 2)},      {"maj13", Q(F::Major, 2)},
    {"maj/b9", Q(F::Major, 2)},    {"m", Q(F::Minor, 0)},         {"m7", Q(F::Minor, 1)},
    {"m6", Q(F::Minor, 1)},        {"m/9", Q(F::Minor, 2)},       {"m6/9", Q(F::Minor, 2)},
    {"m9", Q(F::Minor, 2)},        {"m11", Q(F::Minor, 2)},       {"7", Q(F::Dominant, 1)},
    {"7b5", Q(F::Dominant, 1)},    {"7b9", Q(F::Dominant, 2)},    {"7#9", Q(F::Dominant, 2)},
    {"9", Q(F::Dominant, 2)},      {"9b5", Q(F::Dominant, 2)},    {"11", Q(F::Dominant, 2)},
    {"13", Q(F::Dominant, 2)},     {"7b9b5", Q(F::Dominant, 2)},  {"m7b5", Q(F::HalfDiminished, 1)},
    {"dim", Q(F::Diminished, 0)},  {"dim7", Q(F::Diminished, 1)}, {"aug", Q(F::Augmented, 0)},
    {"7#5", Q(F::Augmented, 1)},   {"9#5", Q(F::Augmented, 2)},   {"sus4", Q(F::Suspended, 0)},
    {"7sus4", Q(F::Suspended, 1)}, {"m+7", Q(F::MinorMajor, 1)},  {"5", Q(F::Other, 0)},
    {"b5", Q(F::Other, 0)},
}};

}  // namespace

// Scans left to right, and at each position the first kSymbols entry that matches wins, which is
// why longer symbols sit before their prefixes: "Cø7" copies 'C', matches the first entry and
// yields "Cm7b5".
std::string PlainChordSymbols(std::string_view text) {
    std::string out;
    // Only a size hint, since replacements can be longer or shorter than the symbols they replace.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [symbol, plain] : kSymbols) {
            if (text.substr(i).starts_with(symbol)) {
                out += plain;
                i += symbol.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // Copies a single byte, so a multi-byte character that is not in the table still
            // passes through unchanged, one byte per turn.
            out += text[i++];
        }
    }
    return out;
}

// Comparisons are exact and case-sensitive, so "M7" becomes "maj7" while "m7" is kept as the minor
// type it already is; aliases are tried before known types, e.g. "min7" gives "m7".
std::optional<std::string> ArchiveTypeOfPlainSuffix(std::string_view suffix) {
    for (const auto& [alias, type] : kAliases) {
        if (suffix == alias) {
            return std::string(type);
        }
    }
    for (const TypeQuality& known : kQualities) {
        if (suffix == known.type) {
            return std::string(suffix);
        }
    }
    // Types the archive sorts but ships no chord of: the user's own chords may carry them.
    if (!suffix.empty() && TypeRank(suffix) != kUnlistedTypeRank) {
        return std::string(suffix);
    }
    return std::nullopt;
}

// Linear search over kQualities; an unknown type returns the default ChordQuality, which is the
// same as the quality of "5" and "b5".
ChordQuality QualityOf(std::string_view archiveType) {
    for (const TypeQuality& known : kQualities) {
        if (archiveType == known.type) {
            return known.quality;
        }
    }
    return {};
}

// For example "m7b5" is HalfDiminished and counts, while "aug" or an unknown type (Other) does
// not.
bool IsMinorLike(std::string_view archiveType) {
    const ChordFamily family = QualityOf(archiveType).family;
    return family == ChordFamily::Minor || family == ChordFamily::HalfDiminished ||
           family == ChordFamily::Diminished || family == ChordFamily::MinorMajor;
}

}  // namespace kelwise
