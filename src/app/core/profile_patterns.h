#pragma once
// What the pattern manager keeps of the user and of the Patterns tab before the tab shows it:
// the grooves of the current profile, and the groove being edited.

#include <functional>

#include "playback/groove_editor.h"
#include "playback/pattern_manager.h"

namespace kelwise {

class UserProfiles;

// The groove slots ("Ptn#" n) and the selected slot ("I#" 19) of whichever profile is current.
class ProfilePatternStore final : public PatternStore {
  public:
    explicit ProfilePatternStore(UserProfiles& profiles) : profiles_(profiles) {}
    std::string ReadSlot(int slot) override;
    void WriteSlot(int slot, const std::string& text) override;
    void SetSelectedSlot(int slot) override;

  private:
    UserProfiles& profiles_;
};

// The groove being edited, and its editor, through which every edit also reaches the beat
// clock. The Patterns tab's grid shows it, edits it and sets the repaint hook.
class GrooveGridModel final : public GrooveGrid {
  public:
    explicit GrooveGridModel(BeatClock& clock) : editor_(groove_, clock) {}
    GrooveModel& Groove() override { return groove_; }
    GrooveEditor& Editor() { return editor_; }
    void Repaint() override {
        if (OnRepaint) {
            OnRepaint();
        }
    }
    std::function<void()> OnRepaint;

  private:
    GrooveModel groove_;
    GrooveEditor editor_;
};

}  // namespace kelwise
