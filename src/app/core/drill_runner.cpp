/*
 * Runs a drill from the UI thread. A launch from a link prepares the drill, the metre and the beat
 * clock. StartDrill loads the clock and posts StartPlayback and StepChanged. LeadIn then waits
 * kLeadInMs before it plans listening and starts playback. From then on, the commands the clock
 * posts drive the screen: steps, beats, count-in clicks, tempo points and the run's end. StopRun
 * ends a run; a finished run is logged and gets the rating page, which Evaluate closes by storing
 * the rating and, when a plan is queued, launching its next drill. Panel state lives in panel_ and
 * reaches the view only through PanelChanged. Housekeeping polls the listener and counts down the
 * rating page.
 */
#include "app/core/drill_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/core/app_context.h"
#include "app/core/archive_tab.h"
#include "app/core/drill_launch.h"
#include "app/core/drill_progress.h"
#include "app/core/hundred_tab.h"
#include "app/core/link_dispatcher.h"
#include "app/core/listen_score_page.h"
#include "app/core/pattern_controls.h"
#include "app/core/progression_launch.h"
#include "app/core/shell_state.h"
#include "app/core/sound_advice.h"
#include "base/busy_cursor.h"
#include "base/numbers.h"
#include "playback/groove.h"
#include "playback/tempo.h"
#include "practice/practice_log.h"
#include "practice/progression_records.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "views/guitar.h"

namespace kelwise {

namespace {

constexpr int kMetreCount = PatternControls::kMetreCount;

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value) {
    // Example: 0.85 × 150 = 127.5. The floor is 127, which is odd, so the result is 128; 126.5
    // would give 126.
    const double down = std::floor(value);
    const double fraction = value - down;
    int result = static_cast<int>(down);
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) {
        ++result;
    }
    return result;
}

}  // namespace

DrillRunner::DrillRunner(AppContext& context, MainView& view, TVGuitar& guitar, ShellState& state,
                         BusyCursor& busy, HundredTab& hundred, ArchiveTab& archive,
                         LinkDispatcher& links, PatternControls& patterns)
    : context_(context),
      view_(view),
      guitar_(guitar),
      state_(state),
      busy_(busy),
      hundred_(hundred),
      archive_(archive),
      links_(links),
      patterns_(patterns),
      later_(context.platform.scheduler),
      listening_(context.listener),
      calibration_(context) {}

DrillRunner::~DrillRunner() = default;

void DrillRunner::ApplyProfile() {
    if (Running()) {
        return;  // the run keeps its options; a new profile comes after a tab change stops it
    }
    const TDAXUser& user = context_.CurrentUser();
    panel_.VarTime = Get(user, setting::kVariableTempo);
    panel_.RotateTempo = Get(user, setting::kRotateTempo);
    panel_.DoubleQ = Get(user, setting::kDoubleQuestion);
    panel_.DoubleA = Get(user, setting::kDoubleAnswer);
    // The show choice comes from the profile and is held to 0..2, as SetShowChoice stores it.
    panel_.Show = InRangeOr(0, Get(user, setting::kDrillShow), 2, 0);
    panel_.Listen = Get(user, setting::kListen);
    panel_.FollowTempo = Get(user, setting::kFollowTempo);
    // Whether an input is offered is read again at each start of a drill, since devices can come
    // and go between runs.
    panel_.ListenShown = InputPresent(context_.listener, user);
    panel_.DrillTime = InRangeOr(0, Get(user, setting::kGrooveSlot), kMetreCount - 1, 0);
    // The groove slot selects its pattern before its double time is read for that slot.
    context_.patterns.SelectPattern(panel_.DrillTime);
    panel_.DoubleTime = user.DoubleTime(panel_.DrillTime);
    PanelChanged();
}

void DrillRunner::SetPanelView(DrillPanelView* view) {
    panelView_ = view;
    PanelChanged();
}

void DrillRunner::PanelChanged() {
    if (panelView_) {
        panelView_->ShowPanelState(panel_);
    }
}

// Housekeeping sets the countdown text on every pass. Notifying only on a real change keeps the
// panel from being redrawn when nothing moved.
void DrillRunner::SetStatus(std::string status) {
    if (panel_.Status != status) {
        panel_.Status = std::move(status);
        PanelChanged();
    }
}

bool DrillRunner::StripClockStopped() {
    return context_.beatClock.Lock()->stopped;
}

void DrillRunner::Repaint() {
    if (panelView_) {
        panelView_->PaintBeats();
    }
}

// --- commands

void DrillRunner::HandleCommand(CommandCode code, int argument) {
    switch (code) {
        case CommandCode::RunEnded:
            StopRun(argument);
            break;
        case CommandCode::ClearDrillMarks:
            guitar_.ClearAllMarks();
            break;
        case CommandCode::StepChanged:
            StepShown();
            break;
        case CommandCode::CountInClick:
            // The count-in's clicks also give listening its chance to begin, after the strip has
            // shown the click.
            strip_.CountInClick(context_.grooveGrid.Groove().Beats(), argument);
            Repaint();
            BeginListening();
            break;
        case CommandCode::LaunchPendingDrill: {
            // LaunchDrill gets a view into this local copy's text, which lives until the call
            // returns.
            const PendingDrill pending = state_.Pending;
            LaunchDrill(pending.kind, pending.text, argument == kRatingAtOnce, pending.listForm);
            break;
        }
        case CommandCode::BeatPosition:
            strip_.BeatPosition(argument);
            Repaint();
            ShowComingChord(argument);
            // Only a free-running clock during an active run, such as the pattern test's, passes
            // the beat on. It passes the argument's last two decimal digits.
            if (OnPatternBeat && RunActive && context_.beatClock.Lock()->freeRunning) {
                OnPatternBeat(argument % 100);
            }
            break;
        case CommandCode::RepeatDrill: {
            // A copy: dispatching the link stores it as the last drill link again.
            const std::string link = state_.LastDrillLink;
            links_.HHotSpotClick(ViewerId::RunDrill, link);
            break;
        }
        case CommandCode::StartPlayback:
            LeadIn();
            break;
        case CommandCode::TempoPoint:
            VariableTempo();
            break;
        default:
            // RefreshHover and RestorePointer move the pointer, which this desktop does not
            // allow.
            break;
    }
}

// --- launch and start

void DrillRunner::LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm) {
    TDAXDrill& drill = context_.drill;
    // A running drill, or a calibration that CalibrateFirst asks for first, stops the launch with
    // nothing changed.
    if (drill.Running || CalibrateFirst(ratingOnly)) {
        return;
    }
    // A pattern test gives way to the drill.
    if (RunActive) {
        StopAll();
    }
    // The previous run's verdicts are dropped here. This leaves Steps() empty, so a rating-only
    // launch shows its rating page with no listening score.
    drill.Reset();
    listening_.Forget();
    DrillKind = kind;
    strip_.ForgetLastBeats();
    drill.ReadStartOptions(text);

    // A link's fixed metre wins when it names a valid slot, and an out-of-range one leaves the
    // slot as it is. Otherwise rotation moves on by one slot, wrapping from the last slot to 0.
    if (drill.FixedTime >= 0) {
        if (drill.FixedTime < kMetreCount) {
            panel_.DrillTime = drill.FixedTime;
        }
    } else if (panel_.RotateTempo) {
        panel_.DrillTime = (panel_.DrillTime + 1) % kMetreCount;
    }
    ApplyMetre();

    drill.LoadDefinition("");
    // The chord keys make up the drill key, under which the tempo, the skill rating and the
    // practice log entries are kept.
    const std::string keys = FillDrillFromLink(drill, kind, text, listForm);
    state_.DrillChordKeys = keys;
    drillKey_ = kelwise::DrillKey(kind, keys);

    // The rating page is shown without playing. LayoutPanels keeps the panel up because
    // ratingShown_ is now set.
    if (ratingOnly) {
        ShowRatingPage();
        LayoutPanels();
        return;
    }
    // The stored tempo is held to the slider's range before the run starts.
    StartAtTempo(
        std::clamp(GetItemTempo(context_.CurrentUser(), drillKey_), kTempoLow, kTempoHigh));
}

void DrillRunner::StartAtTempo(int tempo) {
    // The drill must run before the tempo is set, since MMSlideChange only reaches the clock and
    // the profile while the drill runs. If StartDrill refused, nothing here changes.
    StartDrill(2);
    if (context_.drill.Running) {
        panel_.MM = tempo;
        PanelChanged();
        MMSlideChange(tempo);
        runStartTempo_ = tempo;
        runStartTick_ = context_.platform.clock.TickMs();
    }
}

void DrillRunner::ApplyMetre() {
    // The slot is stored, its metre selected and its double time read back, in that order.
    TDAXUser& user = context_.CurrentUser();
    Set(user, setting::kGrooveSlot, panel_.DrillTime);
    patterns_.SelectMetre(panel_.DrillTime, context_.patterns);
    panel_.DoubleTime = user.DoubleTime(panel_.DrillTime);
    PanelChanged();
}

void DrillRunner::StartDrill(int origin) {
    TDAXDrill& drill = context_.drill;
    if (!drill.Defined) {
        return;
    }
    BeatClock& clock = context_.beatClock;
    TDAXUser& user = context_.CurrentUser();
    state_.ChordPlayGeneration += 1;
    clock.Lock()->freeRunning = false;

    // A progression plays every chord for its beats exactly, at the tempo of its round.
    const bool progression = ProgressionRunning();
    // A progression plays each chord for its beats exactly, so double time stays off for it. The
    // profile still keeps the panel's choice for the metre.
    clock.SetDoubleTime(panel_.DoubleTime && !progression);
    user.SetDoubleTime(patterns_.metre, panel_.DoubleTime);
    strip_.SetMode(BeatStrip::kClearFirst);
    StartGroove(context_.grooveGrid.Groove(), clock);
    if (progression) {
        clock.SetMetre(1, progressionMetre_.beatsPerBar, context_.grooveGrid.Groove().BeatDiv());
    }
    strip_.SetBeats(0, 0);
    DrillOrigin = origin;
    {
        // The doubles and tempo points are set under one lock, so the playback thread sees them
        // together.
        auto state = clock.Lock();
        state->doubleQuestion = panel_.DoubleQ;
        state->doubleAnswer = panel_.DoubleA;
        // Tempo points are asked for only with variable tempo on, and never for a progression.
        state->tempoNotify = panel_.VarTime && !progression;
    }
    ratingShown_ = false;
    panel_.HolderRed = panel_.VarTime;
    // The last run's question table is cleared before the new one starts.
    view_.Viewer(ViewerId::RunDrill).LoadHtml("");

    // The drill itself starts: its questions go into the clock's sequence.
    if (!drill.Running) {
        // If the drill cannot start, the user is told and the drill stays stopped. StartAtTempo
        // then leaves the tempo untouched.
        if (!drill.CanStart(DrillSettingsFromProfile(user), random_, clock)) {
            context_.platform.dialogs.ShowMessage("Start");
            LayoutPanels();
            return;
        }
        {
            auto state = clock.Lock();
            state->cycleEnabled = drill.IsPairType();
            // Cycle state 1 is the first play of a pair, the state ReadProgress counts from.
            state->cycleState = 1;
        }
        context_.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                        Get(user, setting::kInstrument));
        ShowSoundProblem();
        drill.CurrentAtom = 0;
        // The clock is reset before the notes of atom 0 are loaded into it.
        clock.Reset();
        clock.LoadCurrentNotes();
        drill.Running = true;
        RunActive = true;
        hundred_.RunningDrillKey = drillKey_;
        panel_.ListenShown = InputPresent(context_.listener, user);
        // The input opens now, during the lead-in, so that it is ready by the count-in.
        OpenListening();
        // StartPlayback leads to LeadIn, and StepChanged leads to StepShown, which shows the first
        // question.
        context_.commands.PostCommand(CommandCode::StartPlayback, 0);
        context_.commands.PostCommand(CommandCode::StepChanged, 0);
    }
    strip_.SetMode(BeatStrip::kShowReady);
    LayoutPanels();
}

void DrillRunner::LeadIn() {
    // Each lead-in takes a new generation. StopRun, EndPatternRun and Close set it to 0, so a
    // stopped run's timer finds a different number, skips playback and only enables Stop again.
    // Example: a lead-in takes 3, and a stop before kLeadInMs sets 0, so the callback sees 0 ≠ 3.
    const int generation = ++LeadInGeneration;
    panel_.StopEnabled = false;
    PanelChanged();
    later_.After(kLeadInMs, [this, generation] {
        if (LeadInGeneration == generation) {
            // Listening is planned before playback starts, so the steps are known when the clock
            // begins to play.
            PlanListening();
            context_.playback.StartPlayback(context_.midiOut.Handle(),
                                            context_.grooveGrid.Groove().Beats());
        }
        panel_.StopEnabled = true;
        PanelChanged();
    });
}

void DrillRunner::StepShown() {
    TDAXDrill& drill = context_.drill;
    if (!drill.Running) {
        return;
    }
    int stepIndex = 0;
    bool answerShown = true;
    ClockProgress progress;
    {
        auto state = context_.beatClock.Lock();
        // A free-running clock plays a pattern, not a drill, and has no question to show.
        if (state->freeRunning) {
            return;
        }
        stepIndex = state->stepIndex;
        drill.CurrentAtom = state->steps[static_cast<std::size_t>(stepIndex)].atom;
        answerShown = !state->cycleEnabled || AnswerDue(state->cycleState);
        // The clock's values are copied under the lock; the texts and the screen are built after
        // it is released.
        progress = ClockProgress{stepIndex,           state->stepCount,      state->beatsPerBar,
                                 state->barsPerStep,  state->PlayingTempo(), state->doubleTime,
                                 state->cycleEnabled, state->cycleState,     state->doubleQuestion,
                                 state->doubleAnswer};
    }
    if (ProgressionRunning()) {
        FollowRoundTempo(progress.tempo);
        SetStatus(ProgressionStatus(stepIndex, progress.stepCount, ReadProgress(progress).msLeft));
    } else {
        SetStatus(ProgressText(ReadProgress(progress)));
    }
    // The coming chord, shown a beat ahead, has come.
    guitar_.ClearFaintMarks();
    drill.ShowAtomOnGuitar(guitar_, context_.beatClock, LabelCodeOfShowChoice(panel_.Show),
                           panel_.Running && panel_.Spread);
    view_.Viewer(ViewerId::RunDrill)
        .LoadHtml("<center>" +
                  drill.QuestionTableHtml(stepIndex, QuestionTableMode(drill.DrillType),
                                          answerShown, view_.Viewer(ViewerId::RunDrill).Width()) +
                  "</center>");
}

// --- tempo

void DrillRunner::MMSlideChange(int position) {
    // mmTag_ is set while VariableTempo or RestoreTempo moves the tempo itself. Slider events
    // during that time are ignored, so they are not taken as a learner's choice and do not clear
    // the base tempo.
    if (mmTag_ > 0) {
        return;
    }
    panel_.MM = position;
    context_.drill.Tempo = position;
    // A tempo the learner chose becomes the base of the next variable-tempo range.
    baseTempo_ = 0;
    if (context_.drill.Running) {
        context_.beatClock.SetTempo(position);
        TempoSet(position);
        // Only runs started with origin 2, as StartAtTempo starts them, store their tempo for the
        // drill key.
        if (DrillOrigin == 2) {
            SetItemTempo(context_.CurrentUser(), drillKey_, position);
        }
    }
}

// Unlike MMSlideChange, a click never stores the item's tempo, and it changes the drill's tempo
// only while the drill runs.
void DrillRunner::MMClick(int position) {
    if (mmTag_ > 0) {
        return;
    }
    panel_.MM = position;
    baseTempo_ = 0;
    if (context_.drill.Running) {
        context_.drill.Tempo = position;
        context_.beatClock.SetTempo(position);
        TempoSet(position);
    }
}

void DrillRunner::VariableTempo() {
    panel_.HolderRed = panel_.VarTime;
    // Outside a running variable-tempo drill, a tempo point brings the base tempo back.
    if (!context_.drill.Running || !panel_.VarTime) {
        RestoreTempo();
        PanelChanged();
        return;
    }
    mmTag_ = 1;
    if (baseTempo_ == 0) {
        // The first tempo point remembers the slider's tempo as the base. Later points vary around
        // that base, not around the last random tempo.
        baseTempo_ = panel_.MM;
    }
    // Example: base 150 gives lo 128 and hi 180, so the span is 52. A range reaching below
    // kTempoLow starts at kTempoLow instead; one reaching past kTempoHigh is moved down to end
    // there. Either way the span stays the same.
    int lo = RoundHalfEven(0.85 * baseTempo_);
    const int hi = RoundHalfEven(1.2 * baseTempo_);
    const int span = hi - lo;
    if (lo < kTempoLow) {
        lo = kTempoLow;
    } else if (lo + span > kTempoHigh) {
        lo = kTempoHigh - span;
    }
    // The far end of the range always lies more than a quarter span away, so this ends; the
    // bound only guards against a range that cannot hold one.
    int tempo = lo + random_.Random(span + 1);
    // With a span of 52, the new tempo must differ from the current one by more than 13. From 150
    // that rules out 137 to 163.
    for (int tries = 0; tries < 1000 && std::abs(tempo - panel_.MM) <= span / 4; ++tries) {
        tempo = lo + random_.Random(span + 1);
    }
    panel_.MM = tempo;
    context_.drill.Tempo = tempo;
    context_.beatClock.SetTempo(tempo);
    TempoSet(tempo);
    PanelChanged();
    mmTag_ = 0;
}

void DrillRunner::RestoreTempo() {
    // Nothing changes unless a base was remembered and differs from the slider. The base is
    // cleared either way, so the next tempo point takes a new one.
    if (baseTempo_ > 0 && panel_.MM != baseTempo_) {
        mmTag_ = 1;
        panel_.MM = baseTempo_;
        context_.drill.Tempo = baseTempo_;
        context_.beatClock.SetTempo(baseTempo_);
        if (context_.drill.Running) {
            TempoSet(baseTempo_);
        }
        PanelChanged();
        mmTag_ = 0;
    }
    baseTempo_ = 0;
}

// --- options

void DrillRunner::cbDrillTimeChange(int position) {
    panel_.DrillTime = InRangeOr(0, position, kMetreCount - 1, 0);
    ApplyMetre();
}

void DrillRunner::cbVarTimeClick(bool varTime, bool rotateTempo) {
    panel_.VarTime = varTime;
    panel_.RotateTempo = rotateTempo;
    // The clock's flag changes at once, so a running drill stops or starts asking for tempo
    // points.
    context_.beatClock.Lock()->tempoNotify = varTime;
    panel_.HolderRed = varTime;
    // Turning variable tempo off snaps the slider back to the base tempo.
    if (!varTime) {
        RestoreTempo();
    }
    TDAXUser& user = context_.CurrentUser();
    Set(user, setting::kVariableTempo, varTime);
    Set(user, setting::kRotateTempo, rotateTempo);
    PanelChanged();
}

void DrillRunner::cbDoubleTimeClick(bool doubleTime, bool spread) {
    panel_.DoubleTime = doubleTime;
    panel_.Spread = spread;
    // As in StartDrill, a running progression keeps the clock's double time off. Only the panel
    // and the profile follow the click.
    if (!(context_.drill.Running && ProgressionRunning())) {
        context_.beatClock.SetDoubleTime(doubleTime);
    }
    context_.CurrentUser().SetDoubleTime(patterns_.metre, doubleTime);
    strip_.SetMode(BeatStrip::kClearFirst);
    PanelChanged();
    if (context_.drill.Running && panelView_) {
        panelView_->FocusRunDrill();
    }
}

void DrillRunner::cbDoubleQClick(bool on) {
    SetDoubleOption(false, on);
}

void DrillRunner::cbDoubleAClick(bool on) {
    SetDoubleOption(true, on);
}

// The option reaches the panel, the profile and the running clock together, so it applies from the
// next pair on.
void DrillRunner::SetDoubleOption(bool answer, bool on) {
    (answer ? panel_.DoubleA : panel_.DoubleQ) = on;
    Set(context_.CurrentUser(), answer ? setting::kDoubleAnswer : setting::kDoubleQuestion, on);
    {
        auto state = context_.beatClock.Lock();
        (answer ? state->doubleAnswer : state->doubleQuestion) = on;
    }
    PanelChanged();
    if (context_.drill.Running && panelView_) {
        panelView_->FocusRunDrill();
    }
}

void DrillRunner::cbTuneLoopClick(bool on) {
    panel_.TuneLoop = on;
    PanelChanged();
}

void DrillRunner::SetShowChoice(int choice) {
    panel_.Show = InRangeOr(0, choice, 2, 0);
    Set(context_.CurrentUser(), setting::kDrillShow, panel_.Show);
    PanelChanged();
}

// --- layout

void DrillRunner::LayoutLeftColumn(bool running) {
    const TDAXDrill& drill = context_.drill;
    panel_.Running = running;
    // The play-along loop, the pair options and the fixed double time each show only while a drill
    // of that kind runs.
    panel_.LoopShown = running && drill.DrillType == drill_type::kPlayAlong;
    panel_.QAShown = running && drill.IsPairType();
    panel_.DoubleTimeFixed = running && drill.DrillType == drill_type::kProgression;
    PanelChanged();
    if (panelView_) {
        panelView_->RepaintStrip();
    }
}

void DrillRunner::LayoutPanels() {
    MainView& view = view_;
    // The panel stays while a run plays or its rating page is up. When it first appears, it brings
    // the fretboard with it.
    if (context_.drill.Running || ratingShown_) {
        LayoutLeftColumn(context_.drill.Running);
        if (!view.DrillPanelVisible()) {
            view.SetFretboardVisible(true);
            view.SetDrillPanelVisible(true);
        }
        return;
    }
    if (view.DrillPanelVisible()) {
        view.SetDrillPanelVisible(false);
        // Once the panel hides, the fretboard follows the user's hide setting again.
        view.SetFretboardVisible(!Get(context_.CurrentUser(), setting::kHideFretboard));
    }
}

// --- stopping

void DrillRunner::StopRun(int code) {
    TDAXDrill& drill = context_.drill;
    // Any pending lead-in is stopped even when no run is active.
    LeadInGeneration = 0;
    // A play-along run always ends with code 0, so it never goes to the log or the rating page.
    if (drill.DrillType == drill_type::kPlayAlong) {
        code = 0;
    }
    if (!RunActive) {
        return;
    }
    BusyScope busy(busy_);
    const bool finished = code == kRunFinished;
    // What was heard up to the end counts; then the input is let go.
    ListenerWoke();
    CloseListening();
    if (!finished) {
        state_.PlanQueue.clear();  // a stopped run ends the plan
    }
    RunActive = false;
    // The last question, with its highlight, must not come back with the next panel.
    view_.Viewer(ViewerId::RunDrill).LoadHtml("");
    panel_.Status.clear();
    // An unfinished run hides the panel. A finished one keeps its column for the rating page.
    if (!finished) {
        view_.SetDrillPanelVisible(false);
    } else {
        LayoutLeftColumn(false);
    }
    context_.playback.StopPlayback();
    // Only a drill clears its running key and its fretboard marks; a pattern test's run has
    // neither.
    if (drill.Running) {
        drill.Running = false;
        hundred_.RunningDrillKey.clear();
        context_.commands.PostCommand(CommandCode::ClearDrillMarks, 0);
    }
    context_.commands.PostCommand(CommandCode::ResetMidiOut, 0);
    if (ProgressionRunning()) {
        // A progression had set its own bar on the clock.
        ApplyMetre();  // the groove's own bar again
    }
    if (!finished) {
        // The panel went away above; the fretboard follows the user's choice again.
        view_.SetFretboardVisible(!Get(context_.CurrentUser(), setting::kHideFretboard));
        LayoutPanels();
    } else {
        // The run is logged before the rating page is shown; Evaluate later rates this last log
        // entry.
        LogRun();
        ShowRatingPage();
    }
}

void DrillRunner::StopAll() {
    // Stops with code 0, the code a play-along run is given, then resets the MIDI output at once
    // rather than by a posted command.
    StopRun(0);
    context_.midiOut.ResetMidiOut();
}

void DrillRunner::Close() {
    // Closing cancels any lead-in, calibration, listening and playback, whether or not a run is
    // active.
    LeadInGeneration = 0;
    calibration_.Cancel(false);
    CloseListening();
    context_.playback.StopPlayback();
}

// --- rating

void DrillRunner::ShowRatingPage() {
    panel_.Status.clear();
    LayoutLeftColumn(false);
    ratingShown_ = true;
    // Housekeeping counts down to this deadline and rates the drill with an empty rating once it
    // passes.
    ratingDeadline_ = context_.platform.clock.TickMs() + kRatingTimeoutMs;
    const TDAXUser& user = context_.CurrentUser();
    // A listening run's score; a run that heard nothing scores 0 and says so.
    const bool scored = !listening_.Steps().empty();
    const DrillScore score = listening_.Score();
    view_.Viewer(ViewerId::RunDrill)
        .LoadHtml("<center>" +
                  RatingPageHtml(context_.drill, DrillKind, drillKey_, state_.LastDrillLink, user,
                                 context_.platform.clock, DiagramSettingsFromProfile(user),
                                 scored ? ListenScoreHtml(score) : std::string(),
                                 scored ? score.suggestedRating : 0) +
                  "</center>");
}

void DrillRunner::CloseRatingPage(bool refresh) {
    // Any queued plan is dropped even when no rating page is shown.
    state_.PlanQueue.clear();
    if (!ratingShown_) {
        return;
    }
    view_.Viewer(ViewerId::RunDrill).LoadHtml("");
    ratingShown_ = false;
    SetStatus({});
    // The hundred tab is rebuilt when asked, and always after a run started from a stored tempo
    // (origin 2).
    if (refresh || DrillOrigin == 2) {
        hundred_.Rebuild();
    }
    LayoutPanels();
}

void DrillRunner::Evaluate(std::string_view rating) {
    // The plan is taken before CloseRatingPage clears the queue.
    std::vector<std::string> plan = std::exchange(state_.PlanQueue, {});
    CloseRatingPage(true);
    // Only a single digit, with a drill key, is stored. The empty rating of a timed-out page
    // closes it without storing anything, and the plan ends there.
    if (rating.size() != 1 || rating[0] < '0' || rating[0] > '9' || drillKey_.empty()) {
        return;
    }
    SetSkill(context_.CurrentUser(), drillKey_, rating[0] - '0', context_.platform.clock);
    if (DrillKind == kProgressionKind) {
        // A review plays the progression as it was played: its beats, tempos and shapes' set.
        StoreProgressionLink(context_.CurrentUser(), drillKey_, progressionLink_);
    }
    RateLastPracticeEntry(context_.CurrentUser(), drillKey_, rating[0] - '0');
    hundred_.Rebuild();
    archive_.RebuildDrillLinks();
    // The next drill of the plan becomes the last link, and the rest wait in the queue. Launching
    // it through RepeatDrill makes it run like a repeat.
    if (!plan.empty()) {
        // The plan goes on with its next drill, launched as a repeat of that link would be.
        state_.LastDrillLink = plan.front();
        state_.PlanQueue.assign(plan.begin() + 1, plan.end());
        context_.commands.PostCommand(CommandCode::RepeatDrill, 0);
    }
}

bool DrillRunner::KeyDown(Key key) {
    if (key == Key::Escape) {
        // Escape reports whether a page or a run was open, and closes and stops both either way.
        const bool used = ratingShown_ || RunActive;
        CloseRatingPage(true);
        StopAll();
        return used;
    }
    if (!ratingShown_) {
        return false;
    }
    switch (key) {
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
        case Key::Digit4: {
            // The digit follows the keys' order in the enum: Digit3 gives 3. It goes through the
            // page's own EVAL link, so a key and a click rate the same way.
            const int digit = 1 + static_cast<int>(key) - static_cast<int>(Key::Digit1);
            links_.HHotSpotClick(ViewerId::RunDrill, "EVAL:" + std::to_string(digit));
            return true;
        }
        case Key::R:
            context_.commands.PostCommand(CommandCode::RepeatDrill, 0);
            return true;
        case Key::X:
            // X closes without the forced rebuild that a rating triggers.
            CloseRatingPage(false);
            return true;
        default:
            return false;
    }
}

void DrillRunner::ShowSoundProblem() {
    const std::string& reason = context_.midiOut.SilentReason();
    // The advice is worked out again only when the output's reason for silence changes.
    if (reason != soundReason_) {
        soundReason_ = reason;
        panel_.SoundProblem = NoSoundAdvice(reason);
        PanelChanged();
    }
}

void DrillRunner::Housekeeping() {
    ShowSoundProblem();
    if (RunActive) {
        // Listening is polled first: a run may begin listening here. Then the heard strums are
        // taken and the verdicts settled by now are shown.
        BeginListening();
    }
    ListenerWoke();
    if (RunActive) {
        ShowSettled();
    }
    if (!ratingShown_) {
        return;
    }
    const std::int64_t left = ratingDeadline_ - context_.platform.clock.TickMs();
    // A page whose time has run out closes with no rating.
    if (left <= 0) {
        Evaluate("");
        return;
    }
    SetStatus(RatingCountdownText(left));
}

// --- the pattern test's run

void DrillRunner::BeginPatternRun() {
    strip_.ForgetLastBeats();
    // A pattern test's run is active without a drill running, so StopRun skips the drill's own
    // steps.
    RunActive = true;
    context_.commands.PostCommand(CommandCode::StartPlayback, 0);
}

void DrillRunner::EndPatternRun() {
    LeadInGeneration = 0;
    context_.playback.StopPlayback();
    guitar_.ClearAllMarks();
    RunActive = false;
    if (OnPatternBeat) {
        // A beat of -1 signals the end of the pattern run to whoever follows the beats.
        OnPatternBeat(-1);
    }
}

}  // namespace kelwise
