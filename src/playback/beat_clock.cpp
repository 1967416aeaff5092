/*
 * Implements BeatClock: the setters change the shared State under the lock, and State reads the
 * grid and the steps. Tick is called once per sub-beat. It posts a beat position at the start of
 * each beat and rolls sub-beats into beats, beats into bars and bars into steps. In double time
 * each step is played twice. AdvanceStep picks the next index, either in a straight line or
 * through the question/answer cycle. Beat then wraps or stops at the end of the sequence, applies
 * the step's own tempo and loads its notes. The pace is packed into one atomic word that Access
 * writes as it releases the lock.
 */
#include "playback/beat_clock.h"

#include <algorithm>

#include "base/command_codes.h"

namespace kelwise {
namespace {

// Channels 0 to 15 are valid. Setters ignore any other channel, and CellAt reads it as silence.
bool ValidChannel(int channel) {
    return channel >= 0 && channel < BeatClock::kChannels;
}

// The second chord is the first with each note raised by one.
constexpr std::array<int, 6> kTestChord1 = {45, 52, 57, 64, 69, 76};
constexpr std::array<int, 6> kTestChord2 = {46, 53, 58, 65, 70, 77};

NoteString NotesOf(const std::array<int, 6>& notes) {
    NoteString result;
    for (int note : notes) {
        result.Append(note);
    }
    return result;
}

}  // namespace

// Outside the grid every flag is false, including beats 8 and up that a long bar can reach. A
// strike is any of the low three bits, a release is exactly 8, and an up-stroke is bit 4. For
// example, 12 is a strike and an up-stroke but not a release.
CellFlags BeatClock::State::CellAt(int channel) const {
    if (!ValidChannel(channel) || beat < 0 || beat >= kGridBeats || subStep < 0 ||
        subStep >= kGridSubSteps) {
        return {};
    }
    const int value = cells[static_cast<std::size_t>(channel)]
                           [static_cast<std::size_t>(beat * kGridSubSteps + subStep)];
    return {(value & 7) != 0, value == 8, (value & 4) != 0};
}

NoteString BeatClock::State::StepNotes(int index) const {
    // Checking both stepCount and kMaxSteps makes the -1 that the cycle can reach, and any index
    // past the sequence, read as empty.
    if (index < 0 || index >= stepCount || index >= kMaxSteps) {
        return {};
    }
    return steps[static_cast<std::size_t>(index)].notes;
}

BeatClock::Pace BeatClock::CurrentPace() const {
    // The acquire load pairs with the release store in PublishPace. Tempo 65 at 4 sub-beats is
    // stored as (65 << 32) | 4.
    const std::uint64_t packed = pace_.load(std::memory_order_acquire);
    return {static_cast<int>(packed >> 32), static_cast<int>(packed & 0xFFFF'FFFFu)};
}

void BeatClock::PublishPace() {
    const auto tempo = static_cast<std::uint32_t>(std::max(1, state_.PlayingTempo()));
    // SetMetre does not check its values, so a count of zero or less is published as 1.
    const auto subSteps = static_cast<std::uint32_t>(std::max(1, state_.subStepsPerBeat));
    pace_.store((std::uint64_t{tempo} << 32) | subSteps, std::memory_order_release);
}

void BeatClock::SetNotificationTarget(CommandSink* target) {
    auto lock = Lock();
    target_ = target;
}

void BeatClock::SetTempo(int bpm) {
    // The new tempo reaches CurrentPace only when `lock` is destroyed, because Access publishes
    // the pace then. A bpm of 0 or less plays at 60.
    auto lock = Lock();
    state_.tempo = bpm;
}

void BeatClock::SetMetre(int barsPerStep, int beatsPerBar, int subStepsPerBeat) {
    // Nothing is checked here. In Tick and Beat, a count of 1 or less ends its unit on every tick,
    // because the tests use >=.
    auto lock = Lock();
    state_.barsPerStep = barsPerStep;
    state_.beatsPerBar = beatsPerBar;
    state_.subStepsPerBeat = subStepsPerBeat;
}

void BeatClock::SetDoubleTime(bool on) {
    auto lock = Lock();
    state_.doubleTime = on;
}

void BeatClock::Reset() {
    auto lock = Lock();
    state_.stepIndex = 0;
    state_.bar = 0;
    state_.beat = 0;
    state_.subStep = 0;
    state_.secondPass = 0;
    state_.stopped = false;
    // stepCount, the steps and currentNotes are kept. Only the position, the stop flag and the
    // tempo change.
    state_.tempo = state_.PlayingTempo();
}

void BeatClock::ClearSequence() {
    auto lock = Lock();
    state_.stepCount = 0;
    // Each step is reset, not just the count, so old notes and tempos cannot come back when steps
    // are added again.
    state_.steps.fill(Step{});
}

bool BeatClock::AddStep(std::string_view notes, int atom, int kind, int tempo) {
    auto lock = Lock();
    if (state_.stepCount < 0 || state_.stepCount >= kMaxSteps) {
        return false;
    }
    Step& step = state_.steps[static_cast<std::size_t>(state_.stepCount)];
    // Each char of `notes` becomes one note.
    step.notes.Assign(notes);
    step.atom = atom;
    step.kind = kind;
    step.tempo = tempo;
    ++state_.stepCount;
    return true;
}

void BeatClock::LoadTestSequence() {
    auto lock = Lock();
    state_.stepIndex = 0;
    // Only the notes of steps 0 and 1 are written, and currentNotes is not loaded.
    // LoadCurrentNotes does that.
    state_.stepCount = 2;
    state_.steps[0].notes = NotesOf(kTestChord1);
    state_.steps[1].notes = NotesOf(kTestChord2);
}

void BeatClock::LoadCurrentNotes() {
    auto lock = Lock();
    // An index outside the sequence gives empty notes.
    state_.currentNotes = state_.StepNotes(state_.stepIndex);
    state_.displayNotes = state_.currentNotes;
}

void BeatClock::SetPatch(int channel, int value) {
    auto lock = Lock();
    if (ValidChannel(channel)) {
        state_.patch[static_cast<std::size_t>(channel)] = value;
        // The dirty flag tells the playback thread to send the new value again.
        state_.patchDirty[static_cast<std::size_t>(channel)] = true;
    }
}

void BeatClock::MarkAllPatchesDirty() {
    auto lock = Lock();
    state_.patchDirty.fill(true);
}

void BeatClock::SetPan(int channel, int value) {
    auto lock = Lock();
    if (ValidChannel(channel)) {
        state_.pan[static_cast<std::size_t>(channel)] = value;
        state_.panDirty[static_cast<std::size_t>(channel)] = true;
    }
}

void BeatClock::SetDrumNote(int channel, int value) {
    auto lock = Lock();
    if (ValidChannel(channel)) {
        // For example, value 7 is stored as MIDI note 42.
        state_.drumNote[static_cast<std::size_t>(channel)] = value + 35;
        state_.drumNoteDirty[static_cast<std::size_t>(channel)] = true;
    }
}

void BeatClock::SetVolume(int channel, int value) {
    auto lock = Lock();
    if (ValidChannel(channel)) {
        // The volume has no dirty flag.
        state_.volume[static_cast<std::size_t>(channel)] = value;
    }
}

CellFlags BeatClock::CellAt(int channel) {
    auto lock = Lock();
    // This locking wrapper is for callers that do not hold the lock. Code that holds Lock() calls
    // State::CellAt directly.
    return state_.CellAt(channel);
}

NoteString BeatClock::CurrentNotes() {
    auto lock = Lock();
    // The result is a copy, so it stays valid after the lock is released.
    return state_.currentNotes;
}

// Normal time with 4 beats gives 400 to 403. Double time with 4 beats gives 10800 to 10803 on the
// first pass and 10804 to 10807 on the second, because secondPass adds beatsPerBar.
int BeatClock::BeatPositionValue(const State& s) {
    if (s.doubleTime) {
        return 10000 + 200 * s.beatsPerBar + s.secondPass * s.beatsPerBar + s.beat;
    }
    return s.beatsPerBar * 100 + s.beat;
}

void BeatClock::Tick() {
    auto lock = Lock();
    State& s = state_;
    // The position is posted before counting, so it names the beat that starts with this tick.
    if (s.subStep == 0) {
        Post(CommandCode::BeatPosition, BeatPositionValue(s));
    }
    ++s.subStep;
    if (s.subStep >= s.subStepsPerBeat) {
        s.subStep = 0;
        Beat(s);
    }
}

void BeatClock::Beat(State& s) {
    ++s.beat;
    if (s.beat < s.beatsPerBar) {
        return;
    }
    s.beat = 0;
    ++s.bar;
    if (s.bar < s.barsPerStep) {
        return;
    }
    s.bar = 0;
    // On the first pass of double time, the bars of the same step play again before the step
    // advances.
    if (s.doubleTime && s.secondPass == 0) {
        s.secondPass = 1;
        return;
    }
    s.secondPass = 0;

    AdvanceStep(s);
    // The check that tempoNotifyEvery is positive keeps the modulo from dividing by zero. With 4,
    // points come at steps 4 and 8. A cycle index of -1 never matches.
    if (s.tempoNotify && s.tempoNotifyEvery > 0 && s.stepIndex % s.tempoNotifyEvery == 0) {
        Post(CommandCode::TempoPoint, 0);
    }
    // Passing the last step always wraps to 0. Unless the clock is free running it stops, and
    // position 0 marks the end.
    if (s.stepIndex >= s.stepCount) {
        s.stepIndex = 0;
        if (!s.freeRunning) {
            s.stopped = true;
            Post(CommandCode::BeatPosition, 0);
        }
    }
    // Once stopped, later step changes post nothing and keep the last step's notes until Reset
    // clears the flag.
    if (!s.stopped) {
        // The bounds check covers index -1 from the cycle. A step tempo of 0 keeps the tempo that
        // was playing.
        if (s.stepIndex >= 0 && s.stepIndex < kMaxSteps &&
            s.steps[static_cast<std::size_t>(s.stepIndex)].tempo > 0) {
            s.tempo = s.steps[static_cast<std::size_t>(s.stepIndex)].tempo;
        }
        Post(CommandCode::StepChanged, 0);
        s.currentNotes = s.StepNotes(s.stepIndex);
        s.displayNotes = s.currentNotes;
    }
}

// Question/answer drills show a pair as i, i+1, i (then i+1, i again with doubleQuestion),
// i+1 (again with doubleAnswer), then move to the next pair.
void BeatClock::AdvanceStep(State& s) {
    // Without the cycle, the step simply moves on, and Beat handles the end of the sequence.
    if (!s.cycleEnabled) {
        ++s.stepIndex;
        return;
    }
    // State 0 and unknown states hold the step. For example, from index 0 in state 1 with neither
    // double flag set, the walk goes 1, 0, 1, 2, 3, 2, 3, 4.
    switch (s.cycleState) {
        case 0:
            return;
        case 1:
            s.cycleState = 2;
            ++s.stepIndex;
            return;
        case 2:
            s.cycleState = s.doubleQuestion ? 3 : 5;
            --s.stepIndex;
            return;
        case 3:
            s.cycleState = 4;
            ++s.stepIndex;
            return;
        case 4:
            s.cycleState = 5;
            --s.stepIndex;
            return;
        case 5:
            s.cycleState = 6;
            ++s.stepIndex;
            return;
        case 6:
            if (s.doubleAnswer) {
                s.cycleState = 7;
                --s.stepIndex;
            } else {
                s.cycleState = 1;
                ++s.stepIndex;
            }
            return;
        case 7:
            s.cycleState = 8;
            ++s.stepIndex;
            return;
        case 8:
            s.cycleState = 1;
            ++s.stepIndex;
            return;
        default:
            return;
    }
}

void BeatClock::Post(CommandCode code, int argument) {
    // With a null target the command is dropped.
    if (target_) {
        target_->PostCommand(code, argument);
    }
}

}  // namespace kelwise
