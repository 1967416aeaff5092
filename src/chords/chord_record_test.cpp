#include "chords/chord_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelwise {
namespace {

TDAXChord Read(std::string_view text) {
    TDAXChord chord;
    chord.FromText(text);
    return chord;
}

TEST(ChordRecord, RecordsRoundTrip) {
    const char* records[] = {
        "Name=maj;Chord=022100;Finger=134211;Root=4;Family=1;In100=1;Fret=8;",
        "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Family=106;In100=1;Fret=19;Sharp=1;",
        "Name=m7;Chord=-0202-;Finger=-1314-;Root=9;Family=7;ReadOnly=1;Offset=2;Fret=5;",
    };
    for (const char* record : records) {
        EXPECT_EQ(Read(record).ToText(), record);
    }
    // Open strings carry no finger, so the open C reads back as a nut chord through "Nut=1".
    const TDAXChord openC = Read("Name=maj;Nut=1;Chord=032010;Finger=032010;Root=0;");
    EXPECT_EQ(openC.ToText(), "Name=maj;Chord=032010;Finger=-32-1-;Root=0;Family=0;Nut=1;Fret=0;");
    EXPECT_EQ(Read(openC.ToText()).ToText(), openC.ToText());
}

TEST(ChordRecord, ShapeIsNormalisedAndTheRootFollows) {
    const TDAXChord chord = Read("Name=x;Chord=-3321-;Root=5;");
    EXPECT_EQ(chord.FretString(), "-2210-");
    EXPECT_EQ(chord.Root, 4);
    EXPECT_EQ(chord.ToText(), "Name=x;Chord=-2210-;Finger=------;Root=4;Family=0;Fret=0;");
}

TEST(ChordRecord, FingerZeroMakesANutChordThatIsNeverNormalised) {
    const TDAXChord chord = Read("Name=maj;Chord=-3201-;Finger=032010;Root=0;Fret=7;");
    EXPECT_TRUE(chord.Nut);
    EXPECT_EQ(chord.Fret, 0);
    EXPECT_EQ(chord.FretString(), "-3201-");
    EXPECT_EQ(chord.SoundingRoot(), 0);
}

TEST(ChordRecord, PositionInCPutsTheRootOnC) {
    const struct {
        const char* record;
        int position;
    } cases[] = {
        {"Name=maj;Chord=022100;Finger=134211;Root=4;Fret=1;", 8},   // E shape: C at the 8th
        {"Name=maj;Chord=-02220;Finger=-12341;Root=9;", 3},          // A shape: C at the 3rd
        {"Name=7;Chord=-2120-;Finger=-3241-;Root=11;Fret=5;", 1},    // the open C7, one fret up
        {"Name=maj;Chord=-32010;Finger=-43121;Root=0;Fret=3;", 12},  // C shape: a barre, not open
        {"Name=maj;Chord=-3201-;Finger=032010;Root=0;Fret=7;", 0},   // at the nut it stays there
    };
    for (const auto& c : cases) {
        TDAXChord chord = Read(c.record);
        EXPECT_EQ(PositionInC(chord), c.position) << c.record;
        chord.Fret = PositionInC(chord);
        EXPECT_EQ(chord.SoundingRoot(), 0) << c.record;
    }
}

TEST(ChordRecord, RootMarksFollowTheRules) {
    // A single played string gives its pitch class as root whatever the text says.
    // The shape is normalised first: string 3 moves to column 0, pitch class 7.
    const TDAXChord single = Read("Name=x;Chord=---2--;Root=9;");
    EXPECT_EQ(single.Root, 7);
    const TDAXChord single2 = Read("Name=x;Chord=----0-;Root=3;");
    EXPECT_EQ(single2.Root, 11);
    EXPECT_EQ(single2.Marks[1][0], TDAXChord::kRootNote);

    // Four notes, none with the root's pitch class: the lowest becomes the root.
    const TDAXChord none = Read("Name=x;Chord=-0000-;Root=1;");
    EXPECT_EQ(none.Root, 9);  // string 5 open
    EXPECT_EQ(none.RootPattern(), "-X----");

    // Otherwise every note of the root's pitch class is a root mark.
    const TDAXChord barre = Read("Name=maj;Chord=022100;Root=4;Fret=8;");
    EXPECT_EQ(barre.RootPattern(), "X-X--X");
    EXPECT_EQ(barre.Marks[0][0], TDAXChord::kRootNote);
    EXPECT_EQ(barre.Marks[4][2], TDAXChord::kNote);  // string 5: B
}

TEST(ChordRecord, SharpDefaultsFromTheName) {
    const struct {
        const char* text;
        bool sharp;
    } cases[] = {
        {"Name=7#9;Chord=-1012-;", true},        {"Name=7#9;Chord=-1012-;Sharp=0;", false},
        {"Name=maj7#5;Chord=-1012-;", false},    {"Name=#9#5;Chord=-1012-;", false},
        {"Name=m7;Chord=-1012-;Sharp=1;", true}, {"Name=9#5;Chord=-1012-;", true},
    };
    for (const auto& c : cases) {
        const TDAXChord chord = Read(c.text);
        EXPECT_EQ(chord.Sharp, c.sharp) << c.text;
        // The spelling survives writing and reading back.
        EXPECT_EQ(Read(chord.ToText()).Sharp, c.sharp) << chord.ToText();
    }
}

TEST(ChordRecord, LooseKeysAndIgnoredKeys) {
    EXPECT_TRUE(Read("FIn100=1;Chord=022100;").In100);
    EXPECT_FALSE(Read("Chord=022100;FamilyHead=1;").FamilyHead);
    // Image requests carry the shape under "C6".
    EXPECT_EQ(Read("CHORD?C6=0221--;Root=4").FretString(), "0221--");
}

TEST(ChordRecord, MalformedInputGivesDefaultsNotFailures) {
    const struct {
        const char* text;
        const char* frets;
        int fret;
    } cases[] = {
        {"", "------", 0},
        {"Chord=0221;", "------", 0},    // wrong length: empty shape
        {"Chord=0x5-9A;", "0-----", 0},  // other characters leave strings unplayed
        {"Chord=022100;Fret=abc;", "022100", 0},
        {"Chord=022100;Fret=-4;", "022100", 0},
        {"Chord=022100;Fret=999;", "022100", 24},
        {"Chord=022100;Root=-13;", "022100", 0},
    };
    for (const auto& c : cases) {
        const TDAXChord chord = Read(c.text);
        EXPECT_EQ(chord.FretString(), c.frets) << c.text;
        EXPECT_EQ(chord.Fret, c.fret) << c.text;
        EXPECT_GE(chord.Root, 0);
        EXPECT_LT(chord.Root, 12);
    }
    EXPECT_EQ(Read("").Width, 1);
}

TEST(ChordRecord, CommentsSurviveSemicolonsLineBreaksAndKeys) {
    const char* comments[] = {"plain comment", "a;b",    "line\r\nbreak",
                              "50 % off",      "Fret=9", "tab\there"};
    for (const char* comment : comments) {
        TDAXChord chord = Read("Name=m;Chord=-002--;Root=9;Fret=3;");
        chord.SetComment(comment);
        const TDAXChord back = Read(chord.ToText());
        EXPECT_EQ(back.GetComment(), comment) << chord.ToText();
        EXPECT_EQ(back.Fret, 3);
    }
    TDAXChord chord = Read("Name=m;Chord=-002--;Root=9;Comment=plain comment;");
    EXPECT_EQ(chord.GetComment(), "plain comment");
    EXPECT_NE(chord.ToText().find("Comment=plain comment;"), std::string::npos);
}

TEST(ChordRecord, ShapeQueries) {
    const TDAXChord c = Read("Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Fret=19;");
    EXPECT_EQ(c.ColumnOf(5), 1);
    EXPECT_EQ(c.ColumnOf(6), -1);
    EXPECT_EQ(c.PitchOf(5), 65);
    EXPECT_EQ(c.PitchOf(6), 0);
    EXPECT_EQ(c.IntervalOf(4), 4);
    EXPECT_EQ(c.IntervalOf(2), 3);
    EXPECT_EQ(c.BassRootString(), 5);
    EXPECT_EQ(c.HighestRootString(), 5);
    EXPECT_EQ(c.LowestString(), 5);
    EXPECT_EQ(c.PlayedCount(), 4);
    EXPECT_EQ(c.SoundingRoot(), 5);
    EXPECT_EQ(c.Width, 3);
    EXPECT_EQ(c.ToneCaption(3), "m7");
    EXPECT_EQ(c.ToneCaption(6), "");
    EXPECT_EQ(c.DisplayName(Notation::English, true), "F7#9");
    EXPECT_EQ(c.DisplayName(Notation::Italian, true), "Fa7#9");
    EXPECT_TRUE(c.IsComplete());
    EXPECT_FALSE(Read("Chord=-1012-;").IsComplete());
    EXPECT_FALSE(Read("Name=5;Chord=-02---;").IsComplete());
}

TEST(ChordRecord, ToneNamesAreSpelledFromTheRootWhereverTheShapeIsPlayed) {
    const auto names = [](std::string_view record, Notation notation) {
        const TDAXChord chord = Read(record);
        std::string text;
        for (int s = 6; s >= 1; --s) {
            text += chord.ToneName(s, notation).empty() ? "-" : chord.ToneName(s, notation);
            text += s > 1 ? " " : "";
        }
        return text;
    };
    // The A-shape major on A, then moved to C; the name's flat spelling does not make D flat of
    // A major's third.
    EXPECT_EQ(names("Name=maj;Chord=-02220;Finger=-12341;Root=9;Fret=0;", Notation::English),
              "- A E A C# E");
    EXPECT_EQ(names("Name=maj;Chord=-02220;Finger=-12341;Root=9;Fret=3;", Notation::English),
              "- C G C E G");
    EXPECT_EQ(names("Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Fret=19;", Notation::English),
              "- F A Eb G# -");
    EXPECT_EQ(names("Name=dim7;Chord=-1202-;Finger=-2314-;Root=10;Fret=2;", Notation::German),
              "- C Gb Hbb Eb -");
}

TEST(ChordRecord, VoicingsWithoutTheirRootAreNamedAndSpelledAsTheirChord) {
    struct Case {
        std::string_view record;
        std::string name;   // English, flat
        std::string tones;  // strings 4 and 3
        std::string captions;
    };
    const Case cases[] = {
        // The guide tones of G7 (the seventh F, the third B), of Db7 (F, C flat) and of Cmaj7.
        {"Name=7;Chord=--01--;Finger=--12--;Root=4;Fret=3;", "G7", "F B", "m7 M3"},
        {"Name=7;Chord=--01--;Finger=--12--;Root=10;Fret=3;", "Db7", "F Cb", "M3 m7"},
        {"Name=maj7;Chord=--02--;Finger=--13--;Root=10;Fret=2;", "Cmaj7", "E B", "M3 M7"},
        // Without a chord type the named root still counts; without a named root the lowest note
        // stands in, and the notes keep their plain spellings.
        {"Chord=--01--;Root=4;Fret=3;", "G", "F B", "m7 M3"},
        {"Name=7;Chord=--01--;Fret=3;", "F7", "F B", "ROOT -5/+11"},
        {"Chord=--01--;Fret=3;Sharp=1;", "F", "F B", "ROOT -5/+11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const TDAXChord chord = Read(c.record);
        EXPECT_EQ(chord.DisplayName(Notation::English, false), c.name);
        EXPECT_EQ(chord.ToneName(4, Notation::English) + " " + chord.ToneName(3, Notation::English),
                  c.tones);
        EXPECT_EQ(std::string(chord.ToneCaption(4)) + " " + std::string(chord.ToneCaption(3)),
                  c.captions);
        // The stand-in root is what the text keeps.
        EXPECT_EQ(Read(chord.ToText()).Root, chord.Root);
    }
    // A shape edited in place is named by the root it shows, as its saved text will be.
    TDAXChord edited = Read(cases[0].record);
    edited.UpdateRootMarks();
    EXPECT_EQ(edited.DisplayName(Notation::English, false), "F7");
}

TEST(ChordRecord, PitchLists) {
    const TDAXChord c = Read("Name=m;Chord=-002--;Root=9;Fret=3;");
    // Strings 1..6 with placeholders for unplayed strings.
    EXPECT_EQ(c.PitchBytes(3, true),
              std::string({TDAXChord::kNoPitch, TDAXChord::kNoPitch, char(60), char(53), char(48),
                           TDAXChord::kNoPitch}));
    EXPECT_EQ(c.PitchBytes(0, false), std::string({char(57), char(50), char(45)}));
    EXPECT_EQ(c.LowToHighPitches(3), std::string({char(48), char(53), char(60)}));
}

TEST(ChordRecord, FitsFretsCountsOffsetAndWidth) {
    TDAXChord c = Read("Name=m;Chord=-012--;Root=9;Offset=1;");
    ASSERT_EQ(c.Width, 3);
    EXPECT_TRUE(c.FitsFrets(12, 0, 15));
    EXPECT_FALSE(c.FitsFrets(13, 0, 15));
    EXPECT_FALSE(c.FitsFrets(-2, 0, 15));
    c.Nut = true;
    EXPECT_TRUE(c.FitsFrets(0, 3, 5));
    EXPECT_FALSE(c.FitsFrets(1, 0, 15));
}

TEST(ChordRecord, EdgeStringsAndSameShape) {
    const TDAXChord a = Read("Name=maj;Chord=022100;Root=4;");
    EXPECT_TRUE(a.EdgeStringOpen(true));
    EXPECT_TRUE(a.EdgeStringOpen(false));
    const TDAXChord b = Read("Name=maj;Chord=-13331;Root=0;");
    EXPECT_FALSE(b.EdgeStringOpen(false));
    EXPECT_TRUE(a.SameShape(Read("Name=other;Chord=022100;Root=4;Fret=3")));
    EXPECT_FALSE(a.SameShape(b));
}

class FakeOwner : public ChordOwner {
  public:
    bool HasHundredFamily(int family) const override { return family == 7; }
    int IndexOf(const TDAXChord&) const override { return 42; }
};

TEST(ChordRecord, OwnerAnswersFamilyAndIndex) {
    FakeOwner owner;
    TDAXChord c = Read("Name=m7;Chord=-0202-;Family=7;");
    EXPECT_FALSE(c.InHundredFamily());
    EXPECT_EQ(c.IndexInOwner(), -1);
    c.Owner = &owner;
    EXPECT_TRUE(c.InHundredFamily());
    EXPECT_EQ(c.IndexInOwner(), 42);
    c.Family = 0;
    EXPECT_FALSE(c.InHundredFamily());
}

}  // namespace
}  // namespace kelwise
