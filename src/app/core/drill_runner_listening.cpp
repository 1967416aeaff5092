// The drill runner's listening: the listener opened with the run, the steps planned before the
// playback thread starts, strums matched as the listener reports them, and each verdict shown
// on the fretboard, the beat strip and the panel.

#include <algorithm>
#include <cmath>

#include "app/core/app_context.h"
#include "app/core/drill_listen.h"
#include "app/core/drill_runner.h"
#include "base/day_numbers.h"
#include "music/mark_descriptor.h"
#include "music/tuning.h"
#include "practice/practice_log.h"
#include "practice/user_settings.h"
#include "views/guitar.h"

namespace kelwise {

namespace {

// Within this of the beat a strum counts as on time on the strip.
constexpr double kOnTimeMs = 40.0;

// Rounds to the nearest millisecond, so anything under half a millisecond reads as on the beat:
// -12.4 gives "12 ms early", 0.4 gives "on the beat", and 7.6 gives "8 ms late".
std::string TimingText(double ms) {
    const long rounded = std::lround(ms);
    if (std::abs(rounded) < 1) {
        return "on the beat";
    }
    return std::to_string(std::abs(rounded)) + " ms " + (rounded < 0 ? "early" : "late");
}

// Strings are indexed 1 to 6 and scanned from 1 upwards, and only the first fault found is named.
// With string 3 missing and string 5 sounding, the text is "string 3 missing". The shape shift and
// the generic text come into play only when no string has either state.
std::string StringFault(const ChordVerdict& verdict) {
    for (int s = 1; s <= 6; ++s) {
        const StringState state = verdict.strings[static_cast<std::size_t>(s)].state;
        if (state == StringState::Missing) {
            return "string " + std::to_string(s) + " missing";
        }
        if (state == StringState::Sounding) {
            return "string " + std::to_string(s) + " should be silent";
        }
    }
    if (verdict.shapeShift != 0) {
        return "the shape sounds a fret off";
    }
    return "wrong notes";
}

}  // namespace

// The choice is kept in the panel and the profile. Mid-run, opening, planning and beginning must
// come in that order, because BeginListening needs the timeline that PlanListening leaves behind.
void DrillRunner::cbListenClick(bool on) {
    panel_.Listen = on;
    Set(context_.CurrentUser(), setting::kListen, on);
    if (context_.drill.Running) {
        // Switched on mid-run: the steps still to come are listened for.
        if (on) {
            OpenListening();
            PlanListening();
            BeginListening();
        } else {
            CloseListening();
        }
    }
    PanelChanged();
}

// The tick is in milliseconds, so every time built from it moves in whole-millisecond steps.
std::int64_t DrillRunner::NowNs() const {
    return context_.platform.clock.TickMs() * 1'000'000;
}

// The old follower is always dropped. A new one starts from the number of steps already settled,
// so steps that are already past are not judged again.
void DrillRunner::cbFollowTempoClick(bool on) {
    panel_.FollowTempo = on;
    Set(context_.CurrentUser(), setting::kFollowTempo, on);
    follower_.reset();
    if (on && context_.drill.Running && listening_.Matching() && planner_) {
        // From the next step on, the tempo is the player's; the steps played keep theirs.
        const int from = context_.beatClock.Lock()->stepIndex + 1;
        HoldFollowedTempo(context_.beatClock, from);
        planner_->HoldFollowedTempo(from);
        StartFollowing(listening_.SettledBy(NowNs()));
    }
    PanelChanged();
}

// The end tempo is the variable tempo's base when one is set (above 0), otherwise the panel's
// tempo. The play time is clamped to 0 through 86400 seconds, so 95,400 ms are logged as 95. A
// score is written only when the run had listened steps.
void DrillRunner::LogRun() {
    const TDAXDrill& drill = context_.drill;
    PracticeEntry entry;
    entry.when = DayNumberOf(context_.platform.clock.Now());
    entry.kind = DrillKind;
    entry.key = drillKey_;
    entry.tempoStart = runStartTempo_;
    entry.tempoEnd = baseTempo_ > 0 ? baseTempo_ : panel_.MM;
    const std::int64_t played = context_.platform.clock.TickMs() - runStartTick_;
    entry.seconds = static_cast<int>(std::clamp<std::int64_t>(played / 1000, 0, 86400));
    if (ProgressionRunning()) {
        entry.chords = progressionNames_;
    } else {
        for (int i = 0; i < drill.ChordCount(); ++i) {
            entry.chords += (i > 0 ? " " : "") + drill.Chord(i)->Name;
        }
    }
    if (!listening_.Steps().empty()) {
        entry.score = ToListenScore(listening_.Score());
    }
    AppendPracticeEntry(context_.CurrentUser(), std::move(entry));
}

// Returns true only when a calibration was started; its completion posts RepeatDrill so the drill
// starts again. It returns false for a rating-only launch, after an earlier calibration, while one
// is running, with listening off, or when no input is present.
bool DrillRunner::CalibrateFirst(bool ratingOnly) {
    if (ratingOnly || calibrated_ || calibration_.Running() || !panel_.Listen) {
        return false;
    }
    panel_.ListenShown = InputPresent(context_.listener, context_.CurrentUser());
    if (!panel_.ListenShown) {
        return false;
    }
    Recalibrate([this] { context_.commands.PostCommand(CommandCode::RepeatDrill, 0); });
    return true;
}

// Does nothing while a run is active. On completion, the runner is marked calibrated before done
// runs, so a drill started from done does not ask for calibration again.
void DrillRunner::Recalibrate(std::function<void()> done) {
    if (Running()) {
        return;
    }
    calibration_.Start([this, done = std::move(done)] {
        calibrated_ = true;
        if (done) {
            done();
        }
    });
}

// The device the run listens to: the profile's choice, the default input when empty.
void DrillRunner::OpenListening() {
    // Any earlier listening is closed and forgotten even when listening is not wanted, so an
    // unwanted run starts with nothing left from the last one.
    CloseListening();
    listening_.Forget();
    if (!ListeningWanted()) {
        return;
    }
    listening_.Open(Get(context_.CurrentUser(), setting::kInputDevice));
    settledShown_ = 0;
    panel_.Heard.clear();
    strip_.SetTimingMark(BeatStrip::kNoMark, 0);
}

// Everything planned for an earlier run is cleared first. When listening did not open, the flag
// stays false and BeginListening does nothing. The planner takes the drill, the clock, the panel
// tempo, the groove's beats per bar and the profile's tuning.
void DrillRunner::PlanListening() {
    timelinePlanned_ = false;
    planner_.reset();
    tempoShifts_.clear();
    follower_.reset();
    if (!listening_.Open()) {
        return;
    }
    if (panel_.FollowTempo) {
        // The tempo the player earns replaces a progression's planned rise.
        HoldFollowedTempo(context_.beatClock, context_.beatClock.Lock()->stepIndex + 1);
    }
    const TDAXUser& user = context_.CurrentUser();
    planner_.emplace(context_.drill, context_.beatClock, panel_.MM,
                     context_.grooveGrid.Groove().Beats(),
                     NormaliseTuning(Get(user, setting::kTuningNotes)));
    plannedTimeline_ = planner_->Plan();
    timelinePlanned_ = true;
}

// A run start of 0 means playback has not started, so there is nothing yet to align the timeline
// to. The profile's input offset for this device defaults to 0 ms and is passed in seconds: 35 ms
// becomes 0.035. The timeline is moved out and the flag cleared, so each plan is begun at most
// once.
void DrillRunner::BeginListening() {
    const std::int64_t runStart = context_.playback.RunStartNs();
    if (!timelinePlanned_ || listening_.Matching() || runStart == 0) {
        return;
    }
    const std::string device = Get(context_.CurrentUser(), setting::kInputDevice);
    const int offsetMs =
        InputOffsetFor(context_.CurrentUser(), device, context_.listener.Latest().device)
            .value_or(0);
    listening_.Begin(std::move(plannedTimeline_), runStart, offsetMs / 1000.0);
    timelinePlanned_ = false;
    if (panel_.FollowTempo) {
        StartFollowing(0);
    }
}

// Outside a progression, the rule gets an empty link. The step count is the number of steps the
// listener expects.
void DrillRunner::StartFollowing(int settled) {
    if (!planner_) {
        return;
    }
    follower_.emplace(
        FollowRuleOf(ProgressionRunning() ? progressionLink_ : std::string(), context_.drill,
                     planner_->StartTempo(), static_cast<int>(listening_.Steps().size())),
        settled);
}

// The shifts build up over the run until PlanListening clears them.
void DrillRunner::TempoSet(int tempo) {
    if (!listening_.Matching() || !planner_) {
        return;
    }
    // Planned from the clock as the run started, with every tempo set since at its moment: the
    // steps before stay where they were, those after move to the new tempo.
    const std::int64_t now = NowNs();
    tempoShifts_.push_back({listening_.SecondsAt(now), tempo});
    listening_.Replan(planner_->Plan(tempoShifts_), now);
}

// The follower is asked for one round after another until it has no tempo left. A tempo equal to
// the current one is skipped. mmTag_ is 1 only while this code changes the panel's tempo. Each new
// tempo reaches the panel, the drill, the variable-tempo base (when set), the beat clock and the
// listener's plan.
void DrillRunner::FollowPlayer(int settled) {
    if (!follower_ || !context_.drill.Running) {
        return;
    }
    while (const std::optional<int> next =
               follower_->NextRound(listening_.Verdicts(), settled, panel_.MM)) {
        if (*next == panel_.MM) {
            continue;
        }
        mmTag_ = 1;
        panel_.MM = *next;
        context_.drill.Tempo = *next;
        if (baseTempo_ > 0) {
            baseTempo_ = *next;  // variable tempo varies around the tempo earned
        }
        context_.beatClock.SetTempo(*next);
        TempoSet(*next);
        PanelChanged();
        mmTag_ = 0;
    }
}

// Clearing the flag stops a later BeginListening from starting a plan made for a closed listener.
void DrillRunner::CloseListening() {
    listening_.Close();
    timelinePlanned_ = false;
}

// Calibration sees every wake, even when no run is being matched.
void DrillRunner::ListenerWoke() {
    calibration_.ListenerWoke();
    if (!listening_.Matching()) {
        return;
    }
    ShowHeard(listening_.TakeStrums());
}

// Without a running drill, current stays -1, so verdicts update only the panel and the strip. Each
// step in the list overwrites the panel text, so the last one stays.
void DrillRunner::ShowHeard(const std::vector<int>& steps) {
    const std::vector<ExpectedStep>& all = listening_.Steps();
    const std::vector<StepVerdict>& verdicts = listening_.Verdicts();
    int current = -1;
    if (context_.drill.Running) {
        const int stepIndex = context_.beatClock.Lock()->stepIndex;
        current = listening_.StepAt(stepIndex, NowNs());
    }
    for (int step : steps) {
        const auto i = static_cast<std::size_t>(step);
        const StepVerdict& verdict = verdicts[i];
        panel_.HeardRight = verdict.accepted;
        panel_.Heard = all[i].name + ": " +
                       (verdict.accepted ? std::string("right") : StringFault(verdict.chord)) +
                       ", " + TimingText(verdict.timingMs);
        // The timing mark moves by the timing as a share of the beat, clamped to half a beat
        // either way. At 0.5 s a beat, 100 ms late gives 0.2 of a cell pitch to the right.
        const int offsetPx = static_cast<int>(
            std::lround(std::clamp(verdict.timingMs / (all[i].beatSeconds * 1000.0), -0.5, 0.5) *
                        BeatStrip::kCellPitch));
        strip_.SetTimingMark(std::abs(verdict.timingMs) <= kOnTimeMs ? BeatStrip::kOnTimeMark
                                                                     : BeatStrip::kOffTimeMark,
                             offsetPx);
        // Only the chord on screen takes the colours; a late verdict on an earlier step
        // would paint over the next question.
        if (step == current) {
            ShowVerdictOnGuitar(all[i], verdict);
        }
    }
    if (!steps.empty()) {
        PanelChanged();
        Repaint();
    }
}

// settledShown_ keeps this counting from showing a step twice. Steps settled without any strum are
// reported as not heard, and their timing mark is cleared.
void DrillRunner::ShowSettled() {
    if (!listening_.Matching()) {
        return;
    }
    const int settled = listening_.SettledBy(NowNs());
    const std::vector<StepVerdict>& verdicts = listening_.Verdicts();
    bool changed = false;
    for (; settledShown_ < settled; ++settledShown_) {
        const auto i = static_cast<std::size_t>(settledShown_);
        if (!verdicts[i].heard) {
            panel_.Heard = listening_.Steps()[i].name + ": not heard";
            panel_.HeardRight = false;
            strip_.SetTimingMark(BeatStrip::kNoMark, 0);
            changed = true;
        }
    }
    if (changed) {
        PanelChanged();
        Repaint();
    }
    // A round is judged once the strum of its last step has surely been reported.
    FollowPlayer(listening_.SettledBy(
        NowNs() - static_cast<std::int64_t>(StrumAnalyser::kReportedWithinSeconds * 1e9)));
}

// The fret is the expected note minus the string's open note. A mark already on the fret keeps its
// shape and label and takes only the colour: green when heard, red otherwise. An empty fret takes
// the plain chord-tone style.
void DrillRunner::ShowVerdictOnGuitar(const ExpectedStep& step, const StepVerdict& verdict) {
    const ChordVerdict& chord = verdict.chord;
    for (int s = 1; s <= 6; ++s) {
        const StringVerdict& string = chord.strings[static_cast<std::size_t>(s)];
        const int open = step.chord.openNote[static_cast<std::size_t>(s)];
        if (string.expected != kNoNote) {
            const int fret = string.expected - open;
            MarkDescriptor mark = MarkDescriptor::Unpack(guitar_.GetMarkz(s, fret));
            if (mark == MarkDescriptor{}) {
                mark = ChordToneStyle(false);
            }
            const bool heard = string.state == StringState::Heard;
            mark.fillColour = heard ? fill::kGreen : fill::kRed;
            mark.fontColour = 1;
            guitar_.SetMarkz(s, fret, mark.Pack());
        }
        // A note the string should not sound, where it was played: a red ring.
        const bool wrongNote =
            string.heardNote != kNoNote && string.heardNote != string.expected &&
            (string.state == StringState::Sounding || string.state == StringState::Missing);
        // heardFret is used only for a wrong note. It must fall on the neck, and the spot must
        // hold no mark, so the ring never covers an expected note's mark.
        const int heardFret = string.heardNote - open;
        if (wrongNote && heardFret >= 0 && heardFret <= TVGuitar::kHighestFret &&
            guitar_.GetMarkz(s, heardFret) == 0) {
            MarkDescriptor ring;
            ring.shape = static_cast<int>(MarkShape::Ellipse);
            ring.fillColour = fill::kNone;
            ring.outlineColour = outline::kRed;
            ring.outlineWidth = 1;
            ring.kind = label::kNone;
            guitar_.SetMarkz(s, heardFret, ring.Pack());
        }
    }
}

}  // namespace kelwise
