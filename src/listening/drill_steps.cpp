#include "listening/drill_steps.h"

#include <algorithm>
#include <memory>

#include "chords/chord_record.h"
#include "music/tuning.h"
#include "playback/beat_clock.h"
#include "playback/playback_timing.h"
#include "practice/drill.h"

namespace kelwise {

namespace {

// The playback thread's sub-beat: whole nanoseconds, and the strum (and count-in click) a tenth
// of it after its start.
std::int64_t SubBeatNs(const BeatClock::Pace& pace) {
    return std::max<std::int64_t>(
        1, kNsPerSecond * 60 / (std::int64_t{pace.tempo} * pace.subStepsPerBeat));
}

double Seconds(std::int64_t ns) {
    return static_cast<double>(ns) / static_cast<double>(kNsPerSecond);
}

// In the question/answer cycle only the answer asks to be played (the states that show it).
bool AsksToPlay(const BeatClock::State& s) {
    return !s.cycleEnabled || s.cycleState == 6 || s.cycleState == 8;
}

}  // namespace

ExpectedChord ExpectedChordOf(const AtomPart& part, std::string_view tuning) {
    TDAXChord chord;
    chord.FromText(part.ChordText);
    const std::string strings = NormaliseTuning(tuning);
    ExpectedChord expected;
    for (int s = 1; s <= 6; ++s) {
        const auto i = static_cast<std::size_t>(s);
        expected.openNote[i] = TuningPitch(strings, s);
        const int column = chord.ColumnOf(s);
        if (column >= 0) {
            expected.note[i] = std::clamp(expected.openNote[i] + part.Position + column, 0, 127);
        }
    }
    return expected;
}

StepPlanner::StepPlanner(const TDAXDrill& drill, BeatClock& clock, int tempo, int countInBeats,
                         std::string_view tuning)
    : drill_(&drill),
      start_(std::make_unique<BeatClock>()),
      tempo_(tempo),
      countInBeats_(countInBeats),
      tuning_(tuning) {
    auto from = clock.Lock();
    auto to = start_->Lock();
    *to = *from;
}

StepPlanner::~StepPlanner() = default;
StepPlanner::StepPlanner(StepPlanner&&) noexcept = default;
StepPlanner& StepPlanner::operator=(StepPlanner&&) noexcept = default;

namespace {

// The step the clock stands at, when its part asks for a chord.
void AddStep(const TDAXDrill& drill, const BeatClock::State& s, std::string_view tuning,
             double seconds, double beatSeconds, int tempo, DrillTimeline& timeline) {
    const Step& step = s.steps[static_cast<std::size_t>(s.stepIndex)];
    const TDAXAtom* atom = drill.Atom(step.atom);
    const AtomPart* part = atom == nullptr  ? nullptr
                           : step.kind == 2 ? &atom->Second
                                            : &atom->First;
    if (part == nullptr || part->Empty()) {
        return;
    }
    ExpectedStep expected;
    expected.number = static_cast<int>(timeline.steps.size()) + 1;
    expected.stepIndex = s.stepIndex;
    expected.atom = step.atom;
    expected.kind = step.kind;
    expected.seconds = seconds;
    expected.beatSeconds = beatSeconds;
    expected.tempo = tempo;
    expected.name = part->DisplayName;
    expected.chord = ExpectedChordOf(*part, tuning);
    if (expected.chord.PlayedCount() > 0) {
        timeline.steps.push_back(std::move(expected));
    }
}

}  // namespace

DrillTimeline StepPlanner::Plan(const std::vector<TempoShift>& shifts, int maxSteps) const {
    // A scratch clock started as a run starts, so the kept state is left as it is.
    auto scratch = std::make_unique<BeatClock>();
    {
        auto from = start_->Lock();
        auto to = scratch->Lock();
        *to = *from;
    }
    scratch->SetTempo(tempo_);
    scratch->Reset();
    scratch->LoadCurrentNotes();
    bool freeRunning = false;
    {
        auto s = scratch->Lock();
        freeRunning = s->freeRunning;
    }

    DrillTimeline timeline;
    const BeatClock::Pace start = scratch->CurrentPace();
    const std::int64_t startSubBeat = SubBeatNs(start);
    // The count-in clicks once a beat, the first a tenth of a sub-beat in; the groove's first
    // sub-beat follows the last beat of the count-in. A free-running clock has no count-in and
    // starts one sub-beat late.
    std::int64_t firstClick = 0;
    std::int64_t now = startSubBeat;
    int countInPasses = 0;
    if (!freeRunning) {
        countInPasses = std::max(0, countInBeats_) * start.subStepsPerBeat;
        const bool clicks = countInPasses > 1 && start.subStepsPerBeat > 1;
        firstClick = clicks ? (startSubBeat + 5) / 10 : 0;
        now = 0;
    }
    timeline.firstClickSeconds = Seconds(firstClick);

    // Every sub-beat takes the tempo that holds when it starts.
    auto shift = shifts.begin();
    const auto takeShifts = [&] {
        for (; shift != shifts.end() && shift->seconds <= Seconds(now - firstClick); ++shift) {
            if (shift->tempo > 0) {
                scratch->SetTempo(shift->tempo);
            }
        }
    };
    for (int pass = 0; pass < countInPasses; ++pass) {
        takeShifts();
        now += SubBeatNs(scratch->CurrentPace());
    }

    int visits = 0;
    for (;;) {
        takeShifts();
        const BeatClock::Pace pace = scratch->CurrentPace();
        const std::int64_t subBeat = SubBeatNs(pace);
        {
            auto s = scratch->Lock();
            const bool firstOfStep =
                s->bar == 0 && s->beat == 0 && s->subStep == 0 && s->secondPass == 0;
            if (firstOfStep && ++visits > maxSteps) {
                break;
            }
            if (firstOfStep && AsksToPlay(*s) && s->stepIndex < s->stepCount) {
                AddStep(*drill_, *s, tuning_, Seconds(now - firstClick),
                        Seconds(subBeat * pace.subStepsPerBeat), pace.tempo, timeline);
            }
        }
        scratch->Tick();
        now += subBeat;
        if (scratch->Lock()->stopped) {
            break;
        }
    }
    timeline.endSeconds = Seconds(now - firstClick);
    return timeline;
}

void StepPlanner::HoldFollowedTempo(int fromStep) {
    kelwise::HoldFollowedTempo(*start_, fromStep);
}

void HoldFollowedTempo(BeatClock& clock, int fromStep) {
    auto s = clock.Lock();
    const int count = std::clamp(s->stepCount, 0, BeatClock::kMaxSteps);
    for (int i = std::max(1, fromStep); i < count; ++i) {
        s->steps[static_cast<std::size_t>(i)].tempo = 0;
    }
}

DrillTimeline ExpectedSteps(const TDAXDrill& drill, BeatClock& clock, int tempo, int countInBeats,
                            std::string_view tuning, int maxSteps) {
    return StepPlanner(drill, clock, tempo, countInBeats, tuning).Plan({}, maxSteps);
}

}  // namespace kelwise
