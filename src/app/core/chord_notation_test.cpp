#include "app/core/chord_notation.h"

#include <set>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/core/core_test_support.h"
#include "app/core/notation_pictures.h"
#include "chords/picture_test_support.h"
#include "chords/picture_text.h"
#include "content/built_in_content.h"
#include "views/instrument.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr std::string_view kOpenC = "Name=maj;Chord=-32010;Finger=-32010;Root=0;Nut=1;";

TDAXChord Chord(std::string_view text) {
    TDAXChord chord;
    chord.FromText(text);
    return chord;
}

std::vector<int> Pitches(const ChordNotation& chord) {
    std::vector<int> pitches;
    for (const ChordTone& tone : chord.tones) {
        pitches.push_back(tone.pitch);
    }
    return pitches;
}

std::vector<std::string> Names(const ChordNotation& chord) {
    std::vector<std::string> names;
    for (const ChordTone& tone : chord.tones) {
        names.push_back(ToneName(chord, tone));
    }
    return names;
}

TEST(ChordNotation, TonesAreSpelledFromTheRootAtTheRecordsPosition) {
    struct Case {
        std::string_view record;
        int transposition;
        Notation notation;
        std::string name;
        std::vector<int> pitches;
        std::vector<std::string> names;
    };
    const Notation english = Notation::English;
    const Case cases[] = {
        {kOpenC, 0, english, "Cmaj", {48, 52, 55, 60, 64}, {"C", "E", "G", "C", "E"}},
        // A major's third is C sharp, E major's G sharp, whatever the root's spelling.
        {"Name=maj;Chord=-02220;Root=9;Nut=1;",
         0,
         english,
         "Amaj",
         {45, 52, 57, 61, 64},
         {"A", "E", "A", "C#", "E"}},
        {"Name=maj;Chord=022100;Root=4;Nut=1;",
         0,
         english,
         "Emaj",
         {40, 47, 52, 56, 59, 64},
         {"E", "B", "E", "G#", "B", "E"}},
        // The archive's C dim7 at the second fret: its seventh is B double flat.
        {"Name=dim7;Chord=-1202-;Finger=-2314-;Root=10;Fret=2;",
         0,
         english,
         "Cdim7",
         {48, 54, 57, 63},
         {"C", "Gb", "Bbb", "Eb"}},
        // At a higher position, and moved by the concert-pitch offset.
        {"Name=m7;Chord=-02010;Root=9;Fret=5;",
         0,
         english,
         "Dm7",
         {50, 57, 60, 65, 69},
         {"D", "A", "C", "F", "A"}},
        {kOpenC, 2, english, "Dmaj", {50, 54, 57, 62, 66}, {"D", "F#", "A", "D", "F#"}},
        {kOpenC, -1, english, "Bmaj", {47, 51, 54, 59, 63}, {"B", "D#", "F#", "B", "D#"}},
        // The user's notation names the tones and the chord.
        {kOpenC,
         0,
         Notation::Italian,
         "Domaj",
         {48, 52, 55, 60, 64},
         {"Do", "Mi", "Sol", "Do", "Mi"}},
        {"Name=7;Chord=-02020;Root=9;Fret=1;",
         0,
         Notation::German,
         "B7",
         {46, 53, 56, 62, 65},
         {"B", "F", "Ab", "D", "F"}},
        // Without a chord type the tones read as intervals: a minor sixth is A flat.
        {"Chord=---1-0;Root=8;Fret=4;", 0, english, "", {60, 68}, {"C", "Ab"}},
        {"Chord=---02-;Root=7;Fret=5;", 0, english, "", {60, 66}, {"C", "Gb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " by " + std::to_string(c.transposition));
        const ChordNotation chord = ChordNotationOf(Chord(c.record), c.transposition, c.notation);
        EXPECT_EQ(chord.name, c.name);
        EXPECT_EQ(Pitches(chord), c.pitches);
        EXPECT_EQ(Names(chord), c.names);
    }
}

TEST(ChordNotation, NotesWithoutTheirRootAreSpelledAsTheirChordSpellsThem) {
    struct Case {
        std::string_view record;
        std::string name;
        std::vector<std::string> names;
        bool lowestIsRoot;
    };
    const Case cases[] = {
        // Guide tones: G7's seventh and third are F and B, Db7's F and C flat.
        {"Name=7;Chord=--01--;Finger=--12--;Root=4;Fret=3;", "G7", {"F", "B"}, false},
        {"Name=7;Chord=--01--;Finger=--12--;Root=10;Fret=3;", "Db7", {"F", "Cb"}, false},
        {"Name=m7;Chord=--02--;Finger=--13--;Root=11;Fret=3;", "Dm7", {"F", "C"}, false},
        {"Name=maj7;Chord=--02--;Finger=--13--;Root=10;Fret=2;", "Cmaj7", {"E", "B"}, false},
        // No root known: the simplest spellings, the lowest note standing in as the root.
        {"Chord=--01--;Fret=3;", "", {"F", "B"}, true},
        {"Name=7;Chord=--01--;Fret=3;", "F7", {"F", "B"}, true},
        {"Chord=--01--;Fret=2;Sharp=1;", "", {"E", "A#"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const ChordNotation chord = ChordNotationOf(Chord(c.record), 0, Notation::English);
        EXPECT_EQ(chord.name, c.name);
        EXPECT_EQ(Names(chord), c.names);
        ASSERT_EQ(chord.tones.size(), 2u);
        EXPECT_EQ(chord.tones[0].root, c.lowestIsRoot);
        EXPECT_FALSE(chord.tones[1].root);
    }
    // Moved by the concert-pitch offset, the G7 pair is the A7 pair, G and C sharp.
    const ChordNotation a7 = ChordNotationOf(Chord(cases[0].record), 2, Notation::English);
    EXPECT_EQ(a7.name, "A7");
    EXPECT_THAT(Names(a7), ElementsAre("G", "C#"));
}

TEST(ChordNotation, RootsAreMarkedAndWrittenAnOctaveHigher) {
    const ChordNotation chord = ChordNotationOf(Chord(kOpenC), 0, Notation::English);
    std::vector<bool> roots;
    std::vector<int> written;
    std::vector<int> steps;
    for (const ChordTone& tone : chord.tones) {
        roots.push_back(tone.root);
        written.push_back(WrittenNote(tone).Pitch());
        steps.push_back(WrittenNote(tone).Step());
    }
    EXPECT_THAT(roots, ElementsAre(true, false, false, true, false));
    EXPECT_THAT(written, ElementsAre(60, 64, 67, 72, 76));
    // C4 E4 G4 C5 E5: middle C is step 35.
    EXPECT_THAT(steps, ElementsAre(35, 37, 39, 42, 44));

    // B double flat stays on the B line, B sharp on the B space below C.
    ChordTone bbb{57, {6, -2}, false};
    EXPECT_EQ(WrittenNote(bbb).Step(), 41);
    EXPECT_EQ(WrittenNote(bbb).Pitch(), 69);
    ChordTone bSharp{60, {6, 1}, false};
    EXPECT_EQ(WrittenNote(bSharp).Step(), 41);
    EXPECT_EQ(WrittenNote(bSharp).Pitch(), 72);
}

TEST(ChordNotation, RecordsThatSoundNothingGiveNoTones) {
    for (const std::string_view record :
         {"", "Name=maj;", "Name=maj;Chord=------;Root=0;", "garbage", "Chord=xyz;"}) {
        const ChordNotation chord = ChordNotationOf(Chord(record), 0, Notation::English);
        EXPECT_TRUE(chord.Empty()) << record;
        EXPECT_EQ(KeyRangeFor(chord).low, 48);
        EXPECT_EQ(KeyRangeFor(chord).high, 71);
    }
    // Notes that would be written above the MIDI range are left out.
    const ChordNotation high = ChordNotationOf(Chord(kOpenC), 60, Notation::English);
    EXPECT_THAT(Pitches(high), ElementsAre(108, 112, 115));
}

TEST(ChordNotation, TheStaffStacksTheChordWithItsNamesAndFitsIt) {
    const ChordNotation chord = ChordNotationOf(Chord(kOpenC), 0, Notation::English);
    TORBStaff staff;
    staff.SetSize(150, 150);
    StaffLayout layout;
    layout.textHeight = 14;
    ShowOnStaff(staff, chord, layout);

    ASSERT_EQ(staff.Notes().size(), 5u);
    for (const TStaffNote& note : staff.Notes()) {
        EXPECT_EQ(note.x, TORBStaff::kFirstNoteX);
        EXPECT_FALSE(note.displaced);
    }
    // The drawing stands within the room above the chord's name, and the staff stays where it
    // is for another chord of the guitar's usual range.
    const int room = 150 - (layout.textHeight + 2);
    EXPECT_GE(staff.DrawnTop(), 0);
    EXPECT_LE(staff.DrawnBottom(), room);
    const int offset = staff.OffsetY();
    TORBStaff other;
    other.SetSize(150, 150);
    ShowOnStaff(other,
                ChordNotationOf(Chord("Name=m7;Chord=-02010;Root=9;Fret=7;"), 0, Notation::English),
                layout);
    EXPECT_EQ(other.OffsetY(), offset);
    // A chord far up the neck moves the staff down to stay whole.
    ShowOnStaff(
        other,
        ChordNotationOf(Chord("Name=maj;Chord=--0232;Root=2;Fret=17;"), 0, Notation::English),
        layout);
    EXPECT_GT(other.OffsetY(), offset);
    EXPECT_GE(other.DrawnTop(), 0);

    // Five tone names right of the heads, from the lowest up, then the chord's name.
    ASSERT_EQ(staff.Texts().size(), 6u);
    int previous = 1000;
    for (std::size_t i = 0; i < 5; ++i) {
        const TStaffText& text = staff.Texts()[i];
        EXPECT_EQ(text.text, std::string(1, "CEGCE"[i]));
        EXPECT_EQ(text.anchor, 6);
        EXPECT_EQ(text.x, TORBStaff::kFirstNoteX + 13 + 4);
        EXPECT_LE(text.y, staff.Notes()[i].y + staff.OffsetY());
        EXPECT_LE(text.y, previous - (layout.textHeight - 2));
        previous = text.y;
    }
    EXPECT_EQ(staff.Texts()[5].text, "Cmaj");
    EXPECT_EQ(staff.Texts()[5].y, 148);

    // Another chord replaces it; an empty one leaves the staff empty.
    ShowOnStaff(staff, ChordNotation{}, layout);
    EXPECT_TRUE(staff.Notes().empty());
    EXPECT_TRUE(staff.Texts().empty());
}

TEST(ChordNotation, NamesOfASecondMakeRoomForEachOther) {
    // Cadd9 with E right above D: the heads stand side by side, the names one above the other.
    const ChordNotation chord =
        ChordNotationOf(Chord("Name=add9;Chord=-32030;Root=0;Nut=1;"), 0, Notation::English);
    ASSERT_THAT(Names(chord), ElementsAre("C", "E", "G", "D", "E"));
    TORBStaff staff;
    staff.SetSize(160, 150);
    StaffLayout layout;
    layout.textHeight = 14;
    ShowOnStaff(staff, chord, layout);
    ASSERT_TRUE(staff.Notes()[4].displaced);
    std::vector<int> ys;
    for (std::size_t i = 0; i + 1 < staff.Texts().size(); ++i) {
        ys.push_back(staff.Texts()[i].y);
        // Right of the displaced head too.
        EXPECT_EQ(staff.Texts()[i].x, TORBStaff::kFirstNoteX + 12 + 13 + 4);
    }
    for (std::size_t i = 1; i < ys.size(); ++i) {
        EXPECT_LE(ys[i], ys[i - 1] - 11);
    }
}

TEST(ChordNotation, KeyboardShowsWholeOctavesAroundTheChordWithItsKeysMarked) {
    struct Case {
        std::string_view record;
        int low, high;
    };
    for (const Case& c : {Case{kOpenC, 48, 71}, Case{"Name=maj;Chord=022100;Root=4;Nut=1;", 36, 71},
                          Case{"Chord=---02-;Root=7;Fret=5;", 60, 83}}) {
        EXPECT_EQ(KeyRangeFor(ChordNotationOf(Chord(c.record), 0, Notation::English)).low, c.low);
        EXPECT_EQ(KeyRangeFor(ChordNotationOf(Chord(c.record), 0, Notation::English)).high, c.high);
    }
    TVKeyboard keyboard;
    ShowOnKeyboard(keyboard, ChordNotationOf(Chord(kOpenC), 0, Notation::English));
    std::vector<int> marked;
    for (int note = 0; note <= 127; ++note) {
        if (keyboard.Mark(note) != key_mark::kNone) {
            marked.push_back(note * (keyboard.Mark(note) == key_mark::kRoot ? -1 : 1));
        }
    }
    EXPECT_THAT(marked, ElementsAre(-48, 52, 55, -60, 64));
    EXPECT_TRUE(keyboard.GetOptions().showNoteName);
    EXPECT_TRUE(keyboard.GetOptions().showNaturalOnly);
    // The next chord takes the marks of the last.
    ShowOnKeyboard(keyboard, ChordNotation{});
    for (int note = 0; note <= 127; ++note) {
        EXPECT_EQ(keyboard.Mark(note), key_mark::kNone);
    }
}

bool Ink(const QImage& picture, int x, int y) {
    return qGray(picture.pixel(x, y)) < 128;
}

TEST(NotationPictures, TheOpenCChordOnTheStaffAndTheKeyboard) {
    testing::GuiApplication();
    const std::string record(kOpenC);
    const QImage staff = NotationPicture("STAFF?" + record, Notation::English);
    ASSERT_FALSE(staff.isNull());
    // Rebuild the picture's staff to know where its heads stand.
    const ChordNotation chord = ChordNotationOf(Chord(record), 0, Notation::English);
    TORBStaff model;
    StaffLayout layout;
    layout.textHeight = QFontMetrics(PictureFont(7, false)).height();
    model.SetSize(staff.width(), staff.height());
    ShowOnStaff(model, chord, layout);
    EXPECT_EQ(staff.height(), StaffHeightFor(chord, layout));
    // Every head is inked at its top and bottom rows in the middle of the head: C4 E4 G4 C5 E5.
    for (const TStaffNote& note : model.Notes()) {
        const int y = note.y + model.OffsetY();
        EXPECT_TRUE(Ink(staff, note.HeadX() + 6, y - 4)) << y;
        EXPECT_TRUE(Ink(staff, note.HeadX() + 6, y + 3)) << y;
    }
    // One ledger line, for middle C, reaching past its head; none above the staff.
    const int middleC = model.Notes().front().y + model.OffsetY();
    EXPECT_TRUE(Ink(staff, TORBStaff::kFirstNoteX - 3, middleC));
    EXPECT_FALSE(Ink(staff, TORBStaff::kFirstNoteX - 3, middleC + 9));
    EXPECT_FALSE(Ink(staff, TORBStaff::kFirstNoteX - 3, model.LineY(1) + model.OffsetY() - 9));

    const QImage keys = NotationPicture("KEYBOARD?" + record, Notation::English);
    ASSERT_FALSE(keys.isNull());
    // Two octaves C3..B4, 16 pixels a white key.
    EXPECT_EQ(keys.width(), 14 * 16 + 1);
    TVKeyboard keyboard;
    ShowOnKeyboard(keyboard, chord);
    keyboard.SetSize(keys.width(), keys.height());
    const QRgb noteColour = qRgb(0, 255, 255);
    const QRgb rootColour =
        qRgb(RedOf(keyboard.GetColours().rootMark), GreenOf(keyboard.GetColours().rootMark),
             BlueOf(keyboard.GetColours().rootMark));
    std::set<int> noteKeys;
    std::set<int> rootKeys;
    for (int y = 0; y < keys.height(); ++y) {
        for (int x = 0; x < keys.width(); ++x) {
            const int key = keyboard.HitTest(x, y);
            if (keys.pixel(x, y) == noteColour) {
                noteKeys.insert(key);
            } else if (keys.pixel(x, y) == rootColour) {
                rootKeys.insert(key);
            }
        }
    }
    EXPECT_THAT(noteKeys, ElementsAre(52, 55, 64));
    EXPECT_THAT(rootKeys, ElementsAre(48, 60));
}

// For a dense screen: twice the pixels at the same page size, the names and note heads drawn
// with detail finer than a page pixel (a picture of scale 1 blown up has none).
TEST(NotationPictures, DrawnAtScaleTwoHaveTwiceThePixelsAtTheSamePageSize) {
    testing::GuiApplication();
    for (const std::string prefix : {"STAFF?", "KEYBOARD?"}) {
        const std::string name = prefix + std::string(kOpenC);
        const QImage one = NotationPicture(name, Notation::English);
        const QImage two = NotationPicture(name, Notation::English, 2);
        ASSERT_FALSE(one.isNull()) << name;
        EXPECT_EQ(one.devicePixelRatio(), 1) << name;
        EXPECT_EQ(two.devicePixelRatio(), 2) << name;
        EXPECT_EQ(two.size(), one.size() * 2) << name;
        EXPECT_EQ(PictureSize(two), one.size()) << name;
        EXPECT_GT(FineDetail(two), 20) << name;
    }
}

TEST(NotationPictures, NamesWithoutAChordThatSoundsGiveNoPicture) {
    testing::GuiApplication();
    for (const std::string_view name :
         {"STAFF?", "KEYBOARD?", "STAFF?Name=maj;Chord=------;", "KEYBOARD?garbage", "STAFF",
          "CHORD?Name=maj;Chord=-32010;", "staffs?Chord=-32010;"}) {
        EXPECT_TRUE(NotationPicture(name, Notation::English).isNull()) << name;
    }
    EXPECT_TRUE(IsNotationPictureName("staff?Chord=-32010;"));
    EXPECT_FALSE(NotationPicture("staff?Chord=-32010;Nut=1;", Notation::English).isNull());
}

TEST(NotationPictures, EveryOneTheCourseShowsIsDrawn) {
    testing::GuiApplication();
    ScriptedDialogs dialogs;
    THtmlPages course(dialogs);
    ASSERT_TRUE(LoadBuiltIn(course, "hpCourse100"));
    course.ParseSource(true);
    int pictures = 0;
    for (int page = 0; page < course.PageCount(); ++page) {
        const std::string text = course.PageText(page);
        for (const std::string_view prefix : {"src=\"STAFF?", "src=\"KEYBOARD?"}) {
            for (std::size_t at = text.find(prefix); at != std::string::npos;
                 at = text.find(prefix, at + 1)) {
                const std::size_t start = at + 5;
                const std::string name = text.substr(start, text.find('"', start) - start);
                EXPECT_FALSE(NotationPicture(name, Notation::English).isNull()) << name;
                ++pictures;
            }
        }
    }
    // The intervals, the triads and the seventh chords of the theory pages.
    EXPECT_GE(pictures, 12 + 6 + 2 + 6);
}

}  // namespace
}  // namespace kelwise
