/*
 * Tests TPatternManager against fakes: a map-backed store, a four-item selector, a slider, and a
 * grid whose repaint calls GridChange as a real control would. Because of that grid, each test
 * also checks that loading a slot is not saved back as an edit. A driver hands out one
 * RecordingOutput, so the program changes sent on selection can be read back. The fixture opens
 * that output, attaches the controls and links the grid to the manager before every test.
 */
#include "playback/pattern_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "playback/beat_clock.h"
#include "playback/midi_devices.h"
#include "playback/midi_message.h"
#include "playback/playback.h"
#include "playback/playback_test_support.h"
#include "playback/recording_output.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

using testing::ZeroTime;

using ::testing::ElementsAre;

class FakeStore final : public PatternStore {
  public:
    // operator[] inserts an empty entry for a slot that was never written, so reading a slot
    // leaves it in the map as an empty string.
    std::string ReadSlot(int slot) override { return slots[slot]; }
    void WriteSlot(int slot, const std::string& text) override { slots[slot] = text; }
    void SetSelectedSlot(int slot) override { selected = slot; }
    std::map<int, std::string> slots;
    int selected = -1;
};

class FakeSelector final : public PatternSelector {
  public:
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
    int ItemCount() const override { return 4; }
    // It stays at -1 until a test or SelectPattern sets it, so no slot is selected at the start.
    int index = -1;
};

class FakeSlider final : public TempoSlider {
  public:
    int Position() const override { return position; }
    int position = 91;
};

// A grid whose repaint reports an edit, as a control that fires its change event while it is
// being loaded would.
class FakeGrid final : public GrooveGrid {
  public:
    GrooveModel& Groove() override { return groove; }
    void Repaint() override {
        ++repaints;
        if (manager) {
            manager->GridChange();
        }
    }
    GrooveModel groove;
    int repaints = 0;
    TPatternManager* manager = nullptr;
};

class OneOutputDriver final : public MidiDriver {
  public:
    std::vector<MidiOutputInfo> ListOutputs() override { return {}; }
    // The sink it hands out is kept so tests can read what the MIDI output sent.
    std::unique_ptr<MidiSink> Open(int, int&, std::string&) override {
        auto sink = std::make_unique<RecordingOutput>(time);
        output = sink.get();
        return sink;
    }
    ZeroTime time;
    RecordingOutput* output = nullptr;
};

class PatternManagerTest : public ::testing::Test {
  protected:
    PatternManagerTest() {
        midi.OpenMidiOut(0);
        manager.AttachPatternControls(&selector, &slider);
        grid.manager = &manager;
    }

    // This is the slot's default groove with a new name and a track-0 volume of 11, so a loaded or
    // saved copy can be told apart from the default.
    std::string EditedSlotText(int slot) {
        GrooveModel groove;
        ReadGrooveText(groove, DefaultGrooveText(slot));
        groove.GrooveName = "mine";
        groove.SetVolumeOf(0, 11);
        return WriteGrooveText(groove);
    }

    BeatClock clock;
    SeededRandom random{1};
    Playback playback{clock, nullptr, random};
    OneOutputDriver driver;
    TMidiDevices devices;
    ErrorLog log;
    MidiOutput midi{driver, devices, log};
    FakeStore store;
    FakeSelector selector;
    FakeSlider slider;
    FakeGrid grid;
    ManualScheduler time;
    TPatternManager manager{clock, playback, &midi, store, grid, time};
};

TEST_F(PatternManagerTest, SelectingLoadsTheStoredGrooveWithTheSlotsMetre) {
    store.slots[1] = EditedSlotText(1);
    manager.SelectPattern(1);
    EXPECT_EQ(selector.index, 1);
    EXPECT_EQ(grid.groove.GrooveName, "mine");
    EXPECT_EQ(grid.groove.Volume(0), 11);
    EXPECT_EQ(grid.groove.Beats(), 3);
    EXPECT_EQ(grid.groove.BeatDiv(), 4);
    {
        auto s = clock.Lock();
        EXPECT_EQ(s->beatsPerBar, 3);
        EXPECT_EQ(s->subStepsPerBeat, 4);
        EXPECT_EQ(s->barsPerStep, 1);
        EXPECT_EQ(s->volume[0], 11);
        EXPECT_EQ(s->trackCount, 9);
    }
    // There was exactly one repaint, and it ran GridChange in the middle of the load.
    EXPECT_EQ(grid.repaints, 1);
    // Loading is not an edit: nothing was saved back.
    EXPECT_EQ(store.selected, -1);
    EXPECT_EQ(store.slots[1], EditedSlotText(1));
    // The three groove programs were sent at once.
    std::vector<std::uint32_t> words;
    for (const TimedMessage& m : driver.output->Messages()) {
        words.push_back(m.word);
    }
    EXPECT_THAT(words, ElementsAre(ProgramChangeWord(0, 24), ProgramChangeWord(1, 24),
                                   ProgramChangeWord(2, 34)));
}

TEST_F(PatternManagerTest, ShortOrMissingSlotTextFallsBackToTheDefault) {
    const std::string stored = EditedSlotText(0);
    struct Case {
        int slot;
        std::string text;
        std::string expected;
    };
    // 264 is one character short of kMinGrooveText, so the default replaces it; 265 is kept
    // although truncated. An empty slot 2 takes slot 2's default, while an empty slot 5 takes slot
    // 0's, because slot 5's default is too short as well.
    const Case cases[] = {
        {0, stored.substr(0, 264), std::string(DefaultGrooveText(0))},
        {0, stored.substr(0, 265), stored.substr(0, 265)},
        {2, "", std::string(DefaultGrooveText(2))},
        {5, "", std::string(DefaultGrooveText(0))},
    };
    for (const Case& c : cases) {
        store.slots[c.slot] = c.text;
        EXPECT_EQ(manager.SlotGrooveText(c.slot), c.expected) << c.slot << " " << c.text.size();
    }
}

TEST_F(PatternManagerTest, SixEightKeepsCellsBeyondItsMetreStoredButUnplayed) {
    // Slot 3 gives two beats of three sub-beats. The cell (7, 3, 3) lies beyond that metre, so the
    // clock holds 0 for it while the groove and its written text keep the 1.
    manager.SelectPattern(3);
    EXPECT_EQ(grid.groove.Beats(), 2);
    EXPECT_EQ(grid.groove.BeatDiv(), 3);
    EXPECT_EQ(grid.groove.CellAt(7, 3, 3), 1);
    EXPECT_EQ(clock.Lock()->cells[7][3 * 4 + 3], 0);
    EXPECT_NE(WriteGrooveText(grid.groove).find("7.3.3=1"), std::string::npos);
}

TEST_F(PatternManagerTest, IndexOutsideTheSelectorSelectsTheFirstSlot) {
    // 4 equals ItemCount, one past the last item, and -2 is negative. Both become slot 0, whose
    // four beats per bar the clock then takes.
    manager.SelectPattern(4);
    EXPECT_EQ(selector.index, 0);
    manager.SelectPattern(-2);
    EXPECT_EQ(selector.index, 0);
    EXPECT_EQ(clock.Lock()->beatsPerBar, 4);
}

TEST_F(PatternManagerTest, EditIsSavedToTheSelectedSlotAtOnce) {
    manager.SelectPattern(2);
    // Advancing first makes the stamped GrooveChangeTime differ from its initial 0.
    time.Advance(5000);
    grid.groove.SetCellAt(5, 1, 1, 1);
    // This is called outside any load, so selecting_ is down and the edit is saved.
    manager.GridChange();
    EXPECT_EQ(store.selected, 2);
    EXPECT_NE(store.slots[2].find("5.1.1=1"), std::string::npos);
    EXPECT_EQ(playback.GrooveChangeTime, time.TickMs());
}

TEST_F(PatternManagerTest, SelectorClickStoresTheSlotAndLoadsIt) {
    selector.index = 1;
    time.Advance(1000);
    manager.SelectorClick();
    EXPECT_EQ(store.selected, 1);
    EXPECT_EQ(clock.Lock()->beatsPerBar, 3);
    EXPECT_EQ(playback.GrooveChangeTime, time.TickMs());
    EXPECT_EQ(store.slots.count(1), 1u);  // read, not written
    EXPECT_EQ(store.slots[1], "");
}

TEST_F(PatternManagerTest, TempoChangeSetsTheClockAndSaves) {
    manager.SelectPattern(0);
    slider.position = 132;
    manager.PatternTempoChange();
    EXPECT_EQ(clock.Lock()->tempo, 132);
    // The empty slot loaded slot 0's default and saving wrote that same text back, so the default
    // survives reading and writing unchanged.
    EXPECT_EQ(store.slots[0], DefaultGrooveText(0));
    EXPECT_EQ(store.selected, 0);
}

TEST_F(PatternManagerTest, RestoringTheDefaultReplacesTheSlotAndReloadsIt) {
    store.slots[1] = EditedSlotText(1);
    manager.SelectPattern(1);
    // The slot held the edited text; after the restore, both the store and the grid carry slot 1's
    // default again.
    manager.RestoreDefaultPattern();
    EXPECT_EQ(store.slots[1], DefaultGrooveText(1));
    EXPECT_EQ(grid.groove.Volume(0), 78);
    EXPECT_EQ(grid.groove.GrooveName, "");
}

TEST_F(PatternManagerTest, SaveWithoutASelectedItemDoesNothing) {
    // The selector's index is still -1, so SaveCurrentPattern returns before writing or selecting
    // anything.
    manager.SaveCurrentPattern();
    EXPECT_TRUE(store.slots.empty());
    EXPECT_EQ(store.selected, -1);
}

}  // namespace
}  // namespace kelwise
