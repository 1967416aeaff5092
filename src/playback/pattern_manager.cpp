/*
 * Keeps the groove grid, the beat clock and the stored pattern slots in step. SelectPattern loads
 * a slot's groove text, or a default, into the grid, sets the clock's metre and sends the groove
 * programs. The event handlers save the grid back after each edit or tempo change and stamp
 * Playback::GrooveChangeTime. The selecting_ flag stays raised for the whole of a load, so change
 * events that the widgets fire while being filled are not taken for edits and saved back.
 */
#include "playback/pattern_manager.h"

#include "playback/beat_clock.h"
#include "playback/midi_devices.h"
#include "playback/playback.h"

namespace kelwise {

TPatternManager::TPatternManager(BeatClock& clock, Playback& playback, MidiOutput* midi,
                                 PatternStore& store, GrooveGrid& grid, const Clock& time)
    : clock_(clock), playback_(playback), midi_(midi), store_(store), grid_(grid), time_(time) {}

void TPatternManager::AttachPatternControls(PatternSelector* selector, TempoSlider* tempoSlider) {
    selector_ = selector;
    tempoSlider_ = tempoSlider;
}

int TPatternManager::SelectedItem() const {
    return selector_ ? selector_->ItemIndex() : -1;
}

std::string TPatternManager::SlotGrooveText(int slot) {
    return GrooveTextOrDefault(store_.ReadSlot(slot), slot);
}

// There are two fallbacks. A slot text shorter than kMinGrooveText gives way to that slot's
// default, and if that default is itself too short, slot 0's default is used.
std::string GrooveTextOrDefault(std::string text, int slot) {
    if (text.size() < TPatternManager::kMinGrooveText) {
        text = std::string(DefaultGrooveText(slot));
    }
    if (text.size() < TPatternManager::kMinGrooveText) {
        text = std::string(DefaultGrooveText(0));
    }
    return text;
}

void TPatternManager::SelectPattern(int index) {
    // Any index outside the selector's items falls back to slot 0, including the -1 of no
    // selection.
    const int items = selector_ ? selector_->ItemCount() : kPatternSlots;
    if (index < 0 || index >= items) {
        index = 0;
    }
    // This is raised before the selector and grid are touched, because SetItemIndex and Repaint
    // may fire SelectorClick or GridChange, and those must not save or reload a half-loaded slot.
    selecting_ = true;
    const Metre metre = SlotMetre(index);
    clock_.SetMetre(1, metre.beats, metre.beatDiv);

    GrooveModel& groove = grid_.Groove();
    if (selector_) {
        selector_->SetItemIndex(index);
    }
    LoadSlotGroove(groove, index, SlotGrooveText(index), clock_);

    // The chord, held-chord and bass rows each get a program change for the sound the loaded
    // groove chose for that row.
    if (midi_) {
        for (int row :
             {GrooveModel::kChordRow, GrooveModel::kHeldChordRow, GrooveModel::kBassRow}) {
            midi_->SendProgramChange(row, GrooveModel::ProgramOrNote(row, groove.SoundChoice(row)));
        }
    }
    grid_.Repaint();
    selecting_ = false;
}

void TPatternManager::SelectCurrentPattern() {
    SelectPattern(SelectedItem());
}

void TPatternManager::SaveCurrentPattern() {
    const int slot = SelectedItem();
    // Without a selector or a valid selection there is no slot to write.
    if (!selector_ || slot < 0 || slot >= selector_->ItemCount()) {
        return;
    }
    const Metre metre = SlotMetre(slot);
    clock_.SetMetre(1, metre.beats, metre.beatDiv);
    store_.WriteSlot(slot, WriteGrooveText(grid_.Groove()));
    store_.SetSelectedSlot(slot);
}

void TPatternManager::RestoreDefaultPattern() {
    const int slot = SelectedItem();
    if (slot >= 0 && slot < kPatternSlots) {
        store_.WriteSlot(slot, std::string(DefaultGrooveText(slot)));
    }
    // This is called even for an invalid slot, which SelectPattern turns into slot 0.
    SelectPattern(slot);
}

void TPatternManager::SelectorClick() {
    // The slot is stored before the selecting_ check, so a click fired by SelectPattern's own
    // SetItemIndex still records it.
    store_.SetSelectedSlot(SelectedItem());
    if (selecting_) {
        return;
    }
    SelectCurrentPattern();
    StartGroove(grid_.Groove(), clock_);
    playback_.GrooveChangeTime = time_.TickMs();
}

void TPatternManager::GridChange() {
    if (selecting_) {
        return;
    }
    SaveCurrentPattern();
    playback_.GrooveChangeTime = time_.TickMs();
}

void TPatternManager::PatternTempoChange() {
    if (tempoSlider_) {
        clock_.SetTempo(tempoSlider_->Position());
    }
    SaveCurrentPattern();
    playback_.GrooveChangeTime = time_.TickMs();
}

}  // namespace kelwise
