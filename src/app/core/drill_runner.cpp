#include "app/core/drill_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/core/app_core.h"
#include "app/core/drill_launch.h"
#include "base/numbers.h"
#include "playback/groove.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

constexpr int kMetreCount = 4;
constexpr std::string_view kPatternQuestion =
    "This will replace this pattern with the default. Continue?";

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    int result = static_cast<int>(down);
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) {
        ++result;
    }
    return result;
}

}  // namespace

DrillRunner::DrillRunner(AppCore& core) : core_(core), later_(core.Context().platform.scheduler) {
    patternControls_.OnChange = [this] { PatternsChanged(); };
}

DrillRunner::~DrillRunner() = default;

AppContext& DrillRunner::Context() {
    return core_.Context();
}

void DrillRunner::Startup() {
    AppContext& context = Context();
    context.patterns.AttachPatternControls(&patternControls_, &patternControls_);
}

void DrillRunner::ApplyProfile() {
    if (Running()) {
        return;  // the run keeps its options; a new profile comes after a tab change stops it
    }
    AppContext& context = Context();
    const TDAXUser& user = context.CurrentUser();
    panel_.VarTime = Get(user, setting::kVariableTempo);
    panel_.RotateTempo = Get(user, setting::kRotateTempo);
    panel_.DoubleQ = Get(user, setting::kDoubleQuestion);
    panel_.DoubleA = Get(user, setting::kDoubleAnswer);
    panel_.Show = InRangeOr(0, Get(user, setting::kDrillShow), 2, 0);
    panel_.DrillTime = InRangeOr(0, Get(user, setting::kGrooveSlot), kMetreCount - 1, 0);
    context.patterns.SelectPattern(panel_.DrillTime);
    panel_.DoubleTime = user.DoubleTime(panel_.DrillTime);
    PanelChanged();
}

void DrillRunner::SetPanelView(DrillPanelView* view) {
    view_ = view;
    PanelChanged();
}

void DrillRunner::PanelChanged() {
    if (view_) {
        view_->ShowPanelState(panel_);
    }
}

void DrillRunner::PatternsChanged() {
    if (OnPatternsChanged) {
        OnPatternsChanged(patternControls_);
    }
}

bool DrillRunner::StripClockStopped() {
    return Context().beatClock.Lock()->stopped;
}

void DrillRunner::Repaint() {
    if (view_) {
        view_->PaintBeats();
    }
}

// --- commands

void DrillRunner::HandleCommand(CommandCode code, int argument) {
    AppContext& context = Context();
    switch (code) {
        case CommandCode::RunEnded:
            StopRun(argument);
            break;
        case CommandCode::ClearDrillMarks:
            core_.Guitar().ClearAllMarks();
            break;
        case CommandCode::StepChanged:
            StepShown();
            break;
        case CommandCode::CountInClick:
            strip_.CountInClick(context.grooveGrid.Groove().Beats(), argument);
            Repaint();
            break;
        case CommandCode::LaunchPendingDrill: {
            const PendingDrill pending = core_.State().Pending;
            LaunchDrill(pending.kind, pending.text, argument == kRatingAtOnce, pending.listForm);
            break;
        }
        case CommandCode::BeatPosition:
            strip_.BeatPosition(argument);
            Repaint();
            break;
        case CommandCode::RepeatDrill: {
            // A copy: dispatching the link stores it as the last drill link again.
            const std::string link = core_.State().LastDrillLink;
            core_.HHotSpotClick(ViewerId::RunDrill, link);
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
    AppContext& context = Context();
    TDAXDrill& drill = context.drill;
    if (drill.Running) {
        return;
    }
    // A pattern test gives way to the drill.
    if (RunActive) {
        StopAll();
    }
    drill.Reset();
    DrillKind = kind;
    strip_.ForgetLastBeats();
    drill.ReadStartOptions(text);

    if (drill.FixedTime >= 0) {
        if (drill.FixedTime < kMetreCount) {
            panel_.DrillTime = drill.FixedTime;
        }
    } else if (panel_.RotateTempo) {
        panel_.DrillTime = (panel_.DrillTime + 1) % kMetreCount;
    }
    ApplyMetre();

    drill.LoadDefinition("");
    const std::string keys = FillDrillFromLink(drill, kind, text, listForm);
    core_.State().DrillChordKeys = keys;
    drillKey_ = kelwise::DrillKey(kind, keys);

    if (ratingOnly) {
        ShowRatingPage();
        LayoutPanels();
        return;
    }
    StartDrill(2);
    if (drill.Running) {
        const int tempo =
            std::clamp(GetItemTempo(context.CurrentUser(), drillKey_), kTempoLow, kTempoHigh);
        panel_.MM = tempo;
        PanelChanged();
        MMSlideChange(tempo);
    }
}

void DrillRunner::ApplyMetre() {
    AppContext& context = Context();
    TDAXUser& user = context.CurrentUser();
    Set(user, setting::kGrooveSlot, panel_.DrillTime);
    rgPatternsClick(panel_.DrillTime);
    panel_.DoubleTime = user.DoubleTime(panel_.DrillTime);
    PanelChanged();
}

void DrillRunner::StartDrill(int origin) {
    AppContext& context = Context();
    TDAXDrill& drill = context.drill;
    if (!drill.Defined) {
        return;
    }
    BeatClock& clock = context.beatClock;
    TDAXUser& user = context.CurrentUser();
    core_.State().ChordPlayGeneration += 1;
    clock.Lock()->freeRunning = false;

    clock.SetDoubleTime(panel_.DoubleTime);
    user.SetDoubleTime(patternControls_.metre, panel_.DoubleTime);
    strip_.SetMode(BeatStrip::kClearFirst);
    StartGroove(context.grooveGrid.Groove(), clock);
    strip_.SetBeats(0, 0);
    DrillOrigin = origin;
    {
        auto state = clock.Lock();
        state->doubleQuestion = panel_.DoubleQ;
        state->doubleAnswer = panel_.DoubleA;
        state->tempoNotify = panel_.VarTime;
    }
    ratingShown_ = false;
    panel_.HolderRed = panel_.VarTime;
    core_.View().Viewer(ViewerId::RunDrill).LoadHtml("");

    // The drill itself starts: its questions go into the clock's sequence.
    if (!drill.Running) {
        if (!drill.CanStart(DrillSettingsFromProfile(user), random_, clock)) {
            context.platform.dialogs.ShowMessage("Start");
            LayoutPanels();
            return;
        }
        {
            auto state = clock.Lock();
            state->cycleEnabled = drill.IsPairType();
            state->cycleState = 1;
        }
        context.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                       Get(user, setting::kInstrument));
        drill.CurrentAtom = 0;
        clock.Reset();
        clock.LoadCurrentNotes();
        drill.Running = true;
        RunActive = true;
        core_.Hundred().RunningDrillKey = drillKey_;
        core_.PostCommand(CommandCode::StartPlayback, 0);
        core_.PostCommand(CommandCode::StepChanged, 0);
    }
    strip_.SetMode(BeatStrip::kShowReady);
    LayoutPanels();
}

void DrillRunner::LeadIn() {
    const int generation = ++LeadInGeneration;
    panel_.StopEnabled = false;
    PanelChanged();
    later_.After(kLeadInMs, [this, generation] {
        AppContext& context = Context();
        if (LeadInGeneration == generation) {
            context.playback.StartPlayback(context.midiOut.Handle(),
                                           context.grooveGrid.Groove().Beats());
        }
        panel_.StopEnabled = true;
        PanelChanged();
    });
}

void DrillRunner::StepShown() {
    AppContext& context = Context();
    TDAXDrill& drill = context.drill;
    if (!drill.Running) {
        return;
    }
    int stepIndex = 0;
    {
        auto state = context.beatClock.Lock();
        if (state->freeRunning) {
            return;
        }
        stepIndex = state->stepIndex;
        drill.CurrentAtom = state->steps[static_cast<std::size_t>(stepIndex)].atom;
    }
    drill.ShowAtomOnGuitar(core_.Guitar(), context.beatClock, LabelCodeOfShowChoice(panel_.Show),
                           panel_.Running && panel_.Spread);
    core_.View()
        .Viewer(ViewerId::RunDrill)
        .LoadHtml("<center>" +
                  drill.QuestionTableHtml(stepIndex, QuestionTableMode(drill.DrillType)) +
                  "</center>");
}

// --- tempo

void DrillRunner::MMSlideChange(int position) {
    if (mmTag_ > 0) {
        return;
    }
    AppContext& context = Context();
    panel_.MM = position;
    context.drill.Tempo = position;
    baseTempo_ = 0;
    if (context.drill.Running) {
        context.beatClock.SetTempo(position);
        if (DrillOrigin == 2) {
            SetItemTempo(context.CurrentUser(), drillKey_, position);
        }
    }
}

void DrillRunner::MMClick(int position) {
    if (mmTag_ > 0) {
        return;
    }
    AppContext& context = Context();
    panel_.MM = position;
    baseTempo_ = 0;
    if (context.drill.Running) {
        context.drill.Tempo = position;
        context.beatClock.SetTempo(position);
    }
}

void DrillRunner::VariableTempo() {
    AppContext& context = Context();
    panel_.HolderRed = panel_.VarTime;
    if (!context.drill.Running || !panel_.VarTime) {
        RestoreTempo();
        PanelChanged();
        return;
    }
    mmTag_ = 1;
    if (baseTempo_ == 0) {
        baseTempo_ = panel_.MM;
    }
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
    for (int tries = 0; tries < 1000 && std::abs(tempo - panel_.MM) <= span / 4; ++tries) {
        tempo = lo + random_.Random(span + 1);
    }
    panel_.MM = tempo;
    context.drill.Tempo = tempo;
    context.beatClock.SetTempo(tempo);
    PanelChanged();
    mmTag_ = 0;
}

void DrillRunner::RestoreTempo() {
    AppContext& context = Context();
    if (baseTempo_ > 0 && panel_.MM != baseTempo_) {
        mmTag_ = 1;
        panel_.MM = baseTempo_;
        context.drill.Tempo = baseTempo_;
        context.beatClock.SetTempo(baseTempo_);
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
    AppContext& context = Context();
    panel_.VarTime = varTime;
    panel_.RotateTempo = rotateTempo;
    context.beatClock.Lock()->tempoNotify = varTime;
    panel_.HolderRed = varTime;
    if (!varTime) {
        RestoreTempo();
    }
    TDAXUser& user = context.CurrentUser();
    Set(user, setting::kVariableTempo, varTime);
    Set(user, setting::kRotateTempo, rotateTempo);
    PanelChanged();
}

void DrillRunner::cbDoubleTimeClick(bool doubleTime, bool spread) {
    AppContext& context = Context();
    panel_.DoubleTime = doubleTime;
    panel_.Spread = spread;
    context.beatClock.SetDoubleTime(doubleTime);
    context.CurrentUser().SetDoubleTime(patternControls_.metre, doubleTime);
    strip_.SetMode(BeatStrip::kClearFirst);
    PanelChanged();
    if (context.drill.Running && view_) {
        view_->FocusRunDrill();
    }
}

void DrillRunner::cbDoubleQClick(bool on) {
    SetDoubleOption(false, on);
}

void DrillRunner::cbDoubleAClick(bool on) {
    SetDoubleOption(true, on);
}

void DrillRunner::SetDoubleOption(bool answer, bool on) {
    AppContext& context = Context();
    (answer ? panel_.DoubleA : panel_.DoubleQ) = on;
    Set(context.CurrentUser(), answer ? setting::kDoubleAnswer : setting::kDoubleQuestion, on);
    {
        auto state = context.beatClock.Lock();
        (answer ? state->doubleAnswer : state->doubleQuestion) = on;
    }
    PanelChanged();
    if (context.drill.Running && view_) {
        view_->FocusRunDrill();
    }
}

void DrillRunner::cbTuneLoopClick(bool on) {
    panel_.TuneLoop = on;
    PanelChanged();
}

void DrillRunner::SetShowChoice(int choice) {
    panel_.Show = InRangeOr(0, choice, 2, 0);
    Set(Context().CurrentUser(), setting::kDrillShow, panel_.Show);
    PanelChanged();
}

// --- layout

void DrillRunner::LayoutLeftColumn(bool running) {
    const TDAXDrill& drill = Context().drill;
    panel_.Running = running;
    panel_.LoopShown = running && drill.DrillType == drill_type::kPlayAlong;
    panel_.QAShown = running && drill.IsPairType();
    PanelChanged();
    if (view_) {
        view_->RepaintStrip();
    }
}

void DrillRunner::LayoutPanels() {
    AppContext& context = Context();
    MainView& view = core_.View();
    if (context.drill.Running || ratingShown_) {
        LayoutLeftColumn(context.drill.Running);
        if (!view.DrillPanelVisible()) {
            view.SetFretboardVisible(true);
            view.SetDrillPanelVisible(true);
        }
        return;
    }
    if (view.DrillPanelVisible()) {
        view.SetDrillPanelVisible(false);
        view.SetFretboardVisible(!Get(context.CurrentUser(), setting::kHideFretboard));
    }
}

// --- stopping

void DrillRunner::StopRun(int code) {
    AppContext& context = Context();
    TDAXDrill& drill = context.drill;
    LeadInGeneration = 0;
    if (drill.DrillType == drill_type::kPlayAlong) {
        code = 0;
    }
    if (!RunActive) {
        return;
    }
    BusyScope busy(core_.Busy());
    const bool finished = code == kRunFinished;
    RunActive = false;
    if (!finished) {
        core_.View().SetDrillPanelVisible(false);
    } else {
        core_.View().Viewer(ViewerId::RunDrill).LoadHtml("");
        LayoutLeftColumn(false);
    }
    context.playback.StopPlayback();
    if (drill.Running) {
        drill.Running = false;
        core_.Hundred().RunningDrillKey.clear();
        core_.PostCommand(CommandCode::ClearDrillMarks, 0);
    }
    core_.PostCommand(CommandCode::ResetMidiOut, 0);
    if (!finished) {
        // The panel went away above; the fretboard follows the user's choice again.
        core_.View().SetFretboardVisible(!Get(context.CurrentUser(), setting::kHideFretboard));
        LayoutPanels();
    } else {
        ShowRatingPage();
    }
}

void DrillRunner::StopAll() {
    StopRun(0);
    Context().midiOut.ResetMidiOut();
}

void DrillRunner::Close() {
    LeadInGeneration = 0;
    Context().playback.StopPlayback();
}

// --- rating

void DrillRunner::ShowRatingPage() {
    AppContext& context = Context();
    LayoutLeftColumn(false);
    ratingShown_ = true;
    ratingDeadline_ = context.platform.clock.TickMs() + kRatingTimeoutMs;
    const TDAXUser& user = context.CurrentUser();
    core_.View()
        .Viewer(ViewerId::RunDrill)
        .LoadHtml("<center>" +
                  RatingPageHtml(context.drill, DrillKind, drillKey_, core_.State().LastDrillLink,
                                 user, context.platform.clock, DiagramSettingsFromProfile(user)) +
                  "</center>");
}

void DrillRunner::CloseRatingPage(bool refresh) {
    if (!ratingShown_) {
        return;
    }
    core_.View().Viewer(ViewerId::RunDrill).LoadHtml("");
    ratingShown_ = false;
    if (refresh || DrillOrigin == 2) {
        core_.Hundred().Rebuild();
    }
    LayoutPanels();
}

void DrillRunner::Evaluate(std::string_view rating) {
    CloseRatingPage(true);
    if (rating.size() != 1 || rating[0] < '0' || rating[0] > '9' || drillKey_.empty()) {
        return;
    }
    AppContext& context = Context();
    SetSkill(context.CurrentUser(), drillKey_, rating[0] - '0', context.platform.clock);
    core_.Hundred().Rebuild();
    core_.Archive().RebuildDrillLinks();
}

bool DrillRunner::KeyDown(Key key) {
    if (key == Key::Escape) {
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
            const int digit = 1 + static_cast<int>(key) - static_cast<int>(Key::Digit1);
            core_.HHotSpotClick(ViewerId::RunDrill, "EVAL:" + std::to_string(digit));
            return true;
        }
        case Key::R:
            core_.PostCommand(CommandCode::RepeatDrill, 0);
            return true;
        case Key::X:
            CloseRatingPage(false);
            return true;
        default:
            return false;
    }
}

void DrillRunner::Housekeeping() {
    AppContext& context = Context();
    if (ratingShown_ && context.platform.clock.TickMs() >= ratingDeadline_) {
        Evaluate("");
    }
    if (RunActive && core_.View().ActiveTab() == kTabPatterns &&
        context.beatClock.Lock()->freeRunning) {
        const double changed = std::max(patternTestTime_, context.playback.GrooveChangeTime);
        if (context.platform.clock.Now() - changed > kPatternTestLimit) {
            DoStop();
        }
    }
}

// --- the pattern test

void DrillRunner::DoStart() {
    if (RunActive) {
        return;
    }
    AppContext& context = Context();
    BeatClock& clock = context.beatClock;
    strip_.ForgetLastBeats();
    clock.Lock()->freeRunning = true;
    clock.SetDoubleTime(false);
    clock.LoadTestSequence();
    clock.SetTempo(patternControls_.tempo);
    context.patterns.PatternTempoChange();
    RunActive = true;
    clock.Reset();
    StartGroove(context.grooveGrid.Groove(), clock);
    clock.LoadCurrentNotes();
    const TDAXUser& user = context.CurrentUser();
    context.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                   Get(user, setting::kInstrument));
    core_.PostCommand(CommandCode::StartPlayback, 0);
    patternTestTime_ = context.platform.clock.Now();
}

void DrillRunner::DoStop() {
    AppContext& context = Context();
    LeadInGeneration = 0;
    context.playback.StopPlayback();
    core_.Guitar().ClearAllMarks();
    RunActive = false;
}

void DrillRunner::slPtnMMSlideChange(int position) {
    AppContext& context = Context();
    patternControls_.tempo =
        std::clamp(position, PatternControls::kTempoLow, PatternControls::kTempoHigh);
    context.patterns.PatternTempoChange();
    patternTestTime_ = context.platform.clock.Now();
    PatternsChanged();
}

void DrillRunner::rgPatternsClick(int position) {
    patternControls_.SetItemIndex(InRangeOr(0, position, kMetreCount - 1, 0));
    Context().patterns.SelectorClick();
}

void DrillRunner::DoRestoreDefaultPatterns() {
    AppContext& context = Context();
    if (context.platform.dialogs.Confirm(kPatternQuestion)) {
        context.patterns.RestoreDefaultPattern();
    }
}

std::unique_ptr<DrillRunner> MakeDrillRunner(AppCore& core) {
    return std::make_unique<DrillRunner>(core);
}

}  // namespace kelwise
