/*
 * Checks the chord verdict on synthetic strums. A fret string such as "x32010" gives the expected
 * chord. The notes really played are rendered into one second of samples, and a StrumAnalyser
 * given the expected chord must report exactly one strum, whose verdict is then checked. Two tests
 * skip the analyser and fill NoteLevels by hand to pin down a single decision. The cases cover
 * chords of two to six notes, one wrong string, a whole shape a fret off, a timbre whose overtones
 * outweigh the fundamental, and silence.
 */
#include "listening/chord_verdict.h"

#include <tuple>

#include <gtest/gtest.h>

#include "listening/strum_analyser.h"
#include "listening/test_signals.h"

namespace kelwise {
namespace {

constexpr int kRate = 44100;
// Open-string notes indexed by string as in ExpectedChord, index 0 unused; Shape adds the fret
// digit to these.
constexpr std::array<int, 7> kOpen = {0, 64, 59, 55, 50, 45, 40};

// Notes by string from a fret string such as "x32010" (string 6 first).
ExpectedChord Shape(std::string_view frets) {
    ExpectedChord chord;
    // Characters run from string 6 to string 1, so index i is string 6 - i; only single-digit
    // frets are read, and the view must hold at least six characters. For "x32010", string 6 stays
    // silent, string 5 is 45 + 3 = 48, string 4 is 52, string 3 is 55, string 2 is 60 and string 1
    // is 64.
    for (int i = 0; i < 6; ++i) {
        const int string = 6 - i;
        if (frets[static_cast<std::size_t>(i)] != 'x') {
            chord.note[static_cast<std::size_t>(string)] =
                kOpen[static_cast<std::size_t>(string)] +
                (frets[static_cast<std::size_t>(i)] - '0');
        }
    }
    return chord;
}

// Lists the sounding notes from string 6 to string 1 and skips silent strings, so "x32010" gives
// 48, 52, 55, 60, 64.
std::vector<int> NotesOf(const ExpectedChord& chord) {
    std::vector<int> notes;
    for (int s = 6; s >= 1; --s) {
        if (chord.note[static_cast<std::size_t>(s)] != kNoNote) {
            notes.push_back(chord.note[static_cast<std::size_t>(s)]);
        }
    }
    return notes;
}

// The verdict on one strum of `played` judged against `expected`.
ChordVerdict Judge(const ExpectedChord& expected, const std::vector<int>& played,
                   const signal::Timbre& timbre = {}) {
    // The strum begins at 0.2 s; the noise is added over the whole second, so no sample outside
    // the strum is exactly zero.
    std::vector<float> samples = signal::Silence(kRate, 1.0);
    signal::AddStrum(samples, kRate, played, 0.2, 25.0, 0.1f, timbre);
    signal::AddNoise(samples, 0.0005f);
    StrumAnalyser analyser(kRate);
    // SetExpected takes the chord's address; `expected` outlives the analyser here because both
    // end with Judge.
    analyser.SetExpected(&expected);
    std::vector<StrumEvent> events(4);
    const std::size_t n = analyser.Feed(samples, events);
    EXPECT_EQ(n, 1u);
    // When no strum is found, the default verdict (neither heard nor accepted) is returned instead
    // of events[0].
    return n > 0 ? events[0].verdict : ChordVerdict{};
}

TEST(ChordVerdict, ChordsOfTwoToSixNotesAreAccepted) {
    // Beyond the overall accept, every asked string must come out Heard and every other string
    // Silent. "xxx0x0" sounds only 55 and 64, and "8x788x" spans frets 7 and 8 with strings 5 and
    // 1 silent.
    for (std::string_view frets : {"xxx0x0" /* two */, "xx0232", "x32010", "320003", "022100",
                                   "x02220", "133211", "xx5555", "x35453", "8x788x"}) {
        SCOPED_TRACE(frets);
        const ExpectedChord chord = Shape(frets);
        const ChordVerdict verdict = Judge(chord, NotesOf(chord));
        EXPECT_TRUE(verdict.accepted) << DescribeVerdict(verdict);
        for (int s = 1; s <= 6; ++s) {
            const StringVerdict& string = verdict.strings[static_cast<std::size_t>(s)];
            EXPECT_EQ(string.state, chord.note[static_cast<std::size_t>(s)] == kNoNote
                                        ? StringState::Silent
                                        : StringState::Heard)
                << "string " << s;
        }
    }
}

TEST(ChordVerdict, FaultyChordsAreRejectedWithTheRightStringBlamed) {
    struct Case {
        std::string_view shape;
        std::string_view played;  // what the hand really did, same notation
        int blamed;               // string, or 0 for the whole shape
        int shift;
        StringState state;  // of the blamed string
    };
    // Each case plays one shape as another. "x32010" played as "x33010" puts 53 on string 4 where
    // 52 was asked, so string 4 is blamed as Missing. "x43121" raises every note a semitone, so
    // the whole shape is blamed (string 0) with shift +1. The state is checked only when a string
    // is blamed.
    const Case cases[] = {
        {"x32010", "x33010", 4, 0, StringState::Missing},   // a fret off
        {"x02210", "x02200", 2, 0, StringState::Missing},   // a fret off, low
        {"x35553", "x355x3", 2, 0, StringState::Missing},   // muted
        {"x32010", "x32x10", 3, 0, StringState::Missing},   // muted inner string
        {"xx0232", "x00232", 5, 0, StringState::Sounding},  // the open A struck
        {"x24442", "024442", 6, 0, StringState::Sounding},  // the open E struck
        {"x32010", "x43121", 0, 1, StringState::Missing},   // the whole shape a fret high
        {"133211", "022100", 0, -1, StringState::Missing},  // and a fret low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shape << " played as " << c.played);
        const ExpectedChord expected = Shape(c.shape);
        const ChordVerdict verdict = Judge(expected, NotesOf(Shape(c.played)));
        EXPECT_FALSE(verdict.accepted);
        EXPECT_EQ(verdict.shapeShift, c.shift) << DescribeVerdict(verdict);
        EXPECT_EQ(verdict.blamedString, c.blamed) << DescribeVerdict(verdict);
        if (c.blamed != 0) {
            EXPECT_EQ(verdict.strings[static_cast<std::size_t>(c.blamed)].state, c.state);
        }
    }
}

TEST(ChordVerdict, StringsWhoseOvertonesOutweighTheirFundamentalAreHeardAndMissed) {
    // Through a magnetic pickup the third harmonic is the strongest partial: the fit gives the
    // overtones of such strings to the other notes, their fundamentals still show.
    for (std::string_view frets : {"x32010", "022100", "133211", "x35553", "x24442"}) {
        SCOPED_TRACE(frets);
        const ExpectedChord chord = Shape(frets);
        const ChordVerdict verdict = Judge(chord, NotesOf(chord), signal::kPickupTimbre);
        EXPECT_TRUE(verdict.accepted) << DescribeVerdict(verdict);
    }
    struct Case {
        std::string_view shape, played;
        int blamed;
    };
    // The faults are muted strings 3 and 4 and, in "022100" played as "023100", 53 on string 4
    // instead of 52; each must still be blamed on its own string under this timbre.
    for (const Case& c :
         {Case{"x32010", "x32x10", 3}, Case{"x24442", "x2x442", 4}, Case{"022100", "023100", 4}}) {
        SCOPED_TRACE(::testing::Message() << c.shape << " played as " << c.played);
        const ChordVerdict verdict =
            Judge(Shape(c.shape), NotesOf(Shape(c.played)), signal::kPickupTimbre);
        EXPECT_FALSE(verdict.accepted);
        EXPECT_EQ(verdict.blamedString, c.blamed) << DescribeVerdict(verdict);
    }
}

TEST(ChordVerdict, AQuietlyStruckNeighbourStringIsFoundByItsOwnPeak) {
    const ExpectedChord expected = Shape("x02220");
    std::vector<float> samples = signal::Silence(kRate, 1.0);
    signal::AddStrum(samples, kRate, NotesOf(expected), 0.2, 25.0);
    // The low E at 40 is added quietly on top of the A major strum, with no noise. String 6,
    // silent in "x02220", must be found Sounding by its own peak and blamed.
    signal::AddPluck(samples, kRate, MidiToFrequency(40), 0.2, 0.03f);  // the low E, brushed
    StrumAnalyser analyser(kRate);
    analyser.SetExpected(&expected);
    std::vector<StrumEvent> events(4);
    ASSERT_EQ(analyser.Feed(samples, events), 1u);
    const ChordVerdict& verdict = events[0].verdict;
    EXPECT_FALSE(verdict.accepted);
    EXPECT_EQ(verdict.blamedString, 6) << DescribeVerdict(verdict);
    EXPECT_EQ(verdict.strings[6].state, StringState::Sounding);
}

TEST(ChordVerdict, ALowPeakWithoutItsOctaveIsNoStruckString) {
    // What the built-in steel guitar's A minor showed: a peak at F2, below the open A, without
    // a peak at F3: the body's resonance, not the low E string struck a fret high. With its
    // octave it is that string.
    const ExpectedChord expected = Shape("x02210");
    // Levels are set by hand. The five notes of "x02210" (45, 52, 57, 60, 64) sound, and loudest
    // and rms are nonzero, so the strum is loud enough to judge.
    NoteLevels levels;
    levels.loudest = 1.0f;
    levels.rms = 0.05f;
    const auto sound = [&](int note, float level, float peak, float prominence) {
        const auto at = static_cast<std::size_t>(note);
        levels.level[at] = level;
        levels.peak[at] = levels.ownPeak[at] = peak;
        levels.prominence[at] = prominence;
    };
    for (const auto& [note, level, peak, prominence] : {std::tuple{45, 1.0f, 0.7f, 1.5f},
                                                        {52, 1.0f, 1.0f, 4.1f},
                                                        {57, 0.4f, 0.95f, 34.0f},
                                                        {60, 0.66f, 0.66f, 30.0f},
                                                        {64, 0.35f, 0.38f, 37.0f}}) {
        sound(note, level, peak, prominence);
    }
    // Note 41, a fret above string 6's open 40, gets a peak but no fitted level, so only its peak
    // can make it count; 53 is its octave.
    sound(41, 0.0f, 0.16f, 1.4f);
    // Each pass overwrites note 53 in the same NoteLevels. An octave peak of 0.036 leaves the
    // chord accepted, while 0.2 makes 41 a struck string 6 that is blamed.
    for (const auto& [octavePeak, accepted] : {std::pair{0.036f, true}, {0.2f, false}}) {
        SCOPED_TRACE(octavePeak);
        sound(53, 0.0f, octavePeak, 1.5f);
        const ChordVerdict verdict = JudgeChord(levels, expected);
        EXPECT_EQ(verdict.accepted, accepted) << DescribeVerdict(verdict);
        EXPECT_EQ(verdict.blamedString, accepted ? 0 : 6) << DescribeVerdict(verdict);
    }
}

TEST(ChordVerdict, AFretOffNamesTheNoteHeardInstead) {
    // String 3 was asked for 55 but played 56 (fret 1 instead of open), so it is Missing and names
    // 56 as the note heard in its place.
    const ChordVerdict verdict = Judge(Shape("x32010"), NotesOf(Shape("x32110")));
    const StringVerdict& third = verdict.strings[3];
    EXPECT_EQ(third.state, StringState::Missing);
    EXPECT_EQ(third.heardNote, 56);
    EXPECT_EQ(DescribeVerdict(verdict), "string 3 a fret high");
}

TEST(ChordVerdict, SilenceIsNotJudged) {
    // A default NoteLevels must count as too quiet: no verdict, no blame.
    NoteLevels quiet;
    const ChordVerdict verdict = JudgeChord(quiet, Shape("x32010"));
    EXPECT_FALSE(verdict.heardAnything);
    EXPECT_FALSE(verdict.accepted);
    EXPECT_EQ(verdict.blamedString, 0);
    EXPECT_EQ(DescribeVerdict(verdict), "nothing heard");
}

}  // namespace
}  // namespace kelwise
