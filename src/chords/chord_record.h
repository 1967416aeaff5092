#pragma once
// TDAXChord: one movable guitar chord voicing and its one-line text form
// "Name=...;Chord=...;Finger=...;Root=...;". Every chord in the program is one of these: the
// built-in archive, the user's own chords, and the chords of groups, studies and drills.
//
// Shapes span five fret columns 0..4 on strings 1 (high E) to 6 (low E). Column 0 is played at
// `Fret`; `Root` is the root's pitch class when column 0 lies at the nut.

#include <array>
#include <string>
#include <string_view>

#include "music/note_names.h"

namespace kelwise {

class TDAXChord;

// What a chord asks of the archive that holds it.
class ChordOwner {
  public:
    virtual ~ChordOwner() = default;
    virtual bool HasHundredFamily(int family) const = 0;
    virtual int IndexOf(const TDAXChord& chord) const = 0;
};

inline constexpr int kChordColumns = 5;
inline constexpr std::string_view kEmptyShape = "------";

class TDAXChord {
  public:
    // Marks per cell.
    static constexpr int kNoMark = 0, kNote = 1, kRootNote = 2;

    const ChordOwner* Owner = nullptr;
    bool Nut = false;
    std::string Comment;  // escaped; read and write it through GetComment and SetComment
    int Width = 1;
    int GroupMark = 0;
    int Offset = 0;
    std::string Name;
    std::string Nome;
    int Root = 0;
    // The root the text named when none of the played notes has its pitch class, so that the
    // lowest note stands in as `Root` (the guide tones of a seventh chord without its root); -1
    // when the root sounds. Read from the text only; `ToText` writes the stand-in.
    int NamedRoot = -1;
    // True when the lowest note stands in as `Root` because no played note has the root's pitch
    // class, whether the text named that root or not.
    bool RootStandsIn = false;
    bool In100 = false;
    bool Sharp = false;
    int Family = 0;
    bool FamilyHead = false;
    // [string - 1][column]
    std::array<std::array<int, kChordColumns>, 6> Marks{};
    std::array<std::array<int, kChordColumns>, 6> Fingers{};
    bool ReadOnly = false;
    bool BuiltIn = false;
    int Fret = 0;
    int DisplayMode = 0;
    int Repeat = 0;
    int ChordNumber = 0;

    // Text form.
    void FromText(std::string_view text);
    std::string ToText() const;
    std::string FretString() const;
    std::string FingerString() const;

    void SetComment(std::string_view comment);
    std::string GetComment() const;

    // Shape queries; strings are numbered 1..6.
    int ColumnOf(int string) const;
    int FingerOf(int string) const;
    bool IsRootString(int string) const;
    int IntervalOf(int string) const;
    int PitchOf(int string) const;
    int BassRootString() const;     // lowest string with a root-class note, 0 if none
    int HighestRootString() const;  // highest such string, 0 if none
    int LowestString() const;
    int PlayedCount() const;
    int SoundingRoot() const;
    // The pitch class that names the chord and spells its tones: the named root of a chord that
    // does not sound it, else the sounding root.
    int ChordRoot() const;
    bool FitsFrets(int fret, int low, int high) const;
    bool EdgeStringOpen(bool high) const;
    bool SameShape(const TDAXChord& other) const;
    bool IsComplete() const;
    bool InHundredFamily() const;
    int IndexInOwner() const;

    // Pitch lists (MIDI note numbers as byte values).
    static constexpr char kNoPitch = static_cast<char>(255);
    std::string PitchBytes(int transpose, bool placeholders) const;
    std::string LowToHighPitches(int transpose) const;
    std::string RootPattern() const;

    // Naming.
    std::string DisplayName(Notation notation, bool sharp) const;
    std::string_view ToneCaption(int string) const;
    // The note a played string sounds, spelled from the root's letter by its degree in the type
    // (the third of A major is C#, never Db); the root follows `Sharp` as the name does.
    Spelling ToneSpelling(int string, Notation notation) const;
    std::string ToneName(int string, Notation notation) const;  // empty for an unplayed string

    static bool SharpByDefault(std::string_view name);

    // After the shape changed in place (the archive editor): every marked cell is a plain note
    // again, then the root marks and the width are found as after reading the text, without
    // moving the shape to column 0.
    void UpdateRootMarks();

  private:
    void ReadShape(std::string_view frets, std::string_view fingers);
    void Normalise();
    void FindRootMarks();
    void ComputeWidth();
    int PitchClassOfCell(int string, int column) const;
    // Semitones from the chord's root (`ChordRoot`) up to the string's note.
    int ChordToneInterval(int string) const;
};

// The position at which the shape sounds C, from the 1st fret up to the 12th: where the course
// shows its shapes. A chord played at the nut keeps its own position.
int PositionInC(const TDAXChord& chord);

}  // namespace kelwise
