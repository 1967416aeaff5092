/*
 * Reads and writes a chord record, the ';'-separated key=value text, and answers questions about
 * the shape it holds. FromText parses the fret and finger strings into the Marks and Fingers
 * grids, shifts a fretted shape to start at column 0, marks the root notes and computes the width.
 * ToText writes the grids back as strings. Position 0 of a fret or finger string is string 6, and
 * strings are scanned from 6 down to 1 to find the lowest. A note's pitch is its column plus the
 * string's open pitch, and Fret moves the whole shape up the neck.
 */
#include "chords/chord_record.h"

#include <algorithm>

#include "base/escaping.h"
#include "base/numbers.h"
#include "music/chord_spelling.h"
#include "music/pitch.h"
#include "storage/params.h"

namespace kelwise {

namespace {

constexpr int kMaxFret = 24;

// A comment in a record must not end the item early (";"), look like a key ("=") or break the
// line; it is written escaped and at most as long as the loose lookup reads back.
std::string CommentForRecord(std::string_view comment) {
    std::string escaped = EscapeTextAlso(comment, ";=");
    if (escaped.size() > kMaxLooseValue) {
        std::size_t cut = kMaxLooseValue;
        // Do not split a "%XX" escape.
        const std::size_t percent = escaped.rfind('%', cut - 1);
        if (percent != std::string::npos && percent + 3 > cut) {
            cut = percent;
        }
        escaped.resize(cut);
    }
    return escaped;
}

// A fret character outside '0'..'4' leaves its string unplayed.
bool IsColumnDigit(char c) {
    return c >= '0' && c <= '4';
}
bool IsFingerDigit(char c) {
    return c >= '1' && c <= '4';
}

}  // namespace

bool TDAXChord::SharpByDefault(std::string_view name) {
    // True when the name's first '#' is its second character, as in "7#9". "maj7#5" and "#9#5"
    // default to flats.
    return name.find('#') == 1;
}

void TDAXChord::SetComment(std::string_view comment) {
    Comment = EscapeText(comment);
}

std::string TDAXChord::GetComment() const {
    return UnescapeText(Comment);
}

void TDAXChord::FromText(std::string_view text) {
    // Resets the shape first; every other field below takes a value from the text or its default.
    Name.clear();
    Root = 0;
    Marks = {};
    Fingers = {};

    Name = GetParam(text, "Name", "");
    Nome = GetParam(text, "Nome", "");
    Root = PitchClass(GetParamInt(text, "Root", 0));
    // Tells an absent Root from Root=0, which GetParamInt alone cannot.
    const bool rootGiven = !GetParam(text, "Root", "").empty();
    Fret = std::clamp(GetParamInt(text, "Fret", 0), 0, kMaxFret);
    ReadOnly = GetParamBool(text, "ReadOnly", false);
    Family = GetParamInt(text, "Family", 0);
    Offset = GetParamInt(text, "Offset", 0);
    In100 = GetParamBool(text, "In100", false);
    const std::string nutText = GetParam(text, "Nut", "");
    SetComment(UnescapeText(GetParam(text, "Comment", "")));
    // Picture names carry the fret string as C6, so that item is read when there is no Chord item.
    std::string frets = GetParam(text, "Chord", kEmptyShape);
    if (frets == kEmptyShape) {
        frets = GetParam(text, "C6", kEmptyShape);
    }
    const std::string fingers = GetParam(text, "Finger", kEmptyShape);
    Sharp = GetParamBool(text, "Sharp", SharpByDefault(Name));
    FamilyHead = false;

    // A finger digit 0 anywhere, or Nut=1, makes a nut shape, and a nut shape sits at fret 0.
    Nut = fingers.find('0') != std::string::npos || nutText == "1";
    if (Nut) {
        Fret = 0;
    }
    ReadShape(frets, fingers);
    Normalise();
    // The root as read, moved along with the shape by Normalise; FindRootMarks may replace it.
    const int textRoot = Root;
    FindRootMarks();
    RootStandsIn = Root != textRoot;
    // NamedRoot keeps the text's root only when the text gave one and the shape shows a different
    // root.
    NamedRoot = RootStandsIn && rootGiven ? textRoot : -1;
    ComputeWidth();
}

void TDAXChord::ReadShape(std::string_view frets, std::string_view fingers) {
    // Any other length leaves the grids empty. A finger string of another length only drops the
    // fingers.
    if (frets.size() != 6) {
        return;
    }
    for (std::size_t p = 0; p < 6; ++p) {
        if (!IsColumnDigit(frets[p])) {
            continue;
        }
        const std::size_t row = 5 - p;  // position 0 is string 6
        const int column = frets[p] - '0';
        At(Marks[row], column) = kNote;
        // Finger '0' is not stored; in FromText it only marks a nut shape.
        if (fingers.size() == 6 && IsFingerDigit(fingers[p])) {
            At(Fingers[row], column) = fingers[p] - '0';
        }
    }
}

void TDAXChord::Normalise() {
    if (Nut) {
        return;
    }
    // Starts past every column, so it stays kChordColumns when no string is played.
    int lowest = kChordColumns;
    for (int s = 1; s <= 6; ++s) {
        const int c = ColumnOf(s);
        if (c >= 0) {
            lowest = std::min(lowest, c);
        }
    }
    if (lowest == kChordColumns || lowest == 0) {
        return;
    }
    // Both grids shift together so the fingers stay on their notes. For example, "-2323-" becomes
    // "-0101-".
    for (auto* grid : {&Marks, &Fingers}) {
        for (auto& row : *grid) {
            for (int c = 0; c < kChordColumns; ++c) {
                At(row, c) = c + lowest < kChordColumns ? At(row, c + lowest) : 0;
            }
        }
    }
    // Each cell's pitch class drops by lowest, so Root drops too and keeps matching the same
    // notes; in the example above Root moves down 2.
    Root = PitchClass(Root - lowest);
}

int TDAXChord::PitchClassOfCell(int string, int column) const {
    return PitchClass(column + OpenPitch(string));
}

void TDAXChord::FindRootMarks() {
    int marked = 0;
    bool anyRoot = false;
    for (int s = 1; s <= 6; ++s) {
        const int c = ColumnOf(s);
        if (c >= 0) {
            ++marked;
            anyRoot = anyRoot || PitchClassOfCell(s, c) == Root;
        }
    }
    if (marked == 0) {
        return;
    }
    // With a single note, or no note on the root's pitch class, the lowest played string becomes
    // the root and Root changes to match it.
    if (marked == 1 || !anyRoot) {
        // The only note, or the lowest note when none has the root's pitch class, becomes the
        // root.
        for (int s = 6; s >= 1; --s) {
            const int c = ColumnOf(s);
            if (c >= 0) {
                At(At(Marks, s - 1), c) = kRootNote;
                Root = PitchClassOfCell(s, c);
                return;
            }
        }
    }
    // Otherwise every note on the root's pitch class becomes a root mark and the rest become plain
    // notes.
    for (int s = 1; s <= 6; ++s) {
        const int c = ColumnOf(s);
        if (c >= 0) {
            At(At(Marks, s - 1), c) = PitchClassOfCell(s, c) == Root ? kRootNote : kNote;
        }
    }
}

void TDAXChord::UpdateRootMarks() {
    // An edited shape is named by the root it now shows, as its text will be after saving.
    NamedRoot = -1;
    RootStandsIn = false;
    for (auto& row : Marks) {
        for (int& mark : row) {
            // Old root marks must go first, because the single-note branch of FindRootMarks sets
            // only the new root.
            mark = mark != kNoMark ? kNote : kNoMark;
        }
    }
    FindRootMarks();
    ComputeWidth();
}

void TDAXChord::ComputeWidth() {
    int low = kChordColumns;
    int high = -1;
    for (int s = 1; s <= 6; ++s) {
        const int c = ColumnOf(s);
        if (c >= 0) {
            low = std::min(low, c);
            high = std::max(high, c);
        }
    }
    // The number of columns spanned by the played strings, at least 1. For example, "-3201-" spans
    // columns 0..3, giving width 4, and an empty shape counts as 1.
    Width = high < 0 ? 1 : std::max(1, high - low + 1);
}

std::string TDAXChord::ToText() const {
    std::string t;
    const auto item = [&t](std::string_view key, std::string_view value) {
        t += key;
        t += '=';
        t += value;
        t += ';';
    };
    if (!Name.empty()) {
        item("Name", Name);
    }
    if (!Nome.empty()) {
        item("Nome", Nome);
    }
    // Chord, Finger, Root and Family are always written. Offset, Nut, In100 and ReadOnly are
    // written only when set.
    item("Chord", FretString());
    item("Finger", FingerString());
    item("Root", std::to_string(Root));
    item("Family", std::to_string(Family));
    if (FamilyHead) {
        item("FamilyHead", "1");
    }
    if (ReadOnly) {
        item("ReadOnly", "1");
    }
    if (In100) {
        item("In100", "1");
    }
    if (Nut) {
        item("Nut", "1");
    }
    if (Offset != 0) {
        item("Offset", std::to_string(Offset));
    }
    if (const std::string comment = GetComment(); !comment.empty()) {
        // GetComment unescapes the stored form. CommentForRecord escapes it again, with ';' and
        // '=' too, and keeps it within the loose lookup's limit.
        item("Comment", CommentForRecord(comment));
    }
    // A nut shape always reads back at fret 0, and a negative Fret is written as 0.
    item("Fret", std::to_string(Nut ? 0 : std::max(Fret, 0)));
    if (Sharp) {
        item("Sharp", "1");
    } else if (SharpByDefault(Name)) {
        // Without it a flat-spelled "7#9" would read back with sharps.
        item("Sharp", "0");
    }
    return t;
}

std::string TDAXChord::FretString() const {
    std::string s(6, '-');
    for (int string = 6; string >= 1; --string) {
        const int c = ColumnOf(string);
        if (c >= 0) {
            // String 6 goes to position 0, so the string reads from low to high.
            s[static_cast<std::size_t>(6 - string)] = static_cast<char>('0' + c);
        }
    }
    return s;
}

std::string TDAXChord::FingerString() const {
    std::string s(6, '-');
    for (int string = 6; string >= 1; --string) {
        const int f = FingerOf(string);
        // Unfingered and unplayed strings stay '-'.
        if (f > 0) {
            s[static_cast<std::size_t>(6 - string)] = static_cast<char>('0' + f);
        }
    }
    return s;
}

int TDAXChord::ColumnOf(int string) const {
    if (string < 1 || string > 6) {
        return -1;
    }
    // The first marked column is the played one; as read from text, each string holds at most one
    // mark.
    for (int c = 0; c < kChordColumns; ++c) {
        if (At(At(Marks, string - 1), c) != kNoMark) {
            return c;
        }
    }
    return -1;
}

int TDAXChord::FingerOf(int string) const {
    const int c = ColumnOf(string);
    return c < 0 ? 0 : At(At(Fingers, string - 1), c);
}

bool TDAXChord::IsRootString(int string) const {
    const int c = ColumnOf(string);
    return c >= 0 && PitchClassOfCell(string, c) == Root;
}

int TDAXChord::IntervalOf(int string) const {
    const int c = ColumnOf(string);
    // Semitones from Root up to the note. An unplayed string also gives 0, the same as the root.
    return c < 0 ? 0 : PitchClass(c + OpenPitch(string) - Root);
}

int TDAXChord::PitchOf(int string) const {
    const int c = ColumnOf(string);
    // The sounding pitch, Fret included; 0 for an unplayed string.
    return c < 0 ? 0 : c + OpenPitch(string) + Fret;
}

int TDAXChord::BassRootString() const {
    // Scans from string 6 upward, so the lowest root string is found first; 0 when no note is a
    // root.
    for (int s = 6; s >= 1; --s) {
        if (IsRootString(s)) {
            return s;
        }
    }
    return 0;
}

int TDAXChord::HighestRootString() const {
    for (int s = 1; s <= 6; ++s) {
        if (IsRootString(s)) {
            return s;
        }
    }
    return 0;
}

int TDAXChord::LowestString() const {
    for (int s = 6; s >= 1; --s) {
        if (ColumnOf(s) >= 0) {
            return s;
        }
    }
    return 0;
}

int TDAXChord::PlayedCount() const {
    int count = 0;
    for (int s = 1; s <= 6; ++s) {
        count += ColumnOf(s) >= 0 ? 1 : 0;
    }
    return count;
}

int TDAXChord::SoundingRoot() const {
    // FromText sets Fret to 0 for a nut shape, so only a fretted shape adds Fret.
    return Nut ? Root : PitchClass(Fret + Root);
}

int TDAXChord::ChordRoot() const {
    if (NamedRoot < 0) {
        return SoundingRoot();
    }
    // The written root moves up the neck the same way as the sounding one.
    return Nut ? NamedRoot : PitchClass(Fret + NamedRoot);
}

int PositionInC(const TDAXChord& chord) {
    if (chord.Nut) {
        return chord.Fret;
    }
    // A shape rooted on C at the nut moves up an octave, so that it stays a barre shape.
    constexpr int kOctaveFret = 12;
    // The fret that carries the shape's root to C. For example, Root 4 gives 8, Root 11 gives 1,
    // and Root 0 gives 12 instead of 0.
    const int fret = PitchClass(-chord.Root);
    return fret == 0 ? kOctaveFret : fret;
}

bool TDAXChord::FitsFrets(int fret, int low, int high) const {
    if (Nut) {
        return fret == 0;
    }
    // Offset moves the first fretted column away from the position, and the shape covers Width
    // frets from there. For example, width 4 at fret 12 spans frets 12..15 and fits a high of 15;
    // at fret 13 it does not.
    const int first = fret + Offset;
    return first >= low && first + Width - 1 <= high;
}

bool TDAXChord::EdgeStringOpen(bool high) const {
    const std::string frets = FretString();
    // high means string 1, the last character; otherwise string 6, the first.
    return (high ? frets.back() : frets.front()) == '0';
}

bool TDAXChord::SameShape(const TDAXChord& other) const {
    // Only the marks count: fingers, Root, Fret and name may differ.
    return Marks == other.Marks;
}

bool TDAXChord::IsComplete() const {
    return !Name.empty() && PlayedCount() >= 3;
}

bool TDAXChord::InHundredFamily() const {
    // Family 0 never joins a hundred family through the owner.
    return In100 || (Owner != nullptr && Family > 0 && Owner->HasHundredFamily(Family));
}

int TDAXChord::IndexInOwner() const {
    return Owner ? Owner->IndexOf(*this) : -1;
}

std::string TDAXChord::PitchBytes(int transpose, bool placeholders) const {
    std::string bytes;
    for (int s = 1; s <= 6; ++s) {
        const int c = ColumnOf(s);
        if (c >= 0) {
            // Strings run from 1 to 6, high to low, and each pitch is kept within 0..127.
            bytes += static_cast<char>(std::clamp(c + OpenPitch(s) + transpose, 0, 127));
        } else if (placeholders) {
            // Keeps six bytes, so a byte's position still tells its string.
            bytes += kNoPitch;
        }
    }
    return bytes;
}

std::string TDAXChord::LowToHighPitches(int transpose) const {
    std::string bytes;
    for (int s = 6; s >= 1; --s) {
        const int c = ColumnOf(s);
        if (c >= 0) {
            bytes += static_cast<char>(std::clamp(c + OpenPitch(s) + transpose, 0, 127));
        }
    }
    return bytes;
}

std::string TDAXChord::RootPattern() const {
    std::string pattern(6, '-');
    for (int s = 6; s >= 1; --s) {
        if (IsRootString(s)) {
            // 'X' marks the root strings in fret-string order, string 6 first.
            pattern[static_cast<std::size_t>(6 - s)] = 'X';
        }
    }
    return pattern;
}

std::string TDAXChord::DisplayName(Notation notation, bool sharp) const {
    // A Nome replaces the whole name, root included.
    if (!Nome.empty()) {
        return Nome;
    }
    return std::string(NoteName(notation, ChordRoot(), sharp)) + Name;
}

int TDAXChord::ChordToneInterval(int string) const {
    return PitchClass(PitchOf(string) - ChordRoot());
}

Spelling TDAXChord::ToneSpelling(int string, Notation notation) const {
    if (RootStandsIn && NamedRoot < 0) {
        // No root to spell the notes from: each in its plain spelling.
        return SpellPitch(PitchOf(string), Sharp);
    }
    // Spelled as an interval above the chord root, with the type name and Sharp choosing the
    // spelling.
    return SpellChordTone(notation, Name, ChordRoot(), Sharp, ChordToneInterval(string));
}

std::string TDAXChord::ToneName(int string, Notation notation) const {
    // Empty for an unplayed string.
    return ColumnOf(string) < 0 ? std::string()
                                : SpelledNoteName(notation, ToneSpelling(string, notation));
}

std::string_view TDAXChord::ToneCaption(int string) const {
    return ColumnOf(string) < 0 ? std::string_view() : ChordToneCaption(ChordToneInterval(string));
}

}  // namespace kelwise
