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

DrillTimeline ExpectedSteps(const TDAXDrill& drill, BeatClock& clock, int tempo, int countInBeats,
                            std::string_view tuning, int maxSteps) {
    // A scratch clock started as a run starts, so the real one is left as it is.
    auto scratch = std::make_unique<BeatClock>();
    {
        auto from = clock.Lock();
        auto to = scratch->Lock();
        *to = *from;
    }
    scratch->SetTempo(tempo);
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
    if (!freeRunning) {
        const int passes = std::max(0, countInBeats) * start.subStepsPerBeat;
        const bool clicks = passes > 1 && start.subStepsPerBeat > 1;
        firstClick = clicks ? (startSubBeat + 5) / 10 : 0;
        now = passes * startSubBeat;
    }
    timeline.firstClickSeconds = Seconds(firstClick);

    int visits = 0;
    for (;;) {
        const BeatClock::Pace pace = scratch->CurrentPace();
        const std::int64_t subBeat = SubBeatNs(pace);
        {
            auto s = scratch->Lock();
            const bool firstOfStep =
                s->bar == 0 && s->beat == 0 && s->subStep == 0 && s->secondPass == 0;
            if (firstOfStep && ++visits > maxSteps) {
                break;
            }
            const auto index = static_cast<std::size_t>(s->stepIndex);
            if (firstOfStep && AsksToPlay(*s) && s->stepIndex < s->stepCount) {
                const Step& step = s->steps[index];
                const TDAXAtom* atom = drill.Atom(step.atom);
                const AtomPart* part = atom == nullptr  ? nullptr
                                       : step.kind == 2 ? &atom->Second
                                                        : &atom->First;
                if (part != nullptr && !part->Empty()) {
                    ExpectedStep expected;
                    expected.number = static_cast<int>(timeline.steps.size()) + 1;
                    expected.stepIndex = s->stepIndex;
                    expected.atom = step.atom;
                    expected.kind = step.kind;
                    expected.seconds = Seconds(now - firstClick);
                    expected.beatSeconds = Seconds(subBeat * pace.subStepsPerBeat);
                    expected.tempo = pace.tempo;
                    expected.name = part->DisplayName;
                    expected.chord = ExpectedChordOf(*part, tuning);
                    if (expected.chord.PlayedCount() > 0) {
                        timeline.steps.push_back(std::move(expected));
                    }
                }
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

}  // namespace kelwise
