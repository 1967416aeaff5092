#pragma once
// TORBStaff: a five-line staff with a treble or bass clef, whole notes placed one after another
// (a melody) or stacked (chords, `Vertical`), with ledger lines, accidentals and natural signs,
// texts, and hot spots that answer clicks. The model places everything; StaffPainter
// (views/staff_painter.h) draws it with the staff symbols and StaffWidget puts it on screen.
// Plain C++: everything here works without a window.
//
// Staff steps count diatonic steps from C of octave 0 (middle C, MIDI 60, is step 35). Every y
// the model gives is without the vertical offset; drawing adds it. UI thread only.

#include <functional>
#include <string>
#include <vector>

#include "base/colours.h"
#include "music/note_obj.h"
#include "views/geometry.h"
#include "views/palette.h"

namespace kelwise {

enum class TStaffType { stTreble, stBass };

// One note of the staff. An empty slot (pitch 0) takes a place but draws nothing.
struct TStaffNote {
    TNoteObj note;
    int x = 0;
    int y = 0;
    // The upper note of a second in a chord: its head stands to the right.
    bool displaced = false;
    bool natural = false;
    // How far its accidental (or natural sign) stands left of the usual place, in pixels.
    int accidentalShift = 0;

    bool Empty() const { return note.Pitch() == 0; }
    int HeadX() const;
    bool HasSign() const { return note.Accidental() != 0 || natural; }
};

struct TStaffText {
    std::string text;
    int x = 0;
    int y = 0;
    int anchor = 0;
};

struct TStaffHotSpot {
    int x = 0;
    int halfWidth = 0;
    void* P = nullptr;
    int LParam = 0;
};

// The symbols the staff draws, with their sizes.
enum class StaffSymbol { WholeNote, DSharp, Sharp, Natural, Flat, Treble, Bass };
struct SymbolSize {
    int width;
    int height;
};
SymbolSize SizeOf(StaffSymbol symbol);

// One symbol to draw, at its top-left corner (vertical offset included).
struct StaffGlyph {
    StaffSymbol symbol;
    int x;
    int y;
    bool operator==(const StaffGlyph&) const = default;
};

// A horizontal line from x1 to x2 inclusive (vertical offset included).
struct StaffLine {
    int x1;
    int x2;
    int y;
    bool operator==(const StaffLine&) const = default;
};

class TORBStaff {
  public:
    static constexpr int kMaxTexts = 200;
    static constexpr int kMaxHotSpots = 200;
    static constexpr int kFirstNoteX = 80;
    static constexpr int kNoteStep = 17;
    static constexpr int kDisplacement = 12;
    static constexpr int kMiddleCStep = 35;
    // Accidentals that would touch an earlier one stand a column further left.
    static constexpr int kAccidentalColumn = 10;

    TORBStaff();

    TStaffType StaffType() const { return staffType_; }
    void SetStaffType(TStaffType type);
    int LineH() const { return lineH_; }
    void SetLineH(int lineH);
    Colour BgColor() const { return bgColor_; }
    void SetBgColor(Colour colour);
    // Chord mode: a new note shares the previous note's x.
    bool Vertical = false;
    // Kept for the form; nothing draws them.
    bool LeftLine = false;
    bool RightLine = false;
    int LineThickness = 1;

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int OffsetY() const { return offsetY_; }
    void SetOffsetY(int dy);

    // Appends a note spelled from a MIDI note (sharps or flats for the black keys); notes
    // outside 1..127 are not added.
    void AddNote(int midiNote, bool sharps);
    // Appends a note as spelled by the caller (a chord's tones spelled from its root).
    void AddNote(const TNoteObj& note);
    // An empty slot one step to the right, also in chord mode, where a new chord starts.
    void AddSpacer();
    void AddText(std::string text, int x, int y, int anchor);
    // A text centred above the bottom edge, under the last note.
    void AddLabel(std::string text);
    // A hot spot centred 6 pixels right of the last note.
    void AddHotSpot(int halfWidth, void* P, int LParam);
    // Removes notes, texts and hot spots; the lines and the clef stay.
    void ClearStaff();

    const std::vector<TStaffNote>& Notes() const { return notes_; }
    const std::vector<TStaffText>& Texts() const { return texts_; }
    const std::vector<TStaffHotSpot>& HotSpots() const { return hotSpots_; }

    // Geometry (without the vertical offset unless a comment says otherwise).
    // y of staff line 1 (top) .. 5 (bottom).
    int LineY(int line) const;
    // y of a note on staff step `step`.
    int NoteY(int step) const;
    // The steps that carry ledger lines for a note on `step`, nearest the staff first.
    std::vector<int> LedgerSteps(int step) const;
    // Everything to draw, vertical offset included: the staff lines and the clef ...
    std::vector<StaffLine> StaffLines() const;
    StaffGlyph Clef() const;
    // ... and each note's ledger lines and symbols (nothing for an empty slot). Ledger lines
    // stop where they leave the control.
    std::vector<StaffLine> LedgerLines(const TStaffNote& note) const;
    std::vector<StaffGlyph> NoteGlyphs(const TStaffNote& note) const;
    // The rows the lines, the clef and the notes cover (vertical offset included; texts aside):
    // top inside, bottom just outside.
    int DrawnTop() const;
    int DrawnBottom() const;
    // The top-left corner of a text `width` × `height` at (x, y) with `anchor` (1..9: left,
    // centred, right of the point, below, centred, above it; any other code centred).
    static void TextTopLeft(int anchor, int x, int y, int width, int height, int& left, int& top);

    // The hot spot whose range holds x (y does not matter), or -1.
    int HotSpotAt(int x) const;
    // The note whose head is at (x, y) in control coordinates, or -1.
    int NoteAt(int x, int y) const;
    // A press at (x, y): raises OnHotSpotClick for the hot spot there.
    void MouseDown(int x, int y);

    std::function<void(void* P, int LParam)> OnHotSpotClick;
    // What the model asks of whatever shows it.
    std::function<void()> OnChanged;

  private:
    void Append(TStaffNote note);
    // The notes' y for the current size, line distance and clef.
    void PlaceNotes();
    void PlaceAccidental(std::size_t index);
    void UpdateNaturals();
    void Changed();

    TStaffType staffType_ = TStaffType::stTreble;
    int lineH_ = 9;
    Colour bgColor_ = palette::kWhite;
    int width_ = 0;
    int height_ = 0;
    int offsetY_ = 0;
    std::size_t chordStart_ = 0;
    std::vector<TStaffNote> notes_;
    std::vector<TStaffText> texts_;
    std::vector<TStaffHotSpot> hotSpots_;
};

}  // namespace kelwise
