/*
 * Spells chord tones by degree. ChordToneDegree decides which degree a semitone distance plays in
 * a chord type by looking for markers in the type's name. ChordRootSpelling gives the root's
 * letter, reading German B flat on the letter B. SpellChordTone moves the root's letter up by the
 * degree and works out the accidental that reaches the pitch, and SpelledNoteName turns the result
 * into text.
 */
#include "music/chord_spelling.h"

#include "music/pitch.h"

namespace kelwise {

namespace {

constexpr int kGermanBDegree = 6;
constexpr int kBFlatClass = 10;

// This is a plain substring search, so "11" also matches "#11" and "13" also matches "b13". The
// order of the tests in ChordToneDegree relies on this.
bool Has(std::string_view type, std::string_view part) {
    return type.find(part) != std::string_view::npos;
}

// "m", "m7", "m7b5", "min" ... but not "maj7" or "maj/b9".
bool IsMinorType(std::string_view type) {
    return type.starts_with('m') && !type.starts_with("maj");
}

bool IsAugmentedType(std::string_view type) {
    return type == "aug" || type.starts_with('+') || Has(type, "#5");
}

}  // namespace

int ChordToneDegree(std::string_view type, int semitones) {
    switch (PitchClass(semitones)) {
        case 0:
            return 1;
        case 1:
        case 2:
            return 9;
        case 3:
            return Has(type, "#9") ? 9 : 3;
        case 4:
            return 3;
        case 5:
            // 5 semitones are the eleventh in "m11" and the fourth otherwise, as in "sus4".
            return Has(type, "11") ? 11 : 4;
        case 6:
            return Has(type, "#11") ? 11 : 5;
        case 7:
            return 5;
        case 8:
            if (Has(type, "b13")) {
                return 13;
            }
            // Without a named alteration a minor sixth reads as the flat sixth of a minor chord
            // and as the raised fifth of any other.
            return IsAugmentedType(type) || !IsMinorType(type) ? 5 : 6;
        case 9:
            if (Has(type, "dim7")) {
                return 7;
            }
            return Has(type, "13") ? 13 : 6;
        default:
            return 7;
    }
}

Spelling ChordRootSpelling(Notation notation, int rootPitch, bool sharp) {
    if (notation == Notation::German && PitchClass(rootPitch) == kBFlatClass) {
        return {kGermanBDegree, -1};
    }
    return SpellPitch(rootPitch, sharp);
}

Spelling SpellChordTone(Spelling root, int semitones, int degree) {
    const int target = PitchClass(PitchClassOf(root) + semitones);
    // Example: for root D# {1, +1}, 4 semitones and degree 3, the letter is 1 + 3 - 1 = 3 (F) and
    // the target is 7. F's natural class is 5, which gives accidental +2, so the result is F##.
    const int letter = Modulo(root.degree + degree - 1, 7);
    int accidental = PitchClass(target - NaturalPitchClass(letter));
    // Folds the 0..11 difference into -5..6, so a letter just above the target gets a flat rather
    // than ten sharps.
    if (accidental > 6) {
        accidental -= 12;
    }
    if (degree < 1 || accidental < -2 || accidental > 2) {
        // Example: C plus 1 semitone as degree 5 lands on G with accidental 6, which is out of
        // range, so it becomes plain Db.
        return SpellPitch(target, root.accidental > 0);
    }
    return {letter, accidental};
}

Spelling SpellChordTone(Notation notation, std::string_view type, int rootPitch, bool sharp,
                        int semitones) {
    return SpellChordTone(ChordRootSpelling(notation, rootPitch, sharp), semitones,
                          ChordToneDegree(type, semitones));
}

std::string SpelledNoteName(Notation notation, Spelling spelling) {
    const int degree = Modulo(spelling.degree, 7);
    // Only degree 6 with exactly one flat takes the German "B". Every other accidental on that
    // letter goes through the general path.
    if (notation == Notation::German && degree == kGermanBDegree && spelling.accidental == -1) {
        return std::string(NoteName(notation, kBFlatClass, false));
    }
    return NaturalNameWithAccidental(notation, degree, spelling.accidental);
}

int PitchClassOf(Spelling spelling) {
    return PitchClass(NaturalPitchClass(spelling.degree) + spelling.accidental);
}

}  // namespace kelwise
