/*
 * Runs the Patterns tab's open-ended groove test on the beat clock. The constructor routes the
 * controls' metre changes to OnPatternsChanged, and Startup hands the same controls to the pattern
 * manager as both metre selector and tempo slider. DoStart prepares the clock, MIDI output and
 * runner in a fixed order, then records the start tick. Housekeeping stops the test once the limit
 * passes after the later of that tick and the last groove change.
 */
#include "app/core/pattern_test.h"

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/drill_runner.h"
#include "app/core/pattern_controls.h"
#include "playback/groove.h"
#include "playback/tempo.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

constexpr std::string_view kPatternQuestion =
    "This will replace this pattern with the default. Continue?";

}  // namespace

PatternTest::PatternTest(AppContext& context, MainView& view, DrillRunner& runner,
                         PatternControls& controls)
    : context_(context), view_(view), runner_(runner), controls_(controls) {
    // Any SetItemIndex, including SelectMetre's, now notifies OnPatternsChanged through
    // PatternsChanged.
    controls_.OnChange = [this] { PatternsChanged(); };
}

void PatternTest::Startup() {
    context_.patterns.AttachPatternControls(&controls_, &controls_);
}

void PatternTest::PatternsChanged() {
    if (OnPatternsChanged) {
        OnPatternsChanged(controls_);
    }
}

void PatternTest::DoStart() {
    // A running drill, or a test already running, makes Start do nothing.
    if (runner_.Running()) {
        return;
    }
    BeatClock& clock = context_.beatClock;
    // The clock is made free-running without double time, loaded with the test sequence at the
    // tab's tempo, and reset before the groove starts. The current notes are loaded only after the
    // groove has started.
    clock.Lock()->freeRunning = true;
    clock.SetDoubleTime(false);
    clock.LoadTestSequence();
    clock.SetTempo(controls_.tempo);
    context_.patterns.PatternTempoChange();
    clock.Reset();
    StartGroove(context_.grooveGrid.Groove(), clock);
    clock.LoadCurrentNotes();
    const TDAXUser& user = context_.CurrentUser();
    // MIDI out is prepared with the current user's device and instrument before the runner's run
    // begins.
    context_.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                    Get(user, setting::kInstrument));
    runner_.BeginPatternRun();
    // The limit counts from here; a tempo change resets it as well.
    startTime_ = context_.platform.clock.TickMs();
}

void PatternTest::DoStop() {
    runner_.EndPatternRun();
}

void PatternTest::slPtnMMSlideChange(int position) {
    // Out-of-range slider positions are pinned to kTempoLow..kTempoHigh before the manager sees
    // the new tempo.
    controls_.tempo = std::clamp(position, kTempoLow, kTempoHigh);
    context_.patterns.PatternTempoChange();
    startTime_ = context_.platform.clock.TickMs();
    PatternsChanged();
}

void PatternTest::rgPatternsClick(int position) {
    controls_.SelectMetre(position, context_.patterns);
}

void PatternTest::DoRestoreDefaultPatterns() {
    if (context_.platform.dialogs.Confirm(kPatternQuestion)) {
        context_.patterns.RestoreDefaultPattern();
    }
}

void PatternTest::Housekeeping() {
    // The check applies only while the Patterns tab is showing and the clock is free-running, so a
    // drill using the runner is never stopped here.
    if (runner_.Running() && view_.ActiveTab() == kTabPatterns &&
        context_.beatClock.Lock()->freeRunning) {
        // Example: started at tick 0 with a groove change at 120000 ms, the test stops once more
        // than 420000 ms have passed on the tick clock.
        const std::int64_t changed = std::max(startTime_, context_.playback.GrooveChangeTime);
        if (context_.platform.clock.TickMs() - changed > kPatternTestLimitMs) {
            DoStop();
        }
    }
}

}  // namespace kelwise
