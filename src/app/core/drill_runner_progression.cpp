// The drill runner's progressions: a progression link planned and loaded as a drill, the
// status line of its time rounds, the tempo of each round, and the coming chord shown faintly
// on its last beat.

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/drill_launch.h"
#include "app/core/drill_runner.h"
#include "app/core/progression_launch.h"
#include "app/core/shell_state.h"
#include "practice/progression_records.h"
#include "practice/user_settings.h"
#include "storage/params.h"
#include "views/guitar.h"
#include "views/show_shape.h"

namespace kelwise {

// Does nothing while a drill runs. When a calibration comes first, the link is stored so the drill
// started after it is this progression.
void DrillRunner::LaunchProgression(std::string_view link, bool ratingOnly,
                                    const std::vector<int>& pins) {
    TDAXDrill& drill = context_.drill;
    if (drill.Running) {
        return;
    }
    if (!ratingOnly && !calibrated_ && panel_.Listen) {
        // The calibration comes back through the link.
        state_.LastDrillLink = std::string(link);
        if (CalibrateFirst(ratingOnly)) {
            return;
        }
    }
    // A relaunch of the same link without pins keeps the previous pins.
    const std::vector<int> kept =
        pins.empty() && link == progressionLink_ ? progressionPins_ : pins;
    const TDAXUser& user = context_.CurrentUser();
    const auto refuse = [this](const std::string& message) {
        context_.log.LogError(0, "Progression not played: " + message);
        if (OnProgressionProblem) {
            OnProgressionProblem(message);
        } else {
            context_.platform.dialogs.ShowMessage(message);
        }
    };
    Parsed<ProgressionRun> run = PrepareProgressionRun(link, context_.archive, user, kept);
    if (!run) {
        refuse(run.error().message);
        return;
    }
    const ProgressionMetre metre =
        ProgressionMetreOf(run->parsed.beats, context_.grooveGrid.Groove().Beats());
    TDAXDrill loaded;
    std::string error;
    // The plan is first loaded into a scratch drill. A failing link is therefore refused before
    // the running pattern test or the current drill is touched. The second load into the real
    // drill uses the same inputs, so its result is not checked.
    if (!LoadProgressionDrill(loaded, run->plan, run->tempos, metre,
                              DiagramSettingsFromProfile(user), error)) {
        refuse(error);
        return;
    }
    // A pattern test gives way to the drill.
    if (RunActive) {
        StopAll();
    }
    drill.Reset();
    listening_.Forget();
    drill.LoadDefinition("");
    LoadProgressionDrill(drill, run->plan, run->tempos, metre, DiagramSettingsFromProfile(user),
                         error);
    DrillKind = kProgressionKind;
    strip_.ForgetLastBeats();
    ApplyMetre();
    progressionLink_ = std::string(link);
    progressionPins_ = kept;
    progressionNames_ = ProgressionChordNames(run->plan);
    progressionMetre_ = metre;
    progressionRounds_ = static_cast<int>(run->tempos.size());
    state_.LastDrillLink = progressionLink_;
    state_.DrillChordKeys.clear();
    drillKey_ = run->key;

    // A rating-only launch sets up all the progression's state but plays nothing.
    if (ratingOnly) {
        ShowRatingPage();
        LayoutPanels();
        return;
    }
    StartAtTempo(run->startTempo);
}

// This checks only the drill's type, so it stays true after the run stops until another drill is
// loaded.
bool DrillRunner::ProgressionRunning() const {
    return context_.drill.DrillType == drill_type::kProgression;
}

// Tempos of 0 or below are ignored. Only the panel and the drill change here, not the beat clock.
void DrillRunner::FollowRoundTempo(int tempo) {
    if (tempo == panel_.MM || tempo <= 0) {
        return;
    }
    mmTag_ = 1;
    panel_.MM = tempo;
    context_.drill.Tempo = tempo;
    PanelChanged();
    mmTag_ = 0;
}

// Steps are split evenly over the rounds, and the round is capped at the last one. With 32 steps
// in 4 rounds, step 17 is round 3. Seconds are rounded up, so 61,001 ms left shows as 2:02 only
// past two minutes; here it is 62 s, shown as "1:02".
std::string DrillRunner::ProgressionStatus(int stepIndex, int stepCount,
                                           std::int64_t msLeft) const {
    const int perRound = std::max(1, stepCount / std::max(1, progressionRounds_));
    const int round = std::min(stepIndex / perRound + 1, progressionRounds_);
    const std::int64_t seconds = (msLeft + 999) / 1000;
    const std::string secs = std::to_string(seconds % 60);
    return "Time round " + std::to_string(round) + " of " + std::to_string(progressionRounds_) +
           " \xC2\xB7 MM " + std::to_string(panel_.MM) + " \xC2\xB7 " +
           std::to_string(seconds / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs + " left";
}

// Beat positions of 10000 and above are double time and are ignored. The last two digits give the
// beat. The faint chord is shown only on the last beat of the last bar of a step, and only while
// the clock is at that same beat. With 4 beats per bar and 2 bars per step, 403 matches at bar 1,
// beat 3. The clock lock is released before drawing.
void DrillRunner::ShowComingChord(int beatPosition) {
    const TDAXDrill& drill = context_.drill;
    if (!drill.Running || !ProgressionRunning()) {
        return;
    }
    int comingAtom = -1;
    {
        auto state = context_.beatClock.Lock();
        // Progressions play neither double time nor question/answer cycles: the next step
        // is the next chord.
        const bool lastBeat =
            beatPosition < 10000 && beatPosition % 100 == state->beatsPerBar - 1 &&
            state->beat == beatPosition % 100 && state->bar == state->barsPerStep - 1;
        const int next = state->stepIndex + 1;
        if (state->freeRunning || state->stopped || !lastBeat || next >= state->stepCount ||
            next >= BeatClock::kMaxSteps) {
            return;
        }
        comingAtom = state->steps[static_cast<std::size_t>(next)].atom;
    }
    const TDAXAtom* atom = drill.Atom(comingAtom);
    // An atom with an empty first part leaves the fretboard's faint marks as they are.
    if (atom == nullptr || atom->First.Empty()) {
        return;
    }
    const AtomPart& part = atom->First;
    guitar_.SetFaintMarks(ShapeMarks(part.Frets, part.Fingering, part.RootPattern, part.Position,
                                     guitar_, part.Sharp, LabelCodeOfShowChoice(panel_.Show),
                                     GetParam(part.ChordText, "Name", "")));
}

}  // namespace kelwise
