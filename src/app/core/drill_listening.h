#pragma once
// A drill that listens: while it runs, the listener hears the learner, each strum is placed on
// the playback's clock (the input's own start on the monotonic clock, less the calibrated
// round trip) and matched to the step it answers. The runner shows the verdicts as they come
// and the score on the rating page.
//
// The listener's thread only reports; matching happens here, on the UI thread, when the
// listener wakes the window: nothing of it touches the playback thread. An input that falls
// silent or goes away leaves its steps "not heard" and the drill plays on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listening/drill_score.h"
#include "listening/drill_steps.h"
#include "listening/listener.h"
#include "listening/step_matcher.h"

namespace kelwise {

class TDataItem;

// The profile's input device when listening is not turned off, and the system offers one.
bool InputPresent(Listener& listener, const TDataItem& profile);

// The calibrated round trip of `device` in milliseconds; none when never calibrated.
std::optional<int> StoredInputOffset(const TDataItem& profile, const std::string& device);
void StoreInputOffset(TDataItem& profile, const std::string& device, int offsetMs);
// The round trip of the input the profile chose (`chosen`; empty for the default input) and
// the listener opened (`opened`; empty when not known): stored under the name of the device
// opened, so that the default input keeps one value per device it stands for; else under the
// choice, as earlier versions stored it.
std::optional<int> InputOffsetFor(const TDataItem& profile, const std::string& chosen,
                                  const std::string& opened);
void StoreInputOffsetFor(TDataItem& profile, const std::string& chosen, const std::string& opened,
                         int offsetMs);

class DrillListening {
  public:
    explicit DrillListening(Listener& listener) : listener_(listener) {}
    DrillListening(const DrillListening&) = delete;
    DrillListening& operator=(const DrillListening&) = delete;

    // The run is launched: the device opens during the lead-in. Nothing is matched yet.
    void Open(const std::string& device);
    // The clock is loaded and plays from `runStartNs` on (the playback's NowNs at its start):
    // the steps to listen for, with the input's round trip.
    void Begin(DrillTimeline timeline, std::int64_t runStartNs, double offsetSeconds);
    // The tempo changed at `changeNs` while the run plays: the steps as planned again from the
    // change on. The verdicts of the steps settled by then stay; the strums heard since are
    // matched anew, so the steps after it are judged at their new times.
    void Replan(DrillTimeline timeline, std::int64_t changeNs);
    // The listener stops; the verdicts stay for the rating page.
    void Close();
    // The verdicts of the last run are dropped.
    void Forget() {
        matcher_.reset();
        heard_.clear();
    }
    bool Open() const { return open_; }
    bool Matching() const { return matcher_.has_value(); }

    // Matches the strums heard since the last call; the steps whose verdict changed.
    std::vector<int> TakeStrums();
    // Steps whose window has closed by `nowNs`: the number of leading steps settled.
    int SettledBy(std::int64_t nowNs) const;

    // The steps and their verdicts; empty before Begin.
    const std::vector<ExpectedStep>& Steps() const;
    const std::vector<StepVerdict>& Verdicts() const;
    // The step that plays the clock's `stepIndex` nearest `nowNs` (a sequence may come round
    // again), -1 when none.
    int StepAt(int stepIndex, std::int64_t nowNs) const;
    // The score of the steps so far (the whole run once it ended), or of steps [from, to).
    DrillScore Score() const;
    DrillScore ScoreOf(int from, int to) const;
    // Seconds from the first count-in click at `ns` on the playback's clock.
    double SecondsAt(std::int64_t ns) const;
    std::int64_t FirstClickNs() const { return firstClickNs_; }

  private:
    void ChooseBy(const std::vector<ExpectedStep>& steps, double offsetSeconds);

    Listener& listener_;
    bool open_ = false;
    std::optional<StepMatcher> matcher_;
    // The strum analyser's chooser of the chord each strum is judged against.
    std::shared_ptr<const ExpectedChordChooser> chooser_;
    std::int64_t firstClickNs_ = 0;
    // What the chooser needs to be made again for new steps.
    int sampleRate_ = 0;
    double firstSampleSeconds_ = 0.0;
    // Every strum of the run, for a new plan.
    std::vector<HeardStrum> heard_;
};

}  // namespace kelwise
