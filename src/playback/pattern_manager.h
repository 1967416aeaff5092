#pragma once
// The pattern manager keeps one groove per metre for the current user ("4/4", "3/4", "2/4",
// "6/8", slots 0-3), loads the selected one into the groove grid and the beat clock, and saves
// the grid back to its slot after every edit. The user data, the metre selector, the tempo
// slider and the grid are reached through the small interfaces below, which the application
// wires to the profile and the widgets. UI thread only.

#include <string>

#include "base/platform.h"
#include "playback/groove.h"

namespace kelwise {

class BeatClock;
class MidiOutput;
class Playback;

// The user's stored pattern slots ("Ptn#" n) and the selected slot ("I#" 19).
class PatternStore {
  public:
    virtual ~PatternStore() = default;
    virtual std::string ReadSlot(int slot) = 0;
    virtual void WriteSlot(int slot, const std::string& text) = 0;
    virtual void SetSelectedSlot(int slot) = 0;
};

// The metre radio group.
class PatternSelector {
  public:
    virtual ~PatternSelector() = default;
    virtual int ItemIndex() const = 0;  // -1 when none is selected
    virtual void SetItemIndex(int index) = 0;
    virtual int ItemCount() const = 0;
};

class TempoSlider {
  public:
    virtual ~TempoSlider() = default;
    virtual int Position() const = 0;
};

// The groove grid control, which holds the groove being edited.
class GrooveGrid {
  public:
    virtual ~GrooveGrid() = default;
    virtual GrooveModel& Groove() = 0;
    virtual void Repaint() = 0;
};

class TPatternManager {
  public:
    // A stored groove shorter than this is damaged or missing and gives way to the default.
    static constexpr std::size_t kMinGrooveText = 265;

    TPatternManager(BeatClock& clock, Playback& playback, MidiOutput* midi, PatternStore& store,
                    GrooveGrid& grid, const Clock& time);

    void AttachPatternControls(PatternSelector* selector, TempoSlider* tempoSlider);

    void SelectPattern(int index);
    void SelectCurrentPattern();
    void SaveCurrentPattern();
    // Puts the built-in groove of the selected slot back into the slot and loads it (the window
    // asks the user first).
    void RestoreDefaultPattern();

    // Event handlers the application hooks up.
    void SelectorClick();
    void GridChange();
    void PatternTempoChange();

    // The slot's stored groove, or its default (GrooveTextOrDefault).
    std::string SlotGrooveText(int slot);
    bool Selecting() const { return selecting_; }

  private:
    int SelectedItem() const;

    BeatClock& clock_;
    Playback& playback_;
    MidiOutput* midi_;
    PatternStore& store_;
    GrooveGrid& grid_;
    const Clock& time_;
    PatternSelector* selector_ = nullptr;
    TempoSlider* tempoSlider_ = nullptr;
    bool selecting_ = false;
};

// A slot's stored groove text, or its default when that is shorter than kMinGrooveText, or slot
// 0's default when that is too.
std::string GrooveTextOrDefault(std::string text, int slot);

}  // namespace kelwise
