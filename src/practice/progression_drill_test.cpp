/*
 * Checks how a planned progression becomes a drill: the bar length chosen for each chord, the
 * order of the shapes, the step count, where tempos fall, and the refusal of a run too long for
 * the clock.
 */
#include "practice/progression_drill.h"

#include <gtest/gtest.h>

#include "chords/chord_archive.h"
#include "playback/beat_clock.h"
#include "playback/random_source.h"

namespace kelwise {
namespace {

// Each case gives beats per chord, groove beats and the expected bar, which is their common
// divisor. So 4 over 3 gives one-beat bars, four per chord, and 0 beats gives one bar of one beat.
TEST(ProgressionMetre, ChordChangesFallOnTheGroovesFirstBeat) {
    struct Case {
        int beatsPerChord;
        int grooveBeats;
        ProgressionMetre metre;
    };
    const Case cases[] = {
        {4, 4, {4, 1}}, {8, 4, {4, 2}}, {2, 4, {2, 1}}, {3, 3, {3, 1}},
        {6, 3, {3, 2}}, {4, 3, {1, 4}}, {0, 4, {1, 1}}, {16, 2, {2, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressionMetreOf(c.beatsPerChord, c.grooveBeats), c.metre)
            << c.beatsPerChord << " over " << c.grooveBeats;
    }
}

// Plans a progression at 4 beats per chord against the built-in archive, using the planner's
// default options.
struct Planned {
    Planned(std::string_view chords, std::string_view key) {
        archive.LoadBuiltIns();
        const Parsed<Progression> progression = ParseProgression(chords, key, 4);
        EXPECT_TRUE(progression.ok()) << progression.error().message;
        const Parsed<ShapePlanner> planner = ShapePlanner::Make(*progression, archive, {});
        EXPECT_TRUE(planner.ok()) << planner.error().message;
        plan = planner->Plan();
    }
    TDAXChords archive;
    ShapePlan plan;
};

TEST(ProgressionDrill, PlaysEveryChordForItsBarsRoundAfterRoundWithTheRoundsTempo) {
    const Planned p("I IV I V", "G");
    ASSERT_EQ(p.plan.chords.size(), 4U);
    TDAXDrill drill;
    std::string error;
    ASSERT_TRUE(LoadProgressionDrill(drill, p.plan, {80, 90}, {4, 2}, DiagramSettings{}, error))
        << error;
    EXPECT_EQ(drill.DrillType, drill_type::kProgression);
    // The rating page shows each shape once: I, IV and V.
    EXPECT_EQ(drill.ChordCount(), 3);

    BeatClock clock;
    SeededRandom random(1);
    ASSERT_TRUE(drill.CanStart(DrillSettings{}, random, clock));
    // Two rounds of four chords at two bars each gives 2 x 4 x 2 = 16 steps, one per bar.
    ASSERT_EQ(drill.QuestionCount(), 16);
    auto state = clock.Lock();
    ASSERT_EQ(state->stepCount, 16);
    for (int step = 0; step < 16; ++step) {
        // With two bars per chord, steps 0 and 1 play chord 0, steps 2 and 3 play chord 1, and
        // step 8 starts the second round.
        const int chord = (step / 2) % 4;
        const auto& planned = p.plan.chords[static_cast<std::size_t>(chord)];
        const TDAXAtom* atom = drill.Atom(state->steps[static_cast<std::size_t>(step)].atom);
        ASSERT_NE(atom, nullptr);
        EXPECT_EQ(atom->First.ChordText, planned.Shape().record) << step;
        EXPECT_EQ(state->steps[static_cast<std::size_t>(step)].notes.Str(), atom->First.Notes);
        // Only the first bar of each round carries a tempo; every other step holds 0.
        const int tempo = step == 0 ? 80 : step == 8 ? 90 : 0;
        EXPECT_EQ(state->steps[static_cast<std::size_t>(step)].tempo, tempo) << step;
    }
}

TEST(ProgressionDrill, ARunLongerThanTheClockHoldsIsRefused) {
    const Planned p("I IV V I", "C");
    TDAXDrill drill;
    std::string error;
    const std::vector<int> tempos(40, 60);  // 4 chords x 16 bars x 40 rounds
    EXPECT_FALSE(LoadProgressionDrill(drill, p.plan, tempos, {1, 16}, DiagramSettings{}, error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    // A refused load leaves the drill empty, with no drill type and no fixed steps.
    EXPECT_EQ(drill.DrillType, drill_type::kNone);
    EXPECT_EQ(drill.FixedStepCount(), 0);
}

}  // namespace
}  // namespace kelwise
