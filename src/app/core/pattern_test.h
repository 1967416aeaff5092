#pragma once
// The Patterns tab's test: the groove of the chosen metre plays on the beat clock's test sequence
// at the tab's tempo, without a count-in and without an end, until "Stop", a drill, a change of
// tab, or five minutes without a start or a change of tempo or groove. It borrows the drill
// runner's playback run, so a test does not start while a drill runs and a drill stops a test.
// The tab's metre and tempo are the PatternControls that AppCore owns. UI thread only.

#include <cstdint>
#include <functional>

namespace kelwise {

class AppContext;
class DrillRunner;
class MainView;
class PatternControls;

class PatternTest {
  public:
    // A test stops after 5 minutes without a change, counted on the monotonic tick so that a
    // change of the wall clock neither ends nor prolongs it.
    static constexpr std::int64_t kPatternTestLimitMs = 5 * 60 * 1000;

    PatternTest(AppContext& context, MainView& view, DrillRunner& runner,
                PatternControls& controls);
    PatternTest(const PatternTest&) = delete;
    PatternTest& operator=(const PatternTest&) = delete;

    // Start-up: the controls join the pattern manager.
    void Startup();

    // Control events of the Patterns tab.
    void DoStart();
    void DoStop();
    void slPtnMMSlideChange(int position);
    void rgPatternsClick(int position);
    // Asks first; on yes the metre's default groove comes back.
    void DoRestoreDefaultPatterns();

    // The housekeeping tick: the time limit.
    void Housekeeping();

    PatternControls& Patterns() { return controls_; }
    // The tab's metre or tempo changed.
    std::function<void(const PatternControls&)> OnPatternsChanged;

  private:
    void PatternsChanged();

    AppContext& context_;
    MainView& view_;
    DrillRunner& runner_;
    PatternControls& controls_;
    std::int64_t startTime_ = 0;  // Clock::TickMs at the start
};

}  // namespace kelwise
