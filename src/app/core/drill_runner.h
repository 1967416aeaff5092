#pragma once
// The window's side of a drill: launching it from a link, the drill panel, the beat clock's
// notifications, the tempo tools, stopping and the rating page. It also owns the one playback
// run, which the Patterns tab's test (PatternTest) borrows. AppCore owns one runner and routes to
// it:
//   - the playback and drill commands of the command table (HandleCommand),
//   - the list drill link "CHORDDRILLX@" (LaunchDrill) and the rating link "EVAL:" (Evaluate),
//   - the drill link's "Show" switch (SetShowChoice), Esc and the rating keys (KeyDown),
//   - every 100 ms the housekeeping tick, the tab change and the close.
// The drill link "CHORDDRILL@" itself is the dispatcher's: it leaves the drill in
// ShellState::Pending and ShellState::LastDrillLink and posts LaunchPendingDrill.
//
// The runner keeps the drill panel's controls (DrillPanelState) as values; the window shows them
// through the view below and reports the user's changes through the control events. The pointer
// commands RefreshHover and RestorePointer are not used: the desktop does not let a program move
// the pointer everywhere.
//
// UI thread only. Beat clock fields are written under its lock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/beat_strip.h"
#include "app/core/continuations.h"
#include "app/core/drill_listening.h"
#include "app/core/input_calibration.h"
#include "app/core/main_view.h"
#include "base/command_codes.h"
#include "playback/random_source.h"
#include "practice/progression_drill.h"

namespace kelwise {

class AppContext;
class ArchiveTab;
class BusyCursor;
class HundredTab;
class LinkDispatcher;
class PatternControls;
class TVGuitar;
struct ShellState;

// The drill panel's controls.
struct DrillPanelState {
    int DrillTime = 0;  // cbDrillTime: "4/4", "3/4", "2/4", "6/8"
    bool VarTime = false;
    bool RotateTempo = false;
    bool DoubleTime = true;
    // A progression plays every chord for exactly its beats: while one runs, "Double time" is
    // shown off and cannot be changed; DoubleTime keeps the user's choice for other drills.
    bool DoubleTimeFixed = false;
    bool TuneLoop = false;
    bool Spread = false;
    bool DoubleQ = false;
    bool DoubleA = false;
    int Show = 0;  // rgFbdDisplay: 0 fingers, 1 notes, 2 degrees
    // Drills hear the guitar; offered only while an input device is there to listen to.
    bool Listen = false;
    bool ListenShown = false;
    // While listening, the tempo follows the player round by round; shown with "Listen".
    bool FollowTempo = false;
    int MM = 91;  // the tempo slider
    // The left column laid out for a running drill: Stop, the slider, the strip, "Show",
    // "Double time" and "All voicings"; "Loop" for the play-along, the doubles for question
    // and answer drills.
    bool Running = false;
    bool LoopShown = false;
    bool QAShown = false;
    bool StopEnabled = true;
    bool HolderRed = false;  // pnlMMHolder: variable tempo is on
    // The status line above the questions: the question asked and the time left while a drill
    // runs, the countdown in the rating page's last seconds, or what keeps the drill silent.
    std::string Status;
    // Why nothing sounds, and what to do about it; empty while the output is open.
    std::string SoundProblem;
    // While listening: what was heard for the last step that asked to play, and whether it
    // was right.
    std::string Heard;
    bool HeardRight = false;
    bool operator==(const DrillPanelState&) const = default;
};

// The window's drill panel.
class DrillPanelView {
  public:
    virtual ~DrillPanelView() = default;
    virtual void ShowPanelState(const DrillPanelState& state) = 0;
    // The strip's model changed: draw what changed.
    virtual void PaintBeats() = 0;
    // The strip is drawn from nothing (pbMMPaint).
    virtual void RepaintStrip() = 0;
    virtual void FocusRunDrill() = 0;
};

class DrillRunner {
  public:
    // Pause between the start request and the playback thread.
    static constexpr int kLeadInMs = 1400;
    // The rating page closes by itself after this long.
    static constexpr int kRatingTimeoutMs = 60000;

    DrillRunner(AppContext& context, MainView& view, TVGuitar& guitar, ShellState& state,
                BusyCursor& busy, HundredTab& hundred, ArchiveTab& archive, LinkDispatcher& links,
                PatternControls& patterns);
    ~DrillRunner();
    DrillRunner(const DrillRunner&) = delete;
    DrillRunner& operator=(const DrillRunner&) = delete;
    // The panel's options and the stored metre's groove from the current profile. The Setup
    // tab calls it at the end of every ApplyProfile: at the first show and after a change of
    // profile or of a setting.
    void ApplyProfile();
    void SetPanelView(DrillPanelView* view);

    void HandleCommand(CommandCode code, int argument);
    void LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm);
    // A progression link: its shapes planned and played as a drill, time round after time round
    // with the tempo rising; `pins` keep chords on the alternatives the user chose (none: those
    // of the last run of the same link). A link that does not read or plan shows its message on
    // the page the user is on and plays and stores nothing.
    void LaunchProgression(std::string_view link, bool ratingOnly,
                           const std::vector<int>& pins = {});
    // Where a progression's problem is shown; without it the core's error message shows it.
    std::function<void(const std::string& message)> OnProgressionProblem;
    void StartDrill(int origin);
    // The character after "EVAL:", empty for none: closes the rating page and records a digit.
    void Evaluate(std::string_view rating);
    void StopRun(int code);
    // StopRun(0) and a reset of the MIDI output.
    void StopAll();
    void ShowRatingPage();
    void CloseRatingPage(bool refresh);
    void LayoutPanels();
    // A drill or the pattern test is playing.
    bool Running() const { return RunActive; }
    bool RatingShown() const { return ratingShown_; }

    // The drill panel's "Show" choice (0 fingers, 1 notes, 2 degrees), "I#" 21 in the profile.
    void SetShowChoice(int choice);
    int ShowChoice() const { return panel_.Show; }

    // FormKeyDown: the window sees keys before its controls. True when the key was used.
    enum class Key { Escape, Digit1, Digit2, Digit3, Digit4, R, X, Other };
    bool KeyDown(Key key);

    // The housekeeping tick: the rating page's timeout, steps passed unheard.
    void Housekeeping();
    // The listener has news: strums heard during a listening drill.
    void ListenerWoke();
    const DrillListening& Listening() const { return listening_; }
    // The input's round trip measured (Setup's "Recalibrate", and before the first listening
    // drill of a session).
    InputCalibration& Calibration() { return calibration_; }
    void Recalibrate(std::function<void()> done = {});
    // The close query: the playback thread stops before the window goes.
    void Close();

    // Control events of the drill panel.
    void btnStopDrillClick() { StopRun(0); }
    void MMSlideChange(int position);
    void MMClick(int position);
    static std::string MMWriteKnob(int position) { return "MM = " + std::to_string(position); }
    void cbDrillTimeChange(int position);
    void cbVarTimeClick(bool varTime, bool rotateTempo);
    void cbDoubleTimeClick(bool doubleTime, bool spread);
    void cbDoubleQClick(bool on);
    void cbDoubleAClick(bool on);
    void cbTuneLoopClick(bool on);
    void cbListenClick(bool on);
    void cbFollowTempoClick(bool on);
    void rgFbdDisplayClick(int position) { SetShowChoice(position); }

    // The pattern test's run: it starts playback after the lead-in like a drill, without a
    // sequence end, and stops with the test.
    void BeginPatternRun();
    void EndPatternRun();
    // During the pattern test, the beat that plays (0-based), -1 when the test ends: the groove
    // grid shows it as a playhead, as the drill panel's strip does for drills.
    std::function<void(int beat)> OnPatternBeat;

    const DrillPanelState& Panel() const { return panel_; }
    BeatStrip& Strip() { return strip_; }
    bool StripClockStopped();
    const std::string& DrillKey() const { return drillKey_; }
    int BaseTempo() const { return baseTempo_; }

    // Process flags of the runner.
    bool RunActive = false;
    int LeadInGeneration = 0;
    int DrillKind = 0;
    int DrillOrigin = 0;

  private:
    void ApplyMetre();
    void LeadIn();
    void StepShown();
    // During a progression run, on the last beat of a chord: the next chord's shape faintly.
    void ShowComingChord(int beatPosition);
    void VariableTempo();
    void RestoreTempo();
    void LayoutLeftColumn(bool running);
    void PanelChanged();
    void Repaint();
    // The finished run goes into the profile's practice log as the rating page appears.
    void LogRun();
    // "Double question" or "Double answer".
    void SetDoubleOption(bool answer, bool on);
    void SetStatus(std::string status);
    // The panel's SoundProblem from the MIDI output's state.
    void ShowSoundProblem();
    // Starts the loaded drill from the link's side and sets the tempo it begins at.
    void StartAtTempo(int tempo);
    bool ProgressionRunning() const;
    // The slider follows the tempo that the progression's round plays.
    void FollowRoundTempo(int tempo);
    std::string ProgressionStatus(int stepIndex, int stepCount, std::int64_t msLeft) const;

    // Listening (drill_runner_listening.cpp).
    bool ListeningWanted() const { return panel_.Listen && panel_.ListenShown; }
    // A listening drill is launched before any calibration of this session: the calibration
    // runs first, then the drill's link again. True when it did.
    bool CalibrateFirst(bool ratingOnly);
    void OpenListening();
    // Before the playback thread starts: the steps it will ask for, at the run's tempo.
    void PlanListening();
    // The first count-in click: from here on strums are placed in the run.
    void BeginListening();
    void CloseListening();
    // Verdicts that changed, and steps passed unheard by now.
    void ShowHeard(const std::vector<int>& steps);
    void ShowSettled();
    void ShowVerdictOnGuitar(const ExpectedStep& step, const StepVerdict& verdict);
    // The tempo was set while the run plays: the steps still to come are listened for at it.
    void TempoSet(int tempo);
    // After each time round settled, the tempo the player earned.
    void FollowPlayer(int settled);
    void StartFollowing(int settled);
    // The playback's clock now, as the listening places strums on it.
    std::int64_t NowNs() const;

    AppContext& context_;
    MainView& view_;
    TVGuitar& guitar_;
    ShellState& state_;
    BusyCursor& busy_;
    HundredTab& hundred_;
    ArchiveTab& archive_;
    LinkDispatcher& links_;
    PatternControls& patterns_;
    Continuations later_;
    SeededRandom random_;
    DrillPanelView* panelView_ = nullptr;
    DrillPanelState panel_;
    BeatStrip strip_;
    std::string drillKey_;
    std::string soundReason_;  // the output's failure the panel shows
    bool ratingShown_ = false;
    std::int64_t ratingDeadline_ = 0;
    int baseTempo_ = 0;
    int mmTag_ = 0;
    int runStartTempo_ = 0;
    std::int64_t runStartTick_ = 0;
    // The last progression run: its link, the user's alternatives, and how it plays.
    std::string progressionLink_;
    std::vector<int> progressionPins_;
    std::string progressionNames_;
    ProgressionMetre progressionMetre_;
    int progressionRounds_ = 1;
    DrillListening listening_;
    InputCalibration calibration_;
    bool calibrated_ = false;  // this session
    DrillTimeline plannedTimeline_;
    bool timelinePlanned_ = false;
    // The run as it started, planned again with every tempo set since.
    std::optional<StepPlanner> planner_;
    std::vector<TempoShift> tempoShifts_;
    std::optional<TempoFollower> follower_;
    int settledShown_ = 0;  // steps whose "not heard" has been said
};

}  // namespace kelwise
