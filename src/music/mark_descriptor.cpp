/*
 * Packs a fretboard marker's ten drawing and label fields into one 32-bit word and back, and turns
 * a descriptor into its label text. Put and Get share one table of shifts and widths, so Pack and
 * Unpack agree field by field. Kinds 4..7 spell a note from the degree in value and the accidental
 * coded in modifier. Kinds 8..10 wrap a numeral or a number in the modifier's prefix or suffix.
 * The style builders start from ChordToneStyle and then set only the label fields.
 */
#include "music/mark_descriptor.h"

#include <array>

#include "base/numbers.h"
#include "music/chord_spelling.h"
#include "music/pitch.h"

namespace kelwise {

namespace {

struct Field {
    int shift;
    int bits;
};

constexpr Field kShape{0, 2}, kTranslucency{2, 2}, kFontStyle{4, 2}, kFontColour{6, 1},
    kFillColour{7, 4}, kOutlineColour{11, 3}, kOutlineWidth{14, 1}, kModifier{15, 4}, kKind{19, 4},
    kValue{23, 4};

// The value is masked before it is shifted, so an oversized value loses its high bits instead of
// spilling into the next field; -1 in a 4-bit field becomes 15.
std::uint32_t Put(int value, Field f) {
    const std::uint32_t mask = (1u << f.bits) - 1u;
    return (static_cast<std::uint32_t>(value) & mask) << f.shift;
}

int Get(std::uint32_t word, Field f) {
    return static_cast<int>((word >> f.shift) & ((1u << f.bits) - 1u));
}

std::string_view ModifierSuffix(int modifier) {
    static constexpr std::array<const char*, 7> kSuffix = {"", "b", "#", "bb", "##", "-", "+"};
    return (modifier >= 1 && modifier <= 6) ? At(kSuffix, modifier) : "";
}

// Modifiers 7..15 index this table from 7, so 14 gives "b". The prefix and suffix ranges do not
// overlap, so a modifier adds at most one of the two.
std::string_view ModifierPrefix(int modifier) {
    static constexpr std::array<const char*, 9> kPrefix = {"m", "M", "d", "A", "P",
                                                           "+", "-", "b", "#"};
    return (modifier >= 7 && modifier <= 15) ? At(kPrefix, modifier - 7) : "";
}

// The note kinds know only the four accidentals: modifiers 1..4 are b, #, bb, ##.
int AccidentalOfModifier(int modifier) {
    static constexpr std::array<int, 5> kAccidental = {0, -1, 1, -2, 2};
    return (modifier >= 1 && modifier <= 4) ? At(kAccidental, modifier) : 0;
}

// This is the inverse of AccidentalOfModifier for -2..+2; any other accidental gives modifier 0,
// which shows no accidental.
int ModifierOfAccidental(int accidental) {
    switch (accidental) {
        case -1:
            return 1;
        case 1:
            return 2;
        case -2:
            return 3;
        case 2:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

// Each Put is masked to its own field, so the ORs never collide; a field holding more than its
// width does not come back unchanged from Unpack.
std::uint32_t MarkDescriptor::Pack() const {
    return Put(shape, kShape) | Put(translucency, kTranslucency) | Put(fontStyle, kFontStyle) |
           Put(fontColour, kFontColour) | Put(fillColour, kFillColour) |
           Put(outlineColour, kOutlineColour) | Put(outlineWidth, kOutlineWidth) |
           Put(modifier, kModifier) | Put(kind, kKind) | Put(value, kValue);
}

MarkDescriptor MarkDescriptor::Unpack(std::uint32_t word) {
    MarkDescriptor m;
    m.shape = Get(word, kShape);
    m.translucency = Get(word, kTranslucency);
    m.fontStyle = Get(word, kFontStyle);
    m.fontColour = Get(word, kFontColour);
    m.fillColour = Get(word, kFillColour);
    m.outlineColour = Get(word, kOutlineColour);
    m.outlineWidth = Get(word, kOutlineWidth);
    m.modifier = Get(word, kModifier);
    m.kind = Get(word, kKind);
    m.value = Get(word, kValue);
    return m;
}

// Only kind 1 changes. English, and any Notation value the switch does not list, ends at kEnglish.
int ResolveLabelKind(int kind, Notation notation) {
    if (kind != label::kCurrentNote) {
        return kind;
    }
    switch (notation) {
        case Notation::Italian:
            return label::kItalian;
        case Notation::French:
            return label::kFrench;
        case Notation::German:
            return label::kGerman;
        case Notation::English:
            break;
    }
    return label::kEnglish;
}

std::string LabelText(const MarkDescriptor& mark, Notation notation) {
    const int kind = ResolveLabelKind(mark.kind, notation);
    // Kinds 4..7 return here without any prefix or suffix; {kind 4, value 9, modifier 2} takes
    // degree 9 % 7 = 2 and accidental +1, giving "E#".
    if (kind >= label::kEnglish && kind <= label::kFrench) {
        // The label kinds run English, German, Italian, French, which differs from the Notation
        // enum order, so the kind is mapped through this table.
        static constexpr std::array<Notation, 4> kKindNotation = {
            Notation::English, Notation::German, Notation::Italian, Notation::French};
        return SpelledNoteName(At(kKindNotation, kind - label::kEnglish),
                               Spelling{mark.value % 7, AccidentalOfModifier(mark.modifier)});
    }
    // Other kinds keep text empty, so kind 8 with value 0 and modifier 14 shows only the prefix
    // "b".
    std::string text;
    if (kind == label::kRoman || kind == label::kRomanLower) {
        text = RomanNumeral(mark.value, kind == label::kRomanLower);
    } else if (kind == label::kNumber) {
        text = std::to_string(mark.value);
    }
    return std::string(ModifierPrefix(mark.modifier)) + text +
           std::string(ModifierSuffix(mark.modifier));
}

std::string LabelText(std::uint32_t word, Notation notation) {
    return LabelText(MarkDescriptor::Unpack(word), notation);
}

// Every field these branches do not set stays 0, so the result carries no label until a caller
// sets kind.
MarkDescriptor ChordToneStyle(bool isRoot) {
    MarkDescriptor m;
    m.fontStyle = static_cast<int>(MarkFont::Bold);
    if (isRoot) {
        m.shape = static_cast<int>(MarkShape::RoundedRectangle);
        m.fillColour = fill::kYellow;
        m.outlineColour = outline::kWhite;
    } else {
        m.shape = static_cast<int>(MarkShape::Ellipse);
        m.fillColour = fill::kWhite;
        m.outlineColour = outline::kSilver;
    }
    return m;
}

// Semitones fold to a pitch class first, so 27 and 3 both give numeral 3 with the flat prefix,
// shown as "bIII".
MarkDescriptor DegreeLabelStyle(int semitones, bool isRoot) {
    // Numeral and flat prefix of each semitone distance: I bII II bIII III IV bV V bVI VI bVII VII
    static constexpr std::array<int, 12> kNumeral = {1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7};
    static constexpr std::array<bool, 12> kFlat = {false, true,  false, true,  false, false,
                                                   true,  false, true,  false, true,  false};
    MarkDescriptor m = ChordToneStyle(isRoot);
    const int pc = PitchClass(semitones);
    m.kind = label::kRoman;
    m.value = At(kNumeral, pc);
    m.modifier = At(kFlat, pc) ? kFlatPrefixModifier : 0;
    return m;
}

// Kind 1 leaves the choice of notation to LabelText at drawing time; an accidental outside -2..+2
// is stored as modifier 0.
MarkDescriptor NoteLabelStyle(Spelling spelling, bool isRoot) {
    MarkDescriptor m = ChordToneStyle(isRoot);
    m.kind = label::kCurrentNote;
    m.value = spelling.degree;
    m.modifier = ModifierOfAccidental(spelling.accidental);
    return m;
}

MarkDescriptor NoteLabelStyle(int pitch, bool sharp, bool isRoot) {
    return NoteLabelStyle(SpellPitch(pitch, sharp), isRoot);
}

// Any finger outside 1..4, such as 0, gives symbol kShape: the marker is drawn with no text.
MarkDescriptor FingerLabelStyle(int finger, bool isRoot) {
    MarkDescriptor m = ChordToneStyle(isRoot);
    if (finger >= 1 && finger <= 4) {
        m.kind = label::kNumber;
        m.value = finger;
    } else {
        m.kind = label::kSymbol;
        m.value = symbol::kShape;
    }
    return m;
}

// This is not built on ChordToneStyle; it uses a black outline instead of the chord-tone colours.
MarkDescriptor OpenStringStyle() {
    MarkDescriptor m;
    m.shape = static_cast<int>(MarkShape::Ellipse);
    m.fontStyle = static_cast<int>(MarkFont::Bold);
    m.fillColour = fill::kWhite;
    m.outlineColour = outline::kBlack;
    m.kind = label::kSymbol;
    m.value = symbol::kOpen;
    return m;
}

MarkDescriptor MutedStringStyle() {
    MarkDescriptor m = OpenStringStyle();
    m.value = symbol::kMuted;
    return m;
}

}  // namespace kelwise
