/*
 * Tests GrooveEditor against a real GrooveModel and BeatClock, checking after each edit that the
 * model and the clock's locked state agree. The cases are the click cycle of each row kind, the
 * 6/8 column mapping, cells outside the groove, sounds, volumes and pans, and refused sound
 * choices.
 */
#include "playback/groove_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "playback/beat_clock.h"

namespace kelwise {
namespace {

struct GrooveEditorTest : ::testing::Test {
    // Reads one slot of the clock's cell grid under its lock, indexed the way CycleCell writes it.
    std::uint8_t ClockCell(int row, int beat, int subBeat) {
        return clock.Lock()->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(
            beat * BeatClock::kGridSubSteps + subBeat)];
    }

    GrooveModel groove;
    BeatClock clock;
    GrooveEditor editor{groove, clock};
};

TEST_F(GrooveEditorTest, ClicksCycleEachKindOfRowAndThePlayingGrooveFollows) {
    // Each list is the sequence of values returned by successive clicks on the same cell, ending
    // back at 0.
    const struct {
        int row;
        std::vector<int> values;
    } cases[] = {
        {GrooveModel::kChordRow, {2, 4, 8, 0}},
        {GrooveModel::kHeldChordRow, {1, 8, 0}},
        {GrooveModel::kBassRow, {1, 0}},
        {GrooveModel::kFirstDrumRow + 2, {1, 0}},
    };
    for (const auto& c : cases) {
        for (int value : c.values) {
            EXPECT_EQ(editor.CycleCell(c.row, 5), value) << c.row;
            EXPECT_EQ(groove.Cell(c.row, 5), value) << c.row;
            EXPECT_EQ(ClockCell(c.row, 1, 1), value) << c.row;  // column 5 of 4/4
        }
    }
}

TEST_F(GrooveEditorTest, ColumnsOfThreeSubBeatsLandOnTheClocksFourSubBeatGrid) {
    // 6/8: two beats of three; column 4 is beat 1, sub-beat 1, the clock's cell 5.
    groove.SetBeatDiv(3);
    groove.SetBeats(2);
    EXPECT_EQ(editor.CycleCell(3, 4), kCellStrike);
    EXPECT_EQ(ClockCell(3, 1, 1), kCellStrike);
    EXPECT_EQ(ClockCell(3, 1, 0), 0);
    EXPECT_EQ(groove.CellAt(3, 1, 1), kCellStrike);
}

TEST_F(GrooveEditorTest, CellsOutsideTheGrooveChangeNothing) {
    groove.SetChannelCount(4);
    // With four rows in 4/4 (16 columns), row 4 and column 16 are each one past the end.
    for (const auto& [row, column] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 16}}) {
        EXPECT_EQ(editor.CycleCell(row, column), 0) << row << "," << column;
    }
    auto s = clock.Lock();
    // No clock cell anywhere may have changed.
    for (const auto& row : s->cells) {
        for (std::uint8_t cell : row) {
            EXPECT_EQ(cell, 0);
        }
    }
}

TEST_F(GrooveEditorTest, SoundsVolumesAndPansReachTheClockToBeSent) {
    EXPECT_TRUE(editor.SetSoundChoice(GrooveModel::kBassRow, 3));
    EXPECT_TRUE(editor.SetSoundChoice(4, 6));
    editor.SetVolume(4, 100);
    editor.SetPan(0, 20);
    EXPECT_EQ(groove.SoundChoice(GrooveModel::kBassRow), 3);
    EXPECT_EQ(groove.Volume(4), 100);
    EXPECT_EQ(groove.Pan(0), 20);
    auto s = clock.Lock();
    EXPECT_EQ(s->patch[2], 3);
    EXPECT_TRUE(s->patchDirty[2]);
    // The clock stores the drum note derived from the position, not the position itself.
    EXPECT_EQ(s->drumNote[4], 6 + 35);
    EXPECT_TRUE(s->drumNoteDirty[4]);
    EXPECT_EQ(s->volume[4], 100);
    EXPECT_EQ(s->pan[0], 20);
    // Patch, drum note and pan are flagged dirty to be sent; for the volume, only the stored value
    // is checked.
    EXPECT_TRUE(s->panDirty[0]);
}

TEST_F(GrooveEditorTest, ASoundTheRowDoesNotOfferChangesNeitherGrooveNorClock) {
    // The bass row offers eight sounds.
    EXPECT_FALSE(editor.SetSoundChoice(GrooveModel::kBassRow, 8));
    // Row 16 exists in no groove.
    EXPECT_FALSE(editor.SetSoundChoice(GrooveModel::kMaxRows, 0));
    EXPECT_EQ(groove.SoundChoice(GrooveModel::kBassRow), 0);
    // The refused choice leaves the bass row's patch flag in the clock unset.
    EXPECT_FALSE(clock.Lock()->patchDirty[2]);
}

}  // namespace
}  // namespace kelwise
