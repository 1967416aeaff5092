/*
 * Tests the drill from its text form through question building for each drill type, the shuffle,
 * the beat clock's step sequence, the fretboard display and the HTML question tables. The
 * DrillTest fixture holds one drill, default settings, a random source seeded with 7 so that every
 * build repeats the same order, and a BeatClock whose locked state the tests read back. Build
 * reparses the drill on each call, but a MaxAtoms set by a test stays in force for that test's
 * later builds.
 */
#include "practice/drill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "playback/beat_clock.h"
#include "playback/random_source.h"
#include "practice/atom_shuffle.h"
#include "practice/chord_group.h"
#include "practice/dax_user.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"
#include "testing/manual_scheduler.h"
#include "views/guitar.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Movable shapes of the "100 chords": the E-shape barre (major and minor) and the A-shape
// barre, each three frets wide.
constexpr std::string_view kEMajor = "Name=maj;Chord=022100;Finger=134211;Root=4;";
constexpr std::string_view kEMinor = "Name=m;Chord=022000;Finger=134111;Root=4;";
constexpr std::string_view kAMajor = "Name=maj;Chord=-02220;Finger=-12341;Root=9;";
constexpr std::string_view kA7 = "Name=7;Chord=-02020;Finger=-13141;Root=9;";
// Open chords of the beginners' groups.
constexpr std::string_view kOpenC = "Name=maj;Nome=C;Chord=332010;Finger=342010;Root=0;Nut=1;";
constexpr std::string_view kOpenG = "Name=maj;Nome=G;Chord=320033;Finger=120034;Root=7;Nut=1;";
constexpr std::string_view kOpenEm = "Name=m;Nome=Em;Chord=022000;Finger=023000;Root=4;Nut=1;";

// A drill text with UTF-8 markers and tempo 100, with one record for each chord in the order
// given.
std::string Drill(int type, std::initializer_list<std::string_view> chords) {
    std::string text = "Title=Test;DrillType=" + std::to_string(type) + ";MM=100;";
    for (std::string_view chord : chords) {
        text += "\xC2\xAB" + std::string(chord) + "\xC2\xBB";
    }
    return text;
}

class DrillTest : public ::testing::Test {
  protected:
    // The default maxFret of 0 means a limit of 12, as the fret-limit test shows.
    int Build(int type, std::initializer_list<std::string_view> chords, int maxFret = 0) {
        drill.FromText(Drill(type, chords));
        settings.maxFret = maxFret;
        return drill.BuildAtoms(settings, random, clock);
    }

    std::vector<const TDAXAtom*> Atoms() const {
        std::vector<const TDAXAtom*> atoms;
        for (int i = 0; i < drill.AtomCount(); ++i) {
            atoms.push_back(drill.Atom(i));
        }
        return atoms;
    }

    // Questions per (chord, position).
    std::map<std::pair<std::string, int>, int> Tally() const {
        std::map<std::pair<std::string, int>, int> tally;
        for (const TDAXAtom* atom : Atoms()) {
            ++tally[{atom->First.ChordText, atom->First.Position}];
        }
        return tally;
    }

    // The lock lives only for this expression, so a test can lock the clock again afterwards.
    int StepCount() { return clock.Lock()->stepCount; }

    TDAXDrill drill;
    DrillSettings settings;
    SeededRandom random{7};
    BeatClock clock;
};

// --- text form

TEST(DrillChordTexts, MarkersInEitherFormAndNotInsideOtherCharacters) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> chords;
    };
    // Cases: both markers as UTF-8; both as single bytes; a single-byte opening with a UTF-8
    // closing; letters whose second byte equals a marker byte; broken records; and a lone lead
    // byte.
    const Case cases[] = {
        {"\xC2\xAB"
         "a"
         "\xC2\xBB\xC2\xAB"
         "b"
         "\xC2\xBB",
         {"a", "b"}},
        {"\xAB"
         "a"
         "\xBB\xAB"
         "b"
         "\xBB",
         {"a", "b"}},
        {"x\xAB"
         "a"
         "\xC2\xBB"
         "y",
         {"a"}},
        // "ë" (C3 AB) and "û" (C3 BB) are letters, not markers.
        {"\xC2\xAB"
         "Nome=No\xC3\xABl;"
         "\xC2\xBB",
         {"Nome=No\xC3\xABl;"}},
        {"\xC2\xAB"
         "Nome=\xC3\xBB;"
         "\xC2\xBB",
         {"Nome=\xC3\xBB;"}},
        // A record without its closing marker, a closing marker without an opening one.
        {"\xBB"
         "a"
         "\xAB"
         "b",
         {}},
        {"\xAB"
         "a"
         "\xAB"
         "b"
         "\xBB",
         {"b"}},
        {"\xC2", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrillChordTexts(c.text), c.chords) << c.text;
    }
}

TEST_F(DrillTest, TextRoundTripWritesUtf8Markers) {
    drill.Title = "Barres";
    drill.DrillType = drill_type::kSequence;
    drill.Tempo = 112;
    drill.AddChordText(kEMajor);
    drill.AddChordText(kAMajor);
    const std::string text = drill.ToText();
    // DrillType 4 is kSequence, and the first chord follows the header directly, opened by the
    // UTF-8 marker.
    EXPECT_THAT(text, HasSubstr("Title=Barres;DrillType=4;MM=112;\xC2\xABName=maj;Chord=022100;"));
    // The last byte is the second byte of the UTF-8 closing marker.
    EXPECT_EQ(text.back(), '\xBB');

    TDAXDrill read;
    read.LoadDefinition(text);
    EXPECT_TRUE(read.Defined);
    EXPECT_EQ(read.SourceText, text);
    EXPECT_EQ(read.Title, "Barres");
    EXPECT_EQ(read.DrillType, 4);
    EXPECT_EQ(read.Tempo, 112);
    ASSERT_EQ(read.ChordCount(), 2);
    // Writing the drill that was read gives the same text back.
    EXPECT_EQ(read.ToText(), text);

    read.Reset();
    EXPECT_EQ(read.ChordCount(), 0);
    EXPECT_EQ(read.Title, "");
    EXPECT_FALSE(read.Defined);
}

TEST_F(DrillTest, OlderSingleByteMarkersAreRead) {
    drill.FromText("Title=Old;DrillType=1;MM=80;\xAB" + std::string(kEMajor) + "\xBB\xAB" +
                   std::string(kEMinor) + "\xBB");
    ASSERT_EQ(drill.ChordCount(), 2);
    EXPECT_EQ(drill.Chord(1)->Name, "m");
    // Only two records were read, so index 2 is out of range and gives null.
    EXPECT_EQ(drill.Chord(2), nullptr);
}

TEST_F(DrillTest, TempoFallsBackToTheProfilesDefaultWithinRange) {
    struct Case {
        std::string_view text;
        int profileTempo;
        int tempo;
    };
    // MM wins when present. Otherwise profile tempos of 120 and 140 are taken, while 200 lies
    // outside 60..160 and 0 is unusable, and both of those give 90. An MM that is not a number
    // also falls back to the profile's tempo.
    const Case cases[] = {
        {"Title=a;MM=75;", 120, 75}, {"Title=a;", 120, 120},         {"Title=a;", 200, 90},
        {"Title=a;", 0, 90},         {"Title=a;MM=fast;", 140, 140},
    };
    for (const Case& c : cases) {
        drill.FromText(c.text, c.profileTempo);
        EXPECT_EQ(drill.Tempo, c.tempo) << c.text;
        // None of these texts has a DrillType, so each leaves kNone.
        EXPECT_EQ(drill.DrillType, drill_type::kNone);
    }
}

TEST_F(DrillTest, IdenticalChordIsAddedWithAPendingMessage) {
    drill.FromText(Drill(1, {kEMajor, kEMinor}));
    EXPECT_EQ(drill.PendingMessage, "");
    // The third chord repeats the first: it is added anyway and the message is set.
    drill.FromText(Drill(1, {kEMajor, kEMinor, kEMajor}));
    EXPECT_EQ(drill.ChordCount(), 3);
    EXPECT_EQ(drill.PendingMessage, "An identical chord is already selected.");
}

TEST_F(DrillTest, UnparsableChordsAreReadAsFarAsTheyGo) {
    // A record with too few frets, one with no fields, and one with an out-of-range Fret and
    // Offset.
    drill.FromText(Drill(1, {"Name=maj;Chord=02x1;Root=4", "garbage",
                             "Name=m;Chord=022000;Fret=-9;Offset=99999999999;"}));
    ASSERT_EQ(drill.ChordCount(), 3);
    // The short fret string is not taken, which leaves six dashes.
    EXPECT_EQ(drill.Chord(0)->FretString(), "------");
    EXPECT_EQ(drill.Chord(1)->Name, "");
    // Fret -9 and the oversized Offset both end at 0.
    EXPECT_EQ(drill.Chord(2)->Fret, 0);
    EXPECT_EQ(drill.Chord(2)->Offset, 0);
}

TEST_F(DrillTest, StartOptionsComeFromTheRunnersParameters) {
    drill.ReadStartOptions("Name=maj;MaxAtoms=10;FixedTime=2;");
    EXPECT_EQ(drill.MaxAtoms, 10);
    EXPECT_EQ(drill.FixedTime, 2);
    // Missing keys give 100000 and -1.
    drill.ReadStartOptions("Name=maj;");
    EXPECT_EQ(drill.MaxAtoms, 100000);
    EXPECT_EQ(drill.FixedTime, -1);
}

TEST_F(DrillTest, ChordLimitAndWhoCanStart) {
    // Twelve chords reach kChordLimit; AddChordText keeps adding, and only CanAddChord reports the
    // limit.
    for (int i = 0; i < 11; ++i) {
        drill.AddChordText(kEMajor);
    }
    EXPECT_TRUE(drill.CanAddChord());
    drill.AddChordText(kEMinor);
    EXPECT_FALSE(drill.CanAddChord());

    struct Case {
        int type;
        std::vector<std::string_view> chords;
        bool running;
        bool canStart;
    };
    // Each case resets the drill and checks that both CanStart overloads agree; the second
    // overload also builds, so a true case must produce questions. Type 13 is not a drill type.
    const Case cases[] = {
        {drill_type::kPerformance, {kEMajor}, false, true},
        {drill_type::kPerformance, {kEMajor}, true, false},
        {drill_type::kPerformance, {}, false, false},
        {drill_type::kSequence, {kEMajor}, false, true},  // single-chord ear training
        {drill_type::kPivot, {kEMajor}, false, true},
        {drill_type::kBasicQA, {kEMajor}, false, false},
        {drill_type::kPivot, {kEMajor, kAMajor}, false, true},
        {drill_type::kNone, {kEMajor}, false, false},
        // A progression without its questions given has nothing to play.
        {drill_type::kProgression, {kEMajor}, false, false},
        {13, {kEMajor}, false, false},
    };
    for (const Case& c : cases) {
        drill.Reset();
        drill.DrillType = c.type;
        for (std::string_view chord : c.chords) {
            drill.AddChordText(chord);
        }
        drill.Running = c.running;
        EXPECT_EQ(drill.CanStart(), c.canStart) << c.type;
        EXPECT_EQ(drill.CanStart(settings, random, clock), c.canStart) << c.type;
    }
}

TEST(DrillSettings, ComeFromTheProfile) {
    TDAXUser user;
    Set(user, setting::kMaxFret, 9);
    Set(user, setting::kVerticalChords, true);
    // Fretboard view 2 sets both the left-handed and the headstock-right flags, and notation 2 is
    // German.
    Set(user, setting::kFretboardView, 2);
    Set(user, setting::kNotation, 2);
    const DrillSettings settings = DrillSettingsFromProfile(user);
    EXPECT_EQ(settings.maxFret, 9);
    EXPECT_TRUE(settings.diagrams.vertical);
    EXPECT_TRUE(settings.diagrams.leftHanded);
    EXPECT_TRUE(settings.diagrams.headstockRight);
    EXPECT_EQ(settings.diagrams.notation, Notation::German);
}

// --- questions per type

TEST_F(DrillTest, AtomPartsNameTheChordWhereItIsPlayed) {
    // A single E-shape barre, which at position 5 sounds as A major.
    Build(drill_type::kFingerTraining, {kEMajor});
    // Finger training keeps the fretboard order: the walk starts at the lowest fret.
    const TDAXAtom& atom = *drill.Atom(0);
    EXPECT_EQ(atom.First.Position, 1);
    const TDAXAtom* atFive = nullptr;
    for (const TDAXAtom* a : Atoms()) {
        if (a->First.Position == 5) {
            atFive = a;
            break;
        }
    }
    ASSERT_NE(atFive, nullptr);
    EXPECT_EQ(atFive->First.Label, "Amaj");
    EXPECT_EQ(atFive->First.DisplayName, "Amaj");
    EXPECT_EQ(atFive->RootPitch, 9);
    EXPECT_EQ(atFive->First.Fingering, "134211");
    // Notes are MIDI numbers stored as bytes, lowest string first.
    EXPECT_EQ(atFive->First.Notes, std::string({45, 52, 57, 61, 64, 69}));
    EXPECT_EQ(atFive->First.ImageName, "CHORD?C6=022100;Name=Amaj;Fret=5;Family=0;Root=4");
    EXPECT_TRUE(atFive->Second.Empty());
    // The missing second part keeps its empty-shape defaults.
    EXPECT_EQ(atFive->Second.Fingering, "------");
}

TEST_F(DrillTest, SingleQuestionsStayWithinTheFretLimit) {
    struct Case {
        int maxFretSetting;
        int limit;
    };
    // The profile's limit: 0, 30 and 6 fall back to 12, while 9 and 15 are kept.
    for (const Case c : {Case{0, 12}, Case{9, 9}, Case{15, 15}, Case{30, 12}, Case{6, 12}}) {
        for (int type : {drill_type::kPerformance, drill_type::kReading,
                         drill_type::kPerformanceThenReading, drill_type::kFingerTraining}) {
            ASSERT_GE(Build(type, {kEMajor, kAMajor}, c.maxFretSetting), 32) << type;
            std::set<int> positions;
            for (const TDAXAtom* atom : Atoms()) {
                EXPECT_GE(atom->First.Position, 1);
                // The shapes are three frets wide, so column 0 may go up to two below the limit:
                // with a limit of 12, positions 1..10.
                EXPECT_LE(atom->First.Position + 2, c.limit) << c.maxFretSetting;
                positions.insert(atom->First.Position);
            }
            // Both chords at every usable position: frets 1 .. limit - 2.
            EXPECT_EQ(static_cast<int>(positions.size()), c.limit - 2);
            // Both chords are asked equally often at every position.
            const auto tally = Tally();
            const std::string first = drill.Chord(0)->ToText();
            const std::string second = drill.Chord(1)->ToText();
            for (int p : positions) {
                EXPECT_EQ(tally.at({first, p}), tally.at({second, p})) << p;
            }
        }
    }
}

TEST_F(DrillTest, FingerTrainingWalksUpTheNeckAndBack) {
    // A limit of 9 allows positions 1..7.
    Build(drill_type::kFingerTraining, {kEMajor}, 9);
    std::vector<int> positions;
    std::vector<bool> variants;
    for (const TDAXAtom* atom : Atoms()) {
        positions.push_back(atom->First.Position);
        variants.push_back(atom->Variant);
    }
    // Up 1..7 as the first pass, down 6..1 as the second (7 is not repeated), and again.
    const std::vector<int> cycle = {1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1};
    ASSERT_GE(positions.size(), 32u);
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        EXPECT_EQ(positions[i], cycle[i]) << i;
        // Variant marks the upward pass, which is the first seven questions.
        EXPECT_EQ(variants[i], i < 7) << i;
    }
    // The next cycle does not start on the position the last one ended with.
    EXPECT_EQ(positions[13], 2);
}

TEST_F(DrillTest, FamilyTrainingRunsOneWalkWithinEachChordsRange) {
    drill.DrillType = drill_type::kFamilyTraining;
    // Both chords are limited to frets 3..8: positions 3..6 going up and 5..3 coming down, seven
    // questions each, interleaved by chord.
    drill.AddChordText(kEMajor, 3, 8);
    drill.AddChordText(kEMinor, 3, 8);
    ASSERT_EQ(drill.BuildAtoms(settings, random, clock), 2 * (4 + 3));
    EXPECT_EQ(drill.Atom(0)->First.Position, 3);
    EXPECT_EQ(drill.Atom(1)->First.Position, 3);
    // Questions 6 and 7 are the fourth step of the walk (position 6); questions 8 and 9 are the
    // fifth, the first step down (position 5).
    EXPECT_EQ(drill.Atom(6)->First.Position, 6);
    EXPECT_EQ(drill.Atom(8)->First.Position, 5);
}

TEST_F(DrillTest, BasicTypesUseTheOpenShapesOnly) {
    // With open chords every question is at position 0, in the order the chords were given.
    ASSERT_GE(Build(drill_type::kBasicPerformance, {kOpenC, kOpenG, kOpenEm}), 32);
    for (const TDAXAtom* atom : Atoms()) {
        EXPECT_EQ(atom->First.Position, 0);
    }
    EXPECT_EQ(drill.Atom(0)->First.Label, "C");
    EXPECT_EQ(drill.Atom(1)->First.Label, "G");

    // Basic QA: every ordered pair of different chords, at the nut.
    ASSERT_EQ(Build(drill_type::kBasicQA, {kOpenC, kOpenG, kOpenEm}), 18);
    std::set<std::pair<std::string, std::string>> pairs;
    for (const TDAXAtom* atom : Atoms()) {
        EXPECT_EQ(atom->First.Position, 0);
        EXPECT_EQ(atom->Second.Position, 0);
        EXPECT_NE(atom->First.Label, atom->Second.Label);
        pairs.insert({atom->First.Label, atom->Second.Label});
    }
    EXPECT_EQ(pairs.size(), 6u);
}

TEST_F(DrillTest, PivotPairsTheFirstChordWithTheOthers) {
    // The first chord is the pivot, and every question pairs it with another chord.
    ASSERT_GE(Build(drill_type::kPivot, {kEMajor, kAMajor, kA7}), 16);
    const std::string pivot = drill.Chord(0)->ToText();
    for (const TDAXAtom* atom : Atoms()) {
        EXPECT_EQ(atom->First.ChordText, pivot);
        EXPECT_NE(atom->Second.ChordText, pivot);
        EXPECT_LE(atom->Second.Position + 2, 12);
        EXPECT_EQ(atom->Second.Fingering.size(), 6u);
    }
    // 10 pivot positions (1..10) times 10 + 10 positions of the others: one cycle suffices.
    EXPECT_EQ(drill.AtomCount(), 10 * 20);

    // A lone pivot is paired with itself at every other position.
    ASSERT_EQ(Build(drill_type::kPivot, {kEMajor}), 10 * 9);
    for (const TDAXAtom* atom : Atoms()) {
        EXPECT_NE(atom->First.Position, atom->Second.Position);
    }
}

TEST_F(DrillTest, SequencePairsEveryChordPositionWithEveryOther) {
    // Positions 0..10 within frets 0..12 for both chords: 22 parts, every ordered pair of two
    // different parts.
    ASSERT_EQ(Build(drill_type::kSequence, {kEMajor, kEMinor}), 22 * 21);
    for (const TDAXAtom* atom : Atoms()) {
        EXPECT_FALSE(SamePart(atom->First, atom->Second));
        EXPECT_GE(atom->First.Position, 0);
        EXPECT_LE(atom->First.Position, 10);
    }
    // The profile's limit moves the end of the range.
    ASSERT_EQ(Build(drill_type::kSequence, {kEMajor, kEMinor}, 8), 14 * 13);
}

TEST_F(DrillTest, LoopTypePlaysTheCurrentGroupInOrder) {
    // The play-along type takes its chords from the group passed in, not from the drill.
    TGroup group("AddG##");
    group.AddChordText(kOpenC);
    group.AddChordText("Name=m;Chord=022000;Finger=134111;Root=4;Fret=7;Offset=2;Sharp=1;");
    drill.DrillType = drill_type::kPlayAlong;
    EXPECT_TRUE(drill.CanStart());
    // Without a group there is nothing to build, so the building overload refuses while the plain
    // one allows.
    EXPECT_FALSE(drill.CanStart(settings, random, clock));
    ASSERT_TRUE(drill.CanStart(settings, random, clock, &group));
    ASSERT_EQ(drill.AtomCount(), 2);
    EXPECT_EQ(drill.Atom(0)->First.Position, 0);
    // The second record, with Fret 7 and Offset 2, is asked at position 9 and named with a sharp.
    EXPECT_EQ(drill.Atom(1)->First.Position, 9);
    EXPECT_EQ(drill.Atom(1)->First.Label, "C#m");
}

TEST_F(DrillTest, ChordsThatFitNowhereBuildNothing) {
    // A movable chord placed above the fret limit, asked at its own position only.
    const std::string high = "Name=maj;Chord=022100;Finger=134211;Root=4;Fret=14;";
    for (int type : {drill_type::kBasicPerformance, drill_type::kBasicReading}) {
        // Fret 14 lies above the default limit of 12, and building nothing also leaves the clock's
        // sequence empty.
        EXPECT_EQ(Build(type, {high}), 0);
        EXPECT_FALSE(drill.CanStart(settings, random, clock));
        EXPECT_EQ(StepCount(), 0);
    }
    // An open chord and a movable one never share a position.
    EXPECT_EQ(Build(drill_type::kPerformance, {kOpenC, kEMajor}), 0);
    // A pair type needs two different questions.
    EXPECT_EQ(Build(drill_type::kBasicQA, {kOpenC}), 0);
    EXPECT_EQ(Build(drill_type::kBasicQA, {kOpenC, kOpenC}), 0);
}

TEST_F(DrillTest, TrimKeepsTheFirstQuestions) {
    struct Case {
        int maxAtoms;
        int kept;
    };
    // Three chords at 10 positions up the neck and 9 down again: 57 questions.
    for (const Case c : {Case{0, 32}, Case{-5, 32}, Case{10, 10}, Case{100000, 57}}) {
        drill.MaxAtoms = c.maxAtoms;
        EXPECT_EQ(Build(drill_type::kFingerTraining, {kEMajor, kEMinor, kAMajor}), c.kept)
            << c.maxAtoms;
        // The questions kept are the first ones of the walk.
        EXPECT_EQ(drill.Atom(c.kept - 1)->First.Position,
                  (c.kept - 1) / 3 < 10 ? (c.kept - 1) / 3 + 1 : 19 - (c.kept - 1) / 3);
    }
}

// --- shuffle

TEST_F(DrillTest, NoEqualNeighboursAfterTheShuffle) {
    struct Case {
        int type;
        std::vector<std::string_view> chords;
        AtomEquality equality;
    };
    // Twenty seeds per case. The single types compare first parts only; the pair types and the
    // basic reading type compare both parts, as listed.
    const Case cases[] = {
        {drill_type::kPerformance, {kEMajor}, AtomEquality::kFirstPart},
        {drill_type::kReading, {kEMajor, kEMinor}, AtomEquality::kFirstPart},
        {drill_type::kPerformanceThenReading, {kEMajor, kAMajor, kA7}, AtomEquality::kFirstPart},
        {drill_type::kBasicReading, {kOpenC, kOpenG}, AtomEquality::kBothParts},
        {drill_type::kSequence, {kEMajor, kEMinor}, AtomEquality::kBothParts},
        {drill_type::kPivot, {kEMajor, kAMajor}, AtomEquality::kBothParts},
        {drill_type::kBasicQA, {kOpenC, kOpenG, kOpenEm}, AtomEquality::kBothParts},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SeededRandom seeded(seed);
            drill.Reset();
            drill.DrillType = c.type;
            for (std::string_view chord : c.chords) {
                drill.AddChordText(chord);
            }
            ASSERT_GT(drill.BuildAtoms(settings, seeded, clock), 2);
            for (int i = 1; i < drill.AtomCount(); ++i) {
                EXPECT_FALSE(EqualAtoms(*drill.Atom(i - 1), *drill.Atom(i), c.equality))
                    << "type " << c.type << " seed " << seed << " at " << i;
            }
        }
    }
}

TEST(AtomShuffle, RepairMovesEqualNeighboursApartWhereThereIsRoom) {
    auto atoms = [](std::string_view letters) {
        std::vector<TDAXAtom> list;
        for (char c : letters) {
            TDAXAtom atom;
            atom.First.ChordText = std::string(1, c);
            list.push_back(atom);
        }
        return list;
    };
    auto letters = [](const std::vector<TDAXAtom>& list) {
        std::string text;
        for (const TDAXAtom& atom : list) {
            text += atom.First.ChordText;
        }
        return text;
    };
    struct Case {
        std::string_view before;
        std::string_view after;
    };
    const Case cases[] = {
        {"AABC", "ABAC"},  // the later A moves to the first later place between B and C
        {"BCAA", "ABCA"},  // no room later: the first earlier place
        {"AAAB", "AABA"},  // room for one A only
        {"AAAA", "AAAA"},  // no room at all
        {"AAABBB", "BABABA"}, {"ABC", "ABC"},
    };
    for (const Case& c : cases) {
        std::vector<TDAXAtom> list = atoms(c.before);
        // The whole list is repaired as one range.
        RepairNeighbours(list, 0, static_cast<int>(list.size()) - 1, AtomEquality::kFirstPart);
        EXPECT_EQ(letters(list), c.after) << c.before;
    }

    // Ranges of fewer than three questions are left alone by the shuffle.
    std::vector<TDAXAtom> two = atoms("AA");
    SeededRandom random(3);
    ShuffleAtoms(two, 0, 1, 2, AtomEquality::kFirstPart, random);
    EXPECT_EQ(letters(two), "AA");

    // A shuffle keeps every question; a stuck random source does not hang it.
    class Stuck : public RandomSource {
      public:
        // Always returns 1, yet the shuffle must still end and keep every question.
        int Random(int) override { return 1; }
    } stuck;
    std::vector<TDAXAtom> list = atoms("ABCDEFGH");
    ShuffleAtoms(list, 0, 7, 0, AtomEquality::kFirstPart, stuck);
    std::string shuffled = letters(list);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, "ABCDEFGH");
}

// --- the beat clock's sequence

TEST_F(DrillTest, SequenceHoldsOneStepPerQuestionAndAClosingEntry) {
    const int atoms = Build(drill_type::kFingerTraining, {kEMajor, kEMinor});
    // There is one counted step per question; the closing step lies beyond the count.
    ASSERT_EQ(StepCount(), atoms);
    auto state = clock.Lock();
    for (int i = 0; i < atoms; ++i) {
        const Step& step = state->steps[static_cast<std::size_t>(i)];
        EXPECT_EQ(step.notes.View(), drill.Atom(i)->First.Notes);
        EXPECT_EQ(step.atom, i);
        EXPECT_EQ(step.kind, 1);
    }
    const Step& closing = state->steps[static_cast<std::size_t>(atoms)];
    // The closing step's notes are the first kMaxChordNotes bytes of the closing record's text.
    EXPECT_EQ(closing.notes.View(), TDAXDrill::kClosingStep.substr(0, kMaxChordNotes));
    EXPECT_EQ(closing.atom, 0);
    EXPECT_EQ(closing.kind, 0);
}

TEST_F(DrillTest, PairSequenceHoldsQuestionThenAnswerAndAtMost1996Steps) {
    ASSERT_EQ(Build(drill_type::kSequence, {kEMajor, kEMinor}), 462);
    EXPECT_EQ(StepCount(), 924);
    {
        auto state = clock.Lock();
        // Steps 6 and 7 both belong to question 3: its first chord, then its second.
        EXPECT_EQ(state->steps[6].atom, 3);
        EXPECT_EQ(state->steps[6].kind, 1);
        EXPECT_EQ(state->steps[7].atom, 3);
        EXPECT_EQ(state->steps[7].kind, 2);
        EXPECT_EQ(state->steps[7].notes.View(), drill.Atom(3)->Second.Notes);
    }

    // Eleven chords give far more than 2000 pairs; 1000 of them fill 998 pairs of steps.
    drill.MaxAtoms = 1000;
    ASSERT_EQ(Build(drill_type::kSequence,
                    {kEMajor, kEMinor, kAMajor, kA7, kOpenC, kOpenG, kOpenEm,
                     "Name=m7;Chord=020000;Root=4;", "Name=7;Chord=020100;Root=4;",
                     "Name=m7;Chord=-02010;Root=9;", "Name=6;Chord=-02222;Root=9;"}),
              1000);
    // The fill stops at kMaxSteps, giving 998 pairs in 1996 steps, although 1000 questions were
    // built.
    EXPECT_EQ(StepCount(), 1996);
    EXPECT_EQ(drill.QuestionCount(), 998);
    drill.MaxAtoms = 100000;
    // Eight chords build exactly 2000 questions, which are not trimmed, and still only 1996 steps
    // load.
    EXPECT_EQ(Build(drill_type::kSequence, {kEMajor, kEMinor, kAMajor, kA7, kOpenC, kOpenG, kOpenEm,
                                            "Name=m7;Chord=020000;Root=4;"}),
              2000);
    EXPECT_EQ(StepCount(), 1996);

    // Rebuilding starts from an empty sequence.
    Build(drill_type::kFingerTraining, {kEMajor});
    EXPECT_EQ(StepCount(), drill.AtomCount());
}

// --- the fretboard

TEST_F(DrillTest, FretboardShowsQuestionOrAnswerByCycleState) {
    ErrorLog log;
    ManualScheduler time;
    TVGuitar guitar(log, time);
    // A fretboard with frets 0..15 on which to look for marks.
    guitar.SetSize(1071, 181);
    guitar.SetFretMax(15);
    Build(drill_type::kSequence, {kEMajor, kAMajor});
    // A question on the E shape (string 6 played) answered by the A shape (string 6 silent, and
    // without a muted-string mark away from the nut).
    const std::string eShape = drill.Chord(0)->ToText();
    const std::string aShape = drill.Chord(1)->ToText();
    // Picks a question with the E shape first and the A shape second above the nut, so the sixth
    // string tells the two parts apart.
    for (int i = 0; i < drill.AtomCount(); ++i) {
        const TDAXAtom& candidate = *drill.Atom(i);
        if (candidate.First.ChordText == eShape && candidate.Second.ChordText == aShape &&
            candidate.Second.Position > 0) {
            drill.CurrentAtom = i;
            break;
        }
    }
    const TDAXAtom& atom = *drill.Atom(drill.CurrentAtom);
    auto sixthStringMarks = [&]() {
        int n = 0;
        for (int f = 0; f <= 15; ++f) {
            n += guitar.GetMarkz(6, f) != 0 ? 1 : 0;
        }
        return n;
    };
    auto shows = [&](const AtomPart& part) {
        const bool eShown = guitar.GetMarkz(6, part.Position) != 0 && sixthStringMarks() == 1;
        const bool aShown = guitar.GetMarkz(5, part.Position) != 0 && sixthStringMarks() == 0;
        return part.ChordText == eShape ? eShown : aShown;
    };
    auto empty = [&]() {
        for (int s = 1; s <= 6; ++s) {
            for (int f = 0; f <= 15; ++f) {
                if (guitar.GetMarkz(s, f) != 0) {
                    return false;
                }
            }
        }
        return true;
    };

    // With the cycle off, the first part is shown.
    drill.ShowAtomOnGuitar(guitar, clock, 1, false);
    EXPECT_TRUE(shows(atom.First));
    clock.Lock()->cycleEnabled = true;
    // States 0 to 8 in turn.
    for (int state = 0; state <= 8; ++state) {
        clock.Lock()->cycleState = static_cast<std::uint8_t>(state);
        drill.ShowAtomOnGuitar(guitar, clock, 1, false);
        if (state == 1 || state == 3 || state == 5 || state == 7) {
            EXPECT_TRUE(shows(atom.First)) << state;
        } else if (state == 6 || state == 8) {
            EXPECT_TRUE(shows(atom.Second)) << state;
        } else {
            EXPECT_TRUE(empty()) << state;
        }
    }
    // A question index out of range shows nothing.
    drill.CurrentAtom = 100000;
    drill.ShowAtomOnGuitar(guitar, clock, 1, false);
    EXPECT_TRUE(empty());
}

// --- question tables

TEST_F(DrillTest, QuestionTableOfTheLastBlockDropsRowsBeyondTheEnd) {
    drill.MaxAtoms = 10;
    Build(drill_type::kFingerTraining, {kEMajor}, 9);
    // Ten questions; question 9 lies in the block 8..15, of which one row is kept.
    const std::string cell = "<td width=90   align=center valign=top><font size=5><b>\r\n";
    const std::string blank = cell + "&nbsp;</b></font></td>\r\n";
    // The row is a blank side cell, questions 8 and 9 (9 highlighted), blanks for 10 and 11, which
    // do not exist, and a blank side cell because nothing follows.
    const std::string expected =
        "<table xborder=1 cellspacing=0 cellpadding=8>\r\n<tr align=center>\r\n" + blank + cell +
        "<img src=\"" + drill.Atom(8)->First.ImageName + "\" transp><br>\r\n" + "<nobr>" +
        drill.Atom(8)->First.Label + "</nobr></b></font></td>\r\n" +
        "<td width=90  bgcolor=yellow align=center valign=top><font size=5><b>\r\n<img src=\"" +
        drill.Atom(9)->First.ImageName + "\" transp><br>\r\n<nobr>" + drill.Atom(9)->First.Label +
        "</nobr></b></font></td>\r\n" + blank + blank + blank + "</tr>\r\n</table>\r\n";
    EXPECT_EQ(drill.QuestionTableHtml(9, question_table::kPerformance), expected);
}

TEST_F(DrillTest, QuestionTableBlocksPerMode) {
    drill.MaxAtoms = 40;
    // Forty questions from three chords.
    ASSERT_EQ(Build(drill_type::kReading, {kEMajor, kEMinor, kAMajor}), 40);
    auto rows = [](const std::string& html) {
        int n = 0;
        for (std::size_t at = html.find("<tr"); at != std::string::npos;
             at = html.find("<tr", at + 1)) {
            ++n;
        }
        return n;
    };
    struct Case {
        int mode;
        int index;
        int rows;
        int first;  // first question of the block
        bool pictures;
        bool more;  // "..." for the question after the block
    };
    // Performance blocks hold 8 questions (2 rows of 4) and reading blocks 16 (4 rows);
    // perform-then-read shows 0..7 with pictures, then blocks of 16 without pictures from question
    // 8 on.
    const Case cases[] = {
        {question_table::kPerformance, 3, 2, 0, true, true},
        {question_table::kPerformance, 37, 2, 32, true, false},
        {question_table::kReading, 17, 4, 16, false, true},
        // 32..47 would end eight beyond the last question: its last row is dropped.
        {question_table::kReading, 33, 3, 32, false, false},
        {question_table::kPerformThenRead, 7, 2, 0, true, true},
        {question_table::kPerformThenRead, 8, 4, 8, false, true},
        {question_table::kPerformThenRead, 24, 4, 24, false, false},
    };
    for (const Case& c : cases) {
        const std::string html = drill.QuestionTableHtml(c.index, c.mode);
        EXPECT_EQ(rows(html), c.rows) << c.mode << " " << c.index;
        EXPECT_EQ(html.find("<img") != std::string::npos, c.pictures) << c.mode << " " << c.index;
        EXPECT_EQ(html.find("...") != std::string::npos, c.more) << c.mode << " " << c.index;
        EXPECT_NE(html.find("bgcolor=yellow"), std::string::npos);
        // Newlines: 2 for the table, 14 per row (the row's own 2 plus 2 for each of its six
        // cells), and one more for each picture of an existing question; for example, performance
        // at 37 gives 2 + 28 + 8 = 38.
        EXPECT_EQ(std::count(html.begin(), html.end(), '\n'),
                  2 + c.rows * (2 + 6 * 2) + (c.pictures ? std::min(c.rows * 4, 40 - c.first) : 0))
            << c.mode << " " << c.index;
    }
}

// A wider viewer widens the four question columns (up to the widest), never the blocks: the
// same questions are shown, in the same rows.
TEST_F(DrillTest, QuestionColumnsWidenWithTheViewer) {
    drill.MaxAtoms = 40;
    ASSERT_EQ(Build(drill_type::kReading, {kEMajor, kEMinor, kAMajor}), 40);
    struct Case {
        int viewer;
        int column;
    };
    const std::string narrow = drill.QuestionTableHtml(17, question_table::kReading);
    // Viewer widths of 0 and 300 keep the narrowest column, and 1600 is capped at 240.
    for (const Case& c : {Case{0, 90}, Case{300, 90}, Case{700, 145}, Case{1000, 220},
                          Case{1600, question_table::kMaxColumnWidth}}) {
        SCOPED_TRACE(c.viewer);
        EXPECT_EQ(question_table::QuestionColumnWidth(c.viewer), c.column);
        const std::string html =
            drill.QuestionTableHtml(17, question_table::kReading, true, c.viewer);
        const std::string cell = "<td width=" + std::to_string(c.column) + " ";
        std::size_t cells = 0;
        for (std::size_t at = html.find(cell); at != std::string::npos;
             at = html.find(cell, at + 1)) {
            ++cells;
        }
        // At the narrowest width the table is exactly the default one.
        if (c.column == 90) {
            EXPECT_EQ(html, narrow);
        } else {
            EXPECT_EQ(cells, 16U);  // four rows of four questions
            // The table spans four question columns and two 40-pixel side columns: 4 * column +
            // 80.
            EXPECT_NE(html.find("<table xborder=1 cellspacing=0 cellpadding=8 width=" +
                                std::to_string(4 * c.column + 80) + ">"),
                      std::string::npos);
            // The same questions: only the widths differ.
            std::string same = html;
            for (std::size_t at = same.find(cell); at != std::string::npos;
                 at = same.find(cell, at + 1)) {
                same.replace(at, cell.size(), "<td width=90 ");
            }
            // Wide tables narrow the side cells to 40, where the default table makes them 90, so
            // that is undone too before comparing.
            for (std::size_t at = same.find("<td width=40 "); at != std::string::npos;
                 at = same.find("<td width=40 ", at + 1)) {
                same.replace(at, 13, "<td width=90 ");
            }
            // Last, the table's width attribute is removed.
            same.erase(same.find(" width=" + std::to_string(4 * c.column + 80)),
                       7 + std::to_string(4 * c.column + 80).size());
            EXPECT_EQ(same, narrow);
        }
    }
}

TEST_F(DrillTest, PairTableRevealsEachAnswerOnlyWhenItIsDue) {
    Build(drill_type::kSequence, {kEMajor, kAMajor});
    ASSERT_GE(drill.QuestionCount(), 8);
    // The mark a hidden answer shows.
    const std::string hidden = "<font size=7 color=gray>?</font>";
    auto cell = [](const AtomPart& first, const std::string& second) {
        return "bgcolor=yellow align=center valign=top><font size=5><b>\r\n<img src=\"" +
               first.ImageName + "\" transp><br>\r\n<nobr>" + first.Label + "</nobr><br>\r\n" +
               second + "</b>";
    };
    struct Case {
        int step;
        bool answerShown;
        int hiddenAnswers;  // in the block of pairs 0..7
    };
    // Step 10 asks pair 5, step 11 plays its answer chord; the answer is due only in the
    // cycle's answer states. Earlier pairs keep theirs.
    const Case cases[] = {{10, false, 3}, {11, false, 3}, {11, true, 2}, {0, false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + (c.answerShown ? " answer" : " question"));
        const std::string html =
            drill.QuestionTableHtml(c.step, question_table::kPerformance, c.answerShown);
        // Each pair takes two steps, so step / 2 is the current pair.
        const TDAXAtom& pair = *drill.Atom(c.step / 2);
        const std::string answer = c.answerShown ? "<img src=\"" + pair.Second.ImageName +
                                                       "\" transp><br>\r\n<nobr>" +
                                                       pair.Second.Label + "</nobr>"
                                                 : hidden;
        EXPECT_THAT(html, HasSubstr(cell(pair.First, answer)));
        std::ptrdiff_t count = 0;
        for (std::size_t at = html.find(hidden); at != std::string::npos;
             at = html.find(hidden, at + 1)) {
            ++count;
        }
        // Pairs 6 and 7 come after pair 5, and while the answer is not shown pair 5's is hidden
        // too, making 3; at step 0 all eight of pairs 0..7 are hidden.
        EXPECT_EQ(count, c.hiddenAnswers);
        // The pairs whose answer is not hidden show its picture.
        EXPECT_EQ(static_cast<std::ptrdiff_t>(std::count(html.begin(), html.end(), '\n')),
                  2 + 2 * (2 + 6 * 2) + 8 * 2 + (8 - count));
    }
}

}  // namespace
}  // namespace kelwise
