/*
 * Tests the bass-line generator only through its public getters. It checks the pools for an open A
 * chord, that a line is played in order and wraps, that a new step starts next to the last note,
 * that passing notes sit between rising neighbours, the empty chord, a random source that always
 * draws 0, and that equal seeds give equal lines. SeededRandom gives seeded draws. ScriptedRandom
 * answers each draw through a lambda that is given the draw's range n.
 */
#include "playback/bass_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "playback/playback_test_support.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using testing::ScriptedRandom;

// Appends the notes in the order given, so the chord keeps that order.
NoteString Chord(std::initializer_list<int> notes) {
    NoteString chord;
    for (int n : notes) {
        chord.Append(n);
    }
    return chord;
}

// Each char becomes its value as an unsigned char, so note bytes above 127 do not turn negative.
std::vector<int> Notes(std::string_view view) {
    std::vector<int> notes;
    for (char c : view) {
        notes.push_back(static_cast<unsigned char>(c));
    }
    return notes;
}

const NoteString kOpenA = Chord({45, 52, 57, 64, 69, 76});

TEST(BassLine, PoolsFoldTheChordIntoTheBassRange) {
    SeededRandom random(1);
    BassLineGenerator bass(random);
    bass.NextBassNote(0, kOpenA);
    // Each chord note is dropped by whole octaves to 28..39: 45→33, 52→28, 57→33, 64→28, 69→33,
    // 76→28. The same six notes follow, each 12 higher.
    EXPECT_THAT(Notes(bass.chordPool().View()),
                ElementsAre(33, 28, 33, 28, 33, 28, 45, 40, 45, 40, 45, 40));
    // The passing pool is static and the same for every chord.
    EXPECT_THAT(Notes(BassLineGenerator::PassingPool().View()),
                ElementsAre(28, 29, 31, 33, 35, 36, 38, 40, 41, 43, 45, 47, 48));
}

TEST(BassLine, SameStepPlaysTheLineInOrderAndWraps) {
    SeededRandom random(7);
    BassLineGenerator bass(random);
    const int first = bass.NextBassNote(3, kOpenA);
    const std::vector<int> line = Notes(bass.bassLine().View());
    // The line holds the 100 walk notes plus any passing notes, so it is never shorter than 100.
    ASSERT_GE(line.size(), 100u);
    EXPECT_EQ(first, line[0]);
    for (std::size_t i = 1; i < line.size(); ++i) {
        ASSERT_EQ(bass.NextBassNote(3, kOpenA), line[i]) << i;
    }
    // After the last note of the line, the same step starts again from its first note.
    EXPECT_EQ(bass.NextBassNote(3, kOpenA), line[0]);
}

TEST(BassLine, NewStepStartsNextToTheLastNote) {
    SeededRandom random(11);
    BassLineGenerator bass(random);
    // Nothing played yet: the walk starts next to 35 (B), on the nearest chord note, 33.
    EXPECT_EQ(bass.NextBassNote(0, kOpenA), 33);
    for (int i = 0; i < 37; ++i) {
        bass.NextBassNote(0, kOpenA);
    }
    const int last = bass.lastBassNote();
    const NoteString bFlat = Chord({46, 53, 58, 65, 70, 77});
    // A new step index makes a new line on the B-flat chord's pool. The loop below finds the
    // smallest nonzero distance from the last note to a pool note, because the walk starts next to
    // the last note and not on it.
    const int next = bass.NextBassNote(1, bFlat);
    int nearest = 1000;
    for (std::size_t i = 0; i < bass.chordPool().size(); ++i) {
        const int d = std::abs(bass.chordPool()[i] - last);
        if (d != 0) {
            nearest = std::min(nearest, d);
        }
    }
    EXPECT_EQ(std::abs(next - last), nearest);
}

TEST(BassLine, PassingNotesLieBetweenTheirNeighbours) {
    // The walk follows the seeded draws; every passing note is inserted.
    SeededRandom walk(5);
    ScriptedRandom random([&](int n) {
        if (n == 64)
            return 0;  // always a scale passing note where one fits
        if (n == 10)
            return 0;  // always a chromatic one
        return walk.Random(n);
    });
    BassLineGenerator bass(random);
    bass.NextBassNote(0, kOpenA);
    const std::vector<int> line = Notes(bass.bassLine().View());
    const BassLineGenerator::Pool& pool = bass.chordPool();
    int passing = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (pool.Contains(line[i])) {
            continue;
        }
        ++passing;
        ASSERT_GT(i, 0u);
        ASSERT_LT(i + 1, line.size());
        EXPECT_LT(line[i - 1], line[i]) << i;  // only rising pairs get passing notes
        EXPECT_LT(line[i], line[i + 1]) << i;
    }
    // With every passing draw forced to 0, the test expects well over ten inserted notes.
    EXPECT_GT(passing, 10);
    // The line must fit in the fixed Line, which holds 400 notes.
    EXPECT_LE(line.size(), BassLineGenerator::Line::kCapacity);
}

TEST(BassLine, EmptyChordWalksTheScaleWithoutScalePassingNotes) {
    ScriptedRandom random([](int n) { return n == 100 ? 60 : 0; });  // always one step up
    BassLineGenerator bass(random);
    bass.NextBassNote(0, NoteString{});
    // An empty chord falls back to the passing pool as its chord pool.
    EXPECT_EQ(bass.chordPool(), BassLineGenerator::PassingPool());
    // No draw of range 64 may appear, so no scale passing note is tried when the chord pool is the
    // scale.
    for (int n : random.Draws()) {
        EXPECT_NE(n, 64);
    }
}

TEST(BassLine, BrokenRandomSourceCannotHangThePlayback) {
    ScriptedRandom random([](int) { return 0; });  // always three steps down
    BassLineGenerator bass(random);
    const int note = bass.NextBassNote(0, Chord({40}));
    // The chord {40} folds to the pool {28, 40}, so the first note must be one of these two.
    EXPECT_TRUE(note == 28 || note == 40);
    // Exactly 100 notes means the walk ended and nothing was inserted, even though every draw is
    // 0.
    EXPECT_EQ(bass.bassLine().size(), 100u + 0u);
}

TEST(BassLine, SameSeedSameLine) {
    SeededRandom a(42);
    SeededRandom b(42);
    BassLineGenerator first(a);
    BassLineGenerator second(b);
    first.NextBassNote(0, kOpenA);
    second.NextBassNote(0, kOpenA);
    // The line depends only on the chord and the draws, so equal seeds give equal lines.
    EXPECT_EQ(first.bassLine(), second.bassLine());
}

}  // namespace
}  // namespace kelwise
