#include "app/core/chord_audition.h"

#include <gtest/gtest.h>

#include "app/core/core_test_support.h"
#include "music/mark_descriptor.h"
#include "music/pitch.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using testing::CoreHarness;
using testing::NoteOn;
using testing::NoteOns;

constexpr std::string_view kEShape = "Name=maj;Chord=022100;Finger=134211;Root=4;Fret=1;";

TDAXChord Chord(std::string_view text) {
    TDAXChord chord;
    chord.FromText(text);
    return chord;
}

struct Audition {
    ScratchFolder folder{"kelwise-audition"};
    CoreHarness h{folder.Path()};
    ChordAudition& audition = h.core.Audition();
    std::vector<NoteOn> Notes() const { return NoteOns(h.base.output, kAuditionChannel); }
    std::vector<std::int64_t> Resets() const {
        std::vector<std::int64_t> ms;
        for (std::int64_t ns : h.base.output.ResetTimes()) {
            ms.push_back(ns / 1'000'000);
        }
        return ms;
    }
};

TEST(ChordAudition, ArpeggioFromTheLowStringThenStrumThenReleaseAfterThreeAndAHalfSeconds) {
    Audition a;
    a.audition.AuditionChord(Chord(kEShape), true);
    // Between the arpeggio and the strum the chord stays on the fretboard.
    a.h.Advance(2100);
    EXPECT_NE(a.h.core.Guitar().GetMarkz(6, 1), 0u);
    EXPECT_NE(a.h.core.Guitar().GetMarkz(1, 1), 0u);
    a.h.Advance(10000 - 2100);

    // E shape at the first fret: F A# ... from string 6 up.
    const std::vector<int> pitches = {41, 48, 53, 57, 60, 65};
    const std::vector<NoteOn> notes = a.Notes();
    ASSERT_EQ(notes.size(), 12u);
    std::vector<std::int64_t> times;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].note, pitches[i % 6]) << i;
        EXPECT_EQ(notes[i].velocity, kAuditionVelocity);
        times.push_back(notes[i].ms);
    }
    const std::vector<std::int64_t> expected = {50,   351,  652,  953,  1254, 1555,
                                                2356, 2361, 2366, 2371, 2376, 2381};
    EXPECT_EQ(times, expected);
    // The output is reset before the first note, and once more 3.5 s after the strum.
    EXPECT_EQ(a.Resets(), (std::vector<std::int64_t>{50, 2386 + kReleaseDelay}));
    EXPECT_EQ(a.h.core.State().ChordPlayGeneration, 0);
    // The strum's notes stay marked on the fretboard.
    EXPECT_NE(a.h.core.Guitar().GetMarkz(6, 1), 0u);
    EXPECT_NE(a.h.core.Guitar().GetMarkz(1, 1), 0u);
}

TEST(ChordAudition, ASecondAuditionSilencesTheFirstAndItsReleaseIsNotCancelled) {
    Audition a;
    a.audition.AuditionChord(Chord(kEShape), true);
    a.h.Advance(100);
    a.audition.AuditionChord(Chord("Name=m;Chord=022000;Finger=134111;Root=4;Fret=5;"), true);
    a.h.Advance(10000);

    const std::vector<NoteOn> notes = a.Notes();
    ASSERT_EQ(notes.size(), 13u);
    // The first audition's one note, then only the second chord.
    EXPECT_EQ(notes[0].ms, 50);
    EXPECT_EQ(notes[0].note, 41);
    EXPECT_EQ(notes[1].ms, 150);
    EXPECT_EQ(notes[1].note, 45);
    // Reset by the second audition's start (silencing the first), then its own release.
    EXPECT_EQ(a.Resets(), (std::vector<std::int64_t>{50, 150, 2486 + kReleaseDelay}));
}

TEST(ChordAudition, NothingForChordsOfTwoStringsOrWhileADrillRuns) {
    Audition a;
    a.audition.AuditionChord(Chord("Name=5;Chord=-----02;Root=4;"), true);
    a.audition.DrillRunning = [] { return true; };
    a.audition.AuditionChord(Chord(kEShape), false);
    a.h.Advance(10000);
    EXPECT_TRUE(a.Notes().empty());
    EXPECT_EQ(a.h.core.State().ChordPlayGeneration, 0);
}

TEST(ChordAudition, AStrumWithoutArpeggioPlaysAtOnce) {
    Audition a;
    a.audition.AuditionChord(Chord("Name=m7;Chord=-02010;Root=9;Fret=5;"), false);
    a.h.Advance(100);
    const std::vector<NoteOn> notes = a.Notes();
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes.front().ms, 0);
    EXPECT_EQ(notes.back().ms, 20);
}

TEST(ChordAudition, ParameterChordsAreMarkedWithTheChosenLabels) {
    Audition a;
    TVGuitar& guitar = a.h.core.Guitar();
    a.h.view.fretboardVisible = false;
    struct Case {
        std::string_view dot;
        int setting;
        int kind;  // label kind of the marks
    };
    const Case cases[] = {
        {"F", 0, label::kNumber}, {"N", 1, label::kCurrentNote}, {"D", 2, label::kRoman}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dot);
        a.audition.ShowParamChord("FINDSEL:Dot=" + std::string(c.dot) +
                                      ";Name=maj;Chord=022100;Finger=134211;Root=4;Fret=3;",
                                  false);
        EXPECT_EQ(Get(a.h.User(), setting::kDiagramLabels), c.setting);
        // String 6 at the third fret is the root G, drawn as a rounded square.
        const MarkDescriptor root = MarkDescriptor::Unpack(guitar.GetMarkz(6, 3));
        EXPECT_EQ(root.shape, static_cast<int>(MarkShape::RoundedRectangle));
        EXPECT_EQ(root.kind, c.kind);
        const MarkDescriptor third = MarkDescriptor::Unpack(guitar.GetMarkz(3, 4));
        EXPECT_EQ(third.shape, static_cast<int>(MarkShape::Ellipse));
        EXPECT_EQ(guitar.GetMarkz(6, 0), 0u);
    }
    EXPECT_EQ(MarkDescriptor::Unpack(guitar.GetMarkz(6, 3)).value, 1);  // degree I
    EXPECT_TRUE(a.h.view.fretboardVisible);
    EXPECT_TRUE(a.Notes().empty());

    // A shape of five characters or fewer clears the board and shows nothing.
    a.audition.ShowParamChord("FINDSEL:Chord=0221;", false);
    EXPECT_EQ(guitar.GetMarkz(6, 3), 0u);
}

// A barre shape shown at position 0 (the finder's first positions): its first column is open
// strings, which no finger holds; the fretted notes keep theirs.
TEST(ChordAudition, AtPositionZeroTheBarresStringsAreOpenWithoutFingers) {
    Audition a;
    TVGuitar& guitar = a.h.core.Guitar();
    constexpr std::string_view kAm7 = "Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=0;";
    const auto expectOpenStrings = [&guitar](const char* what) {
        SCOPED_TRACE(what);
        for (int s : {5, 3, 1}) {
            EXPECT_EQ(guitar.GetMarkz(s, 0), OpenStringStyle().Pack()) << "string " << s;
        }
        const MarkDescriptor second = MarkDescriptor::Unpack(guitar.GetMarkz(2, 1));
        EXPECT_EQ(second.kind, label::kNumber);
        EXPECT_EQ(second.value, 2);
        EXPECT_EQ(MarkDescriptor::Unpack(guitar.GetMarkz(4, 2)).value, 3);
    };
    a.audition.ShowParamChord("FINDSEL:Dot=F;" + std::string(kAm7), false);
    expectOpenStrings("shown");
    a.audition.AuditionChord(Chord(kAm7), false);
    a.h.Advance(1000);
    expectOpenStrings("played");
}

TEST(ChordAudition, NoteLabelsAreSpelledFromTheChordsRoot) {
    // A major named with flats: its third is C#, not Db, on the archive's chord and on a
    // parameter chord alike.
    TDAXChord chord = Chord("Name=maj;Chord=-02220;Finger=-12341;Root=9;Fret=0;Sharp=0;");
    chord.DisplayMode = 1;
    EXPECT_EQ(LabelText(AuditionMark(chord, 2, Notation::English), Notation::English), "C#");
    EXPECT_EQ(LabelText(AuditionMark(chord, 5, Notation::English), Notation::English), "A");
    EXPECT_EQ(AuditionMark(chord, 6, Notation::English), 0u);

    Audition a;
    a.audition.ShowParamChord(
        "FINDSEL:Dot=N;Name=maj;Chord=-02220;Finger=-12341;Root=9;Fret=0;Sharp=0;", false);
    EXPECT_EQ(LabelText(a.h.core.Guitar().GetMarkz(2, 2), Notation::English), "C#");
    a.audition.ShowParamChord(
        "FINDSEL:Dot=N;Name=dim7;Chord=-1202-;Finger=-2314-;Root=10;Fret=2;Sharp=0;", false);
    EXPECT_EQ(LabelText(a.h.core.Guitar().GetMarkz(3, 2), Notation::English), "Bbb");
}

TEST(ChordAudition, PlayingAParameterChordUsesItsPositionAndArpeggioSwitch) {
    Audition a;
    a.audition.ShowParamChord("CHORDVIEW:Name=maj;Chord=022100;Root=4;Fret=3;Arpg=0", true);
    a.h.Advance(100);
    const std::vector<NoteOn> notes = a.Notes();
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes.front().note, 43);  // G on string 6
    EXPECT_EQ(notes.back().ms - notes.front().ms, 25);
}

// A link's chord is read as a chord record whether it is only shown or also played, so the
// board shows what sounds: a shape that does not start in the first column moves to it (as the
// record reads it, at the link's position), digits beyond the record's five columns mark nothing,
// and a root beyond 11 is its pitch class.
TEST(ChordAudition, AShownLinkMarksWhatPlayingItWouldSound) {
    struct Case {
        std::string_view record;
        std::vector<std::pair<int, int>> marked;  // string, fret
    };
    const Case cases[] = {
        {"Name=maj;Chord=022100;Finger=134211;Root=4;Fret=3;",
         {{6, 3}, {5, 5}, {4, 5}, {3, 4}, {2, 3}, {1, 3}}},
        {"Name=maj;Chord=-24442;Finger=-13331;Root=11;Fret=3;",
         {{5, 3}, {4, 5}, {3, 5}, {2, 5}, {1, 3}}},
        {"Name=maj;Chord=-57775;Root=0;Fret=0;", {}},
        {"Name=maj;Chord=-02220;Finger=-12341;Root=21;Fret=0;",
         {{5, 0}, {4, 2}, {3, 2}, {2, 2}, {1, 0}}},
    };
    const auto marks = [](const TVGuitar& guitar) {
        std::vector<std::pair<int, int>> found;
        for (int string = kStringCount; string >= 1; --string) {
            for (int fret = 0; fret <= TVGuitar::kHighestFret; ++fret) {
                if (guitar.GetMarkz(string, fret) != 0) {
                    found.emplace_back(string, fret);
                }
            }
        }
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Audition a;
        TVGuitar& guitar = a.h.core.Guitar();
        a.audition.ShowParamChord("FINDSEL:Dot=N;" + std::string(c.record), false);
        EXPECT_EQ(marks(guitar), c.marked);
        std::vector<std::uint32_t> shown;
        for (const auto& [string, fret] : c.marked) {
            shown.push_back(guitar.GetMarkz(string, fret));
        }

        a.audition.ShowParamChord("FINDPLAY:Arpg=0;" + std::string(c.record), true);
        a.h.Advance(100);
        EXPECT_EQ(a.Notes().size(), c.marked.size() >= 3 ? c.marked.size() : 0u);
        if (c.marked.size() >= 3) {
            EXPECT_EQ(marks(guitar), c.marked);
            for (std::size_t i = 0; i < c.marked.size(); ++i) {
                EXPECT_EQ(guitar.GetMarkz(c.marked[i].first, c.marked[i].second), shown[i]);
            }
        }
    }
}

TEST(ChordAudition, PositionsFarOffTheBoardNeitherMarkNorOverflow) {
    Audition a;
    for (const char* fret : {"2147483647", "-2147483648", "100"}) {
        a.audition.ShowParamChord(
            std::string("FINDSEL:Chord=022100;Dot=N;Root=99;Fret=") + fret + ";", false);
        a.audition.ShowParamChord(std::string("FINDPLAY:Chord=022100;Fret=") + fret + ";", true);
    }
    a.h.Advance(10000);
    for (const NoteOn& note : a.Notes()) {
        EXPECT_TRUE(note.note == 0 || note.note == 127 || note.note > 100) << note.note;
    }
}

}  // namespace
}  // namespace kelwise
