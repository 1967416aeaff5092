/*
 * Tests the TORBStaff model without painting: lines and clefs, note rows and ledger lines per
 * clef, how melodies step right and chords stack, which seconds displace a head, when a natural
 * appears, how signs move to further columns, text anchors, the 200-item caps, hit tests and
 * clearing. Most tests use the 725 × 153 size, whose lines lie 9 pixels apart with the middle line
 * at 76.
 */
#include "views/staff.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelwise {
namespace {

using ::testing::ElementsAre;

// The voicing view's size: lines at y = 58, 67, 76, 85, 94.
TORBStaff VoicingStaff(TStaffType type = TStaffType::stTreble) {
    TORBStaff staff;
    staff.SetSize(725, 153);
    staff.SetStaffType(type);
    return staff;
}

// Builds a note straight from a staff step and accidental, skipping MIDI spelling; step 35 is
// middle C.
TNoteObj Spelled(int step, int accidental) {
    TNoteObj note;
    note.SetStep(step, accidental);
    return note;
}

TEST(StaffGeometry, LinesAndClefs) {
    TORBStaff staff = VoicingStaff();
    std::vector<int> lines;
    for (const StaffLine& line : staff.StaffLines()) {
        lines.push_back(line.y);
        // Lines run the full width, 0 to 724 inclusive.
        EXPECT_EQ(line.x1, 0);
        EXPECT_EQ(line.x2, 724);
    }
    EXPECT_THAT(lines, ElementsAre(58, 67, 76, 85, 94));
    EXPECT_EQ(staff.Clef(), (StaffGlyph{StaffSymbol::Treble, 4, 85 - 38}));
    staff.SetStaffType(TStaffType::stBass);
    EXPECT_EQ(staff.Clef(), (StaffGlyph{StaffSymbol::Bass, 4, 67 - 9}));
}

TEST(StaffGeometry, NoteHeightsAndLedgerLinesByPitchAndClef) {
    struct Case {
        TStaffType clef;
        int pitch;
        int y;
        std::vector<int> ledgers;
    };
    const TStaffType treble = TStaffType::stTreble;
    const TStaffType bass = TStaffType::stBass;
    const Case cases[] = {
        {treble, 71, 76, {}},                // B4 on the middle line
        {treble, 60, 103, {103}},            // middle C on the first ledger line below
        {treble, 62, 99, {}},                // D4 under the bottom line
        {treble, 64, 94, {}},                // E4 on the bottom line
        {treble, 77, 58, {}},                // F5 on the top line
        {treble, 79, 54, {}},                // G5 over the top line
        {treble, 81, 49, {49}},              // A5 on the first ledger line above
        {treble, 84, 40, {49, 40}},          // C6
        {treble, 59, 107, {103}},            // B3
        {treble, 52, 125, {103, 112, 121}},  // E3, the guitar's low E written
        {bass, 50, 76, {}},                  // D3 on the middle line
        {bass, 60, 49, {49}},                // middle C on the first ledger line above
        {bass, 59, 54, {}},                  // B3 over the top line
        {bass, 57, 58, {}},                  // A3 on the top line
        {bass, 43, 94, {}},                  // G2 on the bottom line
        {bass, 40, 103, {103}},              // E2 on the first ledger line below
        {bass, 62, 45, {49}},                // D4
    };
    // Each case gets a fresh staff holding one note, so no earlier note can change its placement.
    for (const Case& c : cases) {
        TORBStaff staff = VoicingStaff(c.clef);
        staff.AddNote(c.pitch, false);
        ASSERT_EQ(staff.Notes().size(), 1u);
        const TStaffNote& note = staff.Notes().front();
        EXPECT_EQ(note.y, c.y) << c.pitch;
        std::vector<int> ledgers;
        for (const StaffLine& line : staff.LedgerLines(note)) {
            ledgers.push_back(line.y);
            // Ledger lines reach from 76 to 97 around a head that starts at x 80.
            EXPECT_EQ(line.x1, 76);
            EXPECT_EQ(line.x2, 97);
        }
        // Ledger rows come nearest the staff first: for E3 in treble, 103, 112 and 121, 9 pixels
        // apart.
        EXPECT_EQ(ledgers, c.ledgers) << c.pitch;
    }
}

TEST(StaffGeometry, LedgerLinesStopAtTheEdgeAndNotesOutsideMidiAreNotAdded) {
    TORBStaff staff = VoicingStaff();
    // 0, 128 and −7 lie outside 1..127 and are dropped.
    staff.AddNote(0, false);
    staff.AddNote(128, true);
    staff.AddNote(-7, true);
    EXPECT_TRUE(staff.Notes().empty());
    staff.AddNote(127, true);
    staff.AddNote(1, true);
    ASSERT_EQ(staff.Notes().size(), 2u);
    for (const TStaffNote& note : staff.Notes()) {
        const std::vector<StaffLine> lines = staff.LedgerLines(note);
        // 127 and 1 lie far above and below the staff, so both have ledger lines, yet each stays
        // within one line distance of the control's edges, −9 to 162 here.
        EXPECT_FALSE(lines.empty());
        for (const StaffLine& line : lines) {
            EXPECT_GE(line.y, -staff.LineH());
            EXPECT_LE(line.y, staff.Height() + staff.LineH());
        }
    }
}

TEST(StaffGeometry, TheOffsetMovesWhatIsDrawnButNotTheNotes) {
    TORBStaff staff = VoicingStaff();
    staff.SetOffsetY(2);
    staff.AddNote(60, false);
    // The offset of 2 moves the lines (58 → 60), the clef (47 → 49) and the ledger lines (103 →
    // 105), while the stored note y keeps 103.
    EXPECT_EQ(staff.StaffLines().front().y, 60);
    EXPECT_EQ(staff.Clef().y, 87 - 38);
    EXPECT_EQ(staff.Notes().front().y, 103);
    EXPECT_EQ(staff.LedgerLines(staff.Notes().front()).front().y, 105);
    // The head glyph's top is note y + offset − 4 = 101.
    EXPECT_EQ(staff.NoteGlyphs(staff.Notes().front()).front(),
              (StaffGlyph{StaffSymbol::WholeNote, 80, 101}));
}

TEST(StaffGeometry, ANewSizeOrClefMovesTheNotesAlready) {
    TORBStaff staff = VoicingStaff();
    staff.AddNote(60, false);
    staff.SetStaffType(TStaffType::stBass);
    // Changing the clef re-places notes already added: middle C moves from 103 to 49.
    EXPECT_EQ(staff.Notes().front().y, 49);
    staff.SetSize(725, 53);
    // At height 53 the expectation reads 26 − 27, the same 27-pixel distance above the middle line
    // as 76 − 27 = 49; the note now lies above the control.
    EXPECT_EQ(staff.Notes().front().y, 26 - 27);
}

TEST(StaffNotes, AMelodyStepsRightAndAChordStacks) {
    TORBStaff melody = VoicingStaff();
    for (const int pitch : {60, 62, 64}) {
        melody.AddNote(pitch, false);
    }
    std::vector<int> xs;
    for (const TStaffNote& note : melody.Notes()) {
        xs.push_back(note.x);
        EXPECT_FALSE(note.displaced);
    }
    // Melody notes start at 80 and step 17 pixels right: 80, 97, 114.
    EXPECT_THAT(xs, ElementsAre(80, 97, 114));

    TORBStaff chord = VoicingStaff();
    chord.Vertical = true;
    for (const int pitch : {60, 62, 64, 67}) {
        chord.AddNote(pitch, false);
    }
    std::vector<int> heads;
    for (const TStaffNote& note : chord.Notes()) {
        heads.push_back(note.HeadX());
        // In chord mode every note shares x 80; only the displaced head moves, to 80 + 12 = 92.
        EXPECT_EQ(note.x, 80);
    }
    // C D E G: D is the upper note of a second; E beside D is not displaced again.
    EXPECT_THAT(heads, ElementsAre(80, 92, 80, 80));
}

TEST(StaffNotes, SecondsAreDisplacedOnlyWhenClose) {
    struct Case {
        TNoteObj lower, upper;
        bool displaced;
    };
    // B# Db are a semitone apart but two steps, and Cbb D## one step apart but six semitones, so
    // neither counts as a close second.
    const Case cases[] = {
        {Spelled(35, 0), Spelled(36, 0), true},    // C D
        {Spelled(35, 0), Spelled(35, 1), true},    // C C#: one line, two heads
        {Spelled(35, 1), Spelled(36, -1), true},   // C# Db
        {Spelled(35, 0), Spelled(37, 0), false},   // C E, a third
        {Spelled(35, 0), Spelled(42, 0), false},   // C C, an octave
        {Spelled(34, 1), Spelled(36, -1), false},  // B# Db: two steps apart
        {Spelled(35, -2), Spelled(36, 2), false},  // Cbb D##: six semitones apart
    };
    for (const Case& c : cases) {
        TORBStaff staff = VoicingStaff();
        staff.Vertical = true;
        staff.AddNote(c.lower);
        staff.AddNote(c.upper);
        EXPECT_EQ(staff.Notes()[1].displaced, c.displaced)
            << c.lower.Step() << "/" << c.upper.Step() << "/" << c.upper.Accidental();
    }
}

TEST(StaffNotes, ASpacerStartsTheNextChordOneStepRight) {
    TORBStaff staff = VoicingStaff();
    staff.Vertical = true;
    staff.AddNote(60, false);
    staff.AddSpacer();
    staff.AddNote(62, false);
    ASSERT_EQ(staff.Notes().size(), 3u);
    EXPECT_TRUE(staff.Notes()[1].Empty());
    // The chord after the spacer starts at 97, one step right, and D is not displaced because C
    // belongs to the previous chord.
    EXPECT_EQ(staff.Notes()[2].x, 97);
    EXPECT_FALSE(staff.Notes()[2].displaced);
    // An empty slot draws no glyphs and no ledger lines.
    EXPECT_TRUE(staff.NoteGlyphs(staff.Notes()[1]).empty());
    EXPECT_TRUE(staff.LedgerLines(staff.Notes()[1]).empty());
}

TEST(StaffNotes, ANaturalCancelsTheLastAccidentalOfTheSameLetter) {
    TORBStaff melody = VoicingStaff();
    melody.AddNote(61, true);   // C#4
    melody.AddNote(60, true);   // C4: natural
    melody.AddNote(72, true);   // C5: the last C was natural
    melody.AddNote(63, false);  // Eb4
    melody.AddNote(62, false);  // D4: another letter
    std::vector<bool> naturals;
    for (const TStaffNote& note : melody.Notes()) {
        naturals.push_back(note.natural);
    }
    // C4 after C#4 gets a natural; C5 doesn't, since the last C was already natural; D4 after Eb4
    // is another letter.
    EXPECT_THAT(naturals, ElementsAre(false, true, false, false, false));
    // The second glyph is the natural, 9 pixels left of the note's x 97 and 14 above its y 103.
    EXPECT_EQ(melody.NoteGlyphs(melody.Notes()[1])[1],
              (StaffGlyph{StaffSymbol::Natural, 97 - 9, 103 - 14}));
}

TEST(StaffNotes, SignsStandLeftOfTheNoteByKind) {
    struct Case {
        int accidental;
        std::vector<StaffGlyph> signs;
    };
    // B4 at x 80, y 76.
    const Case cases[] = {
        {-1, {{StaffSymbol::Flat, 69, 59}}},
        {-2, {{StaffSymbol::Flat, 66, 59}, {StaffSymbol::Flat, 71, 59}}},
        {1, {{StaffSymbol::Sharp, 68, 64}}},
        {2, {{StaffSymbol::DSharp, 68, 64}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        TORBStaff staff = VoicingStaff();
        staff.AddNote(Spelled(41, c.accidental));
        std::vector<StaffGlyph> glyphs = staff.NoteGlyphs(staff.Notes().front());
        ASSERT_FALSE(glyphs.empty());
        // B4 (step 41) sits on the middle line: head at x 80, top 76 − 4 = 72; a double flat comes
        // out as two flat glyphs 5 pixels apart.
        EXPECT_EQ(glyphs.front(), (StaffGlyph{StaffSymbol::WholeNote, 80, 72}));
        glyphs.erase(glyphs.begin());
        EXPECT_EQ(glyphs, c.signs) << c.accidental;
    }
}

TEST(StaffNotes, SignsThatWouldTouchTakeTheNextColumnLeft) {
    struct Case {
        const char* chord;
        std::vector<TNoteObj> notes;
        std::vector<int> shifts;
    };
    // Shifts come in columns of 10: signs two or five steps apart shift, an octave apart they
    // don't; in Eb G Bb Db, G has no sign, Bb takes the next column, and Db returns to column 0; a
    // natural under F# counts as a sign and shifts.
    const Case cases[] = {
        {"Eb Gb", {Spelled(37, -1), Spelled(39, -1)}, {0, 10}},
        {"C# A#, five steps", {Spelled(35, 1), Spelled(40, 1)}, {0, 10}},
        {"C# C#, an octave", {Spelled(35, 1), Spelled(42, 1)}, {0, 0}},
        {"Eb Gb Bb", {Spelled(37, -1), Spelled(39, -1), Spelled(41, -1)}, {0, 10, 20}},
        {"Eb G Bb Db",
         {Spelled(37, -1), Spelled(39, 0), Spelled(41, -1), Spelled(43, -1)},
         {0, 0, 10, 0}},
        {"C Db, displaced", {Spelled(35, 0), Spelled(36, -1)}, {0, 0}},
        {"C# D, natural", {Spelled(35, 1), Spelled(36, 0)}, {0, 0}},
        {"E# F, natural", {Spelled(37, 1), Spelled(38, 0)}, {0, 0}},
        {"F# F natural", {Spelled(38, 1), Spelled(38, 0)}, {0, 10}},
    };
    for (const Case& c : cases) {
        TORBStaff staff = VoicingStaff();
        staff.Vertical = true;
        for (const TNoteObj& note : c.notes) {
            staff.AddNote(note);
        }
        std::vector<int> shifts;
        for (const TStaffNote& note : staff.Notes()) {
            shifts.push_back(note.accidentalShift);
        }
        EXPECT_EQ(shifts, c.shifts) << c.chord;
    }
    // A displaced head keeps its sign left of the chord, clear of the head beside it.
    TORBStaff staff = VoicingStaff();
    staff.Vertical = true;
    staff.AddNote(Spelled(35, 0));
    staff.AddNote(Spelled(36, -1));
    const std::vector<StaffGlyph> glyphs = staff.NoteGlyphs(staff.Notes()[1]);
    ASSERT_EQ(glyphs.size(), 2u);
    // The displaced Db head sits at 92, but its flat stays at 69, left of the chord's x 80 like an
    // undisplaced flat.
    EXPECT_EQ(glyphs[0].x, 92);
    EXPECT_EQ(glyphs[1].x, 69);
}

TEST(StaffTexts, AnchorsPlaceTheTextAroundThePoint) {
    struct Case {
        int anchor, left, top;
    };
    // A text 20 × 10 at (100, 50).
    for (const Case c : {Case{1, 80, 50}, Case{2, 90, 50}, Case{3, 100, 50}, Case{4, 80, 45},
                         Case{5, 90, 45}, Case{6, 100, 45}, Case{7, 80, 40}, Case{8, 90, 40},
                         Case{9, 100, 40}, Case{0, 90, 45}, Case{12, 90, 45}}) {
        int left = 0;
        int top = 0;
        TORBStaff::TextTopLeft(c.anchor, 100, 50, 20, 10, left, top);
        EXPECT_EQ(left, c.left) << c.anchor;
        EXPECT_EQ(top, c.top) << c.anchor;
    }
}

TEST(StaffTexts, LabelsAndHotSpotsGoUnderTheLastNoteAndStopAt200) {
    TORBStaff staff = VoicingStaff();
    staff.AddLabel("empty");
    staff.AddNote(60, false);
    staff.AddNote(64, false);
    staff.AddLabel("Cmaj");
    ASSERT_EQ(staff.Texts().size(), 2u);
    // The label before any note lands at 80 + 6 = 86.
    EXPECT_EQ(staff.Texts()[0].x, 86);
    // After notes at 80 and 97 the label is centred at 97 + 6 = 103, at y 151, two above the
    // bottom edge, with anchor 8.
    EXPECT_EQ(staff.Texts()[1].x, 103);
    EXPECT_EQ(staff.Texts()[1].y, 151);
    EXPECT_EQ(staff.Texts()[1].anchor, 8);
    for (int i = 0; i < 205; ++i) {
        staff.AddText("t", i, 3, 3);
        staff.AddHotSpot(20, nullptr, i);
    }
    // With 2 labels and 205 more texts the count stops at 200; the hot spots stop at 200 too.
    EXPECT_EQ(staff.Texts().size(), 200u);
    EXPECT_EQ(staff.HotSpots().size(), 200u);
}

TEST(StaffClicks, APressRaisesTheFirstHotSpotWhoseRangeHoldsIt) {
    TORBStaff staff = VoicingStaff();
    int chord = 0;
    staff.AddNote(60, false);
    staff.AddHotSpot(5, &chord, 1);  // 81..91
    staff.AddNote(64, false);
    staff.AddHotSpot(5, &chord, 2);  // 98..108
    // Half-width 30 around 103 covers 73..133.
    staff.AddHotSpot(30, &chord, 3);
    std::vector<int> clicks;
    staff.OnHotSpotClick = [&](void* P, int LParam) {
        EXPECT_EQ(P, &chord);
        clicks.push_back(LParam);
    };
    // 81 lies in the first and the wide spot and the first in order wins; 95 falls only in the
    // wide spot; 98 picks the second over the wide one; 140 is in none; y 500 is ignored.
    for (const int x : {81, 91, 95, 98, 108, 130, 140}) {
        staff.MouseDown(x, 500);
    }
    EXPECT_THAT(clicks, ElementsAre(1, 1, 3, 2, 2, 3));
    // HotSpotAt gives the index, not LParam: 97 misses 98..108 and lands in the wide third spot,
    // index 2.
    EXPECT_EQ(staff.HotSpotAt(97), 2);
    EXPECT_EQ(staff.HotSpotAt(200), -1);
}

TEST(StaffClicks, NoteHeadsAreFoundByTheirPlace) {
    TORBStaff staff = VoicingStaff();
    staff.Vertical = true;
    staff.SetOffsetY(2);
    for (const int pitch : {60, 62, 67}) {  // C4 at 105, D4 displaced at 101, G4 at 87
        staff.AddNote(pitch, false);
    }
    struct Case {
        int x, y, note;
    };
    // (85, 108) is still inside C4's head, (97, 101) hits the displaced D; (85, 95) lies between
    // heads, (60, 105) left of them and (85, 20) above the staff.
    for (const Case c : {Case{85, 105, 0}, Case{85, 108, 0}, Case{97, 101, 1}, Case{85, 87, 2},
                         Case{85, 95, -1}, Case{60, 105, -1}, Case{85, 20, -1}}) {
        EXPECT_EQ(staff.NoteAt(c.x, c.y), c.note) << c.x << "," << c.y;
    }
}

TEST(StaffClear, RemovesNotesTextsAndHotSpotsButKeepsLinesAndClef) {
    TORBStaff staff = VoicingStaff();
    staff.AddNote(60, false);
    staff.AddLabel("C");
    staff.AddHotSpot(20, nullptr, 0);
    int changes = 0;
    staff.OnChanged = [&] { ++changes; };
    staff.ClearStaff();
    // One clear raises OnChanged once.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(staff.Notes().empty());
    EXPECT_TRUE(staff.Texts().empty());
    EXPECT_TRUE(staff.HotSpots().empty());
    EXPECT_EQ(staff.StaffLines().size(), 5u);
    EXPECT_EQ(staff.Clef().symbol, StaffSymbol::Treble);
    // The next note starts at the first place again.
    staff.AddNote(64, false);
    // The first place resets to x 80.
    EXPECT_EQ(staff.Notes().front().x, 80);
}

}  // namespace
}  // namespace kelwise
