#pragma once
// The Patterns tab's metre and tempo as the pattern manager sees them. AppCore owns one; the
// pattern test edits it, and the drill runner chooses the metre of a drill with it.

#include <functional>

#include "base/numbers.h"
#include "playback/pattern_manager.h"

namespace kelwise {

class PatternControls final : public PatternSelector, public TempoSlider {
  public:
    static constexpr int kMetreCount = 4;  // 4/4, 3/4, 2/4, 6/8

    int ItemIndex() const override { return metre; }
    void SetItemIndex(int index) override {
        metre = index;
        if (OnChange) {
            OnChange();
        }
    }
    int ItemCount() const override { return kMetreCount; }
    int Position() const override { return tempo; }

    // `position` as the metre (the first for one out of range), and its groove into the grid.
    void SelectMetre(int position, TPatternManager& manager) {
        SetItemIndex(InRangeOr(0, position, kMetreCount - 1, 0));
        manager.SelectorClick();
    }

    int metre = 0;
    int tempo = 100;
    std::function<void()> OnChange;
};

}  // namespace kelwise
