#include "playback/midi_thread.h"

#include <algorithm>

#include "base/command_codes.h"
#include "playback/midi_message.h"

namespace kelwise {
namespace {

constexpr int kCountInNote = 37;
constexpr int kCountInVelocity = 64;
constexpr int kChordProgramBase = 24;
constexpr int kBassProgramBase = 32;
constexpr int kStrumChannel = 0;
constexpr int kHeldChordChannel = 1;
constexpr int kBassChannel = 2;

}  // namespace

TMidiThread::TMidiThread(const Params& params)
    : clock_(params.clock),
      midiOut_(params.midiOut),
      target_(params.target),
      timing_(params.timing),
      bass_(params.bass),
      random_(params.random),
      transposition_(params.transposition),
      countInBeats_(params.countInBeats) {}

int TMidiThread::ErrorBoxNumber(int result) {
    switch (result) {
        case kMidiErrInvalidHandle:
            return 3;
        case kMidiErrNotReady:
            return 2;
        case kMidiErrBadOpenMode:
            return 1;
        default:
            return result;
    }
}

void TMidiThread::Run() {
    lastDrumNote_.fill(0);
    for (auto& notes : sounding_) {
        notes.reset();
    }
    ending_ = false;
    stopping_ = false;
    errorPosted_ = false;
    clicks_ = 0;
    dropped_.store(0, std::memory_order_relaxed);
    bass_.ForgetLine();

    now_ = timing_.NowNs();
    runStart_.store(now_, std::memory_order_relaxed);
    Recompute();
    next_ = now_ + stepTicks_;

    bool freeRunning = false;
    {
        auto s = clock_.Lock();
        freeRunning = s->freeRunning;
    }
    const bool countedIn = freeRunning || CountIn();

    if (countedIn) {
        do {
            WaitForNext();
            if (!Terminated()) {
                if (now_ >= next_ + stepTicks_) {
                    // A whole sub-beat late: drop it and start the schedule again from now.
                    next_ = now_;
                    dropped_.fetch_add(1, std::memory_order_relaxed);
                } else {
                    PlaySubBeat();
                }
                next_ += stepTicks_;
            }
            if (stopping_) {
                ReleaseChannel(kStrumChannel, {});
                ReleaseChannel(kBassChannel, {});
                ReleaseChannel(kHeldChordChannel, {});
                Terminate();
            }
        } while (!Terminated() && !stopping_);
    }

    if (stopping_) {
        Post(CommandCode::RunEnded, kRunFinished);
    }
    // A run that ended by itself keeps its schedule to the last message; a stopped one pauses
    // from now.
    const std::int64_t pauseFrom = stopping_ ? lastDue_ : timing_.NowNs();
    timing_.WaitUntil(pauseFrom + kFinalPauseNs);
    if (midiOut_) {
        SilenceAllNotes(*midiOut_);
    }
    for (auto& notes : sounding_) {
        notes.reset();
    }
}

// The sub-beat length follows the tempo at every poll, so a tempo change needs no restart. The
// pace is read without the clock's lock.
void TMidiThread::Recompute() {
    const BeatClock::Pace pace = clock_.CurrentPace();
    stepTicks_ = std::max<std::int64_t>(
        1, kNsPerSecond * 60 / (std::int64_t{pace.tempo} * pace.subStepsPerBeat));
    strumSpan_ = (stepTicks_ + 5) / 10;
}

void TMidiThread::WaitForNext() {
    for (;;) {
        now_ = timing_.NowNs();
        Recompute();
        if (Terminated() || now_ >= next_) {
            return;
        }
        if (next_ - now_ > kPollNs) {
            timing_.SleepUntil(now_ + kPollNs);
        } else {
            timing_.WaitUntil(next_);
        }
    }
}

// One click per beat, a tenth of a sub-beat after the beat's start; the groove's first sub-beat
// follows one beat after the last click.
bool TMidiThread::CountIn() {
    const int subSteps = clock_.CurrentPace().subStepsPerBeat;
    next_ = now_;
    std::int64_t passStart = now_;
    const int passes = std::max(0, countInBeats_) * subSteps;
    for (int i = 0; i < passes; ++i) {
        if (Terminated()) {
            continue;
        }
        if (i % subSteps == 1) {
            timing_.WaitUntil(passStart + strumSpan_);
            ReportNoteOnResult(
                Send(NoteOnWord(kPercussionChannel, kCountInNote, kCountInVelocity)));
            ++clicks_;
            Post(CommandCode::CountInClick, clicks_);
        }
        WaitForNext();
        passStart = next_;
        next_ += stepTicks_;
    }
    return !Terminated();
}

// Everything a sub-beat plays, in one short hold of the clock's lock. Changes of program, pan
// and drum sound are taken from the clock here (their flags cleared); what is not sent goes back
// in FinishSubBeat.
void TMidiThread::TakePlan(SubBeatPlan& plan) {
    auto s = clock_.Lock();
    if (s->tempo <= 0) {
        s->tempo = BeatClock::kDefaultTempo;
    }
    plan.firstOfStep = s->bar == 0 && s->beat == 0 && s->subStep == 0;
    plan.strum = s->CellAt(kStrumChannel);
    plan.held = s->CellAt(kHeldChordChannel);
    plan.bass = s->CellAt(kBassChannel);
    plan.chord = s->currentNotes;
    plan.stepIndex = s->stepIndex;
    plan.stepNotes = s->StepNotes(s->stepIndex);
    for (int channel : {kStrumChannel, kHeldChordChannel, kBassChannel}) {
        const auto i = static_cast<std::size_t>(channel);
        plan.velocity[i] = s->volume[i];
        ChannelSettings& settings = plan.settings[i];
        settings.program = {s->patchDirty[i], s->patch[i], false};
        settings.pan = {s->panDirty[i], s->pan[i], false};
        s->patchDirty[i] = false;
        s->panDirty[i] = false;
    }
    plan.drumCount = 0;
    const int tracks = std::clamp(s->trackCount, 0, BeatClock::kChannels);
    for (int d = 0; d < tracks; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (s->trackKind[i] != kDrumTrack) {
            continue;
        }
        DrumHit& hit = plan.drums[static_cast<std::size_t>(plan.drumCount++)];
        hit = {d, s->drumNoteDirty[i], false, s->CellAt(d).strike, s->drumNote[i], s->volume[i]};
        s->drumNoteDirty[i] = false;
    }
}

void TMidiThread::PlaySubBeat() {
    lastDue_ = next_ + strumSpan_;
    SubBeatPlan plan;
    TakePlan(plan);

    // Strummed chord. Notes shared with the next chord keep sounding.
    const NoteString chord = (plan.strum.strike && !Terminated()) ? plan.chord : NoteString{};
    if (plan.strum.strike || plan.strum.release || Terminated() || plan.firstOfStep) {
        ReleaseChannel(kStrumChannel, chord);
    }
    // A failed program or pan change on this channel is tried again next sub-beat.
    SendChannelSettings(plan.settings[kStrumChannel], kStrumChannel, kChordProgramBase, true);
    if (!Terminated()) {
        if (plan.strum.strike && !ending_ && !stopping_) {
            Strum(chord, plan.strum.upStroke, plan.velocity[kStrumChannel]);
        } else {
            timing_.WaitUntil(next_ + strumSpan_);
        }
    }

    PlayDrums(plan);

    // Bass. Failed program or pan changes on channels 1 and 2 are not tried again.
    ChannelSettings& bassSettings = plan.settings[kBassChannel];
    if (!Terminated()) {
        if (plan.bass.strike || plan.bass.release || plan.firstOfStep) {
            ReleaseChannel(kBassChannel, {});
        }
        SendChannelSettings(bassSettings, kBassChannel, kBassProgramBase, false);
        if (plan.bass.strike && !ending_) {
            const int note = bass_.NextBassNote(plan.stepIndex, plan.stepNotes);
            StrikeNote(note, kBassChannel, plan.velocity[kBassChannel]);
        }
    } else {
        bassSettings.program.giveBack = bassSettings.program.taken;
        bassSettings.pan.giveBack = bassSettings.pan.taken;
    }

    // Held chord, all notes at once.
    ChannelSettings& heldSettings = plan.settings[kHeldChordChannel];
    if (!Terminated()) {
        if (plan.held.strike || plan.held.release || plan.firstOfStep) {
            ReleaseChannel(kHeldChordChannel, {});
        }
        SendChannelSettings(heldSettings, kHeldChordChannel, 0, false);
        if (plan.held.strike && !ending_) {
            for (std::size_t k = 0; k < plan.chord.size(); ++k) {
                StrikeNote(plan.chord[k], kHeldChordChannel, plan.velocity[kHeldChordChannel]);
            }
        }
    } else {
        heldSettings.program.giveBack = heldSettings.program.taken;
        heldSettings.pan.giveBack = heldSettings.pan.taken;
    }

    FinishSubBeat(plan);
}

// Drums play unless the run was asked to end; a changed sound first switches the old note off.
void TMidiThread::PlayDrums(SubBeatPlan& plan) {
    for (int k = 0; k < plan.drumCount; ++k) {
        DrumHit& hit = plan.drums[static_cast<std::size_t>(k)];
        if (Terminated()) {
            hit.giveBack = hit.soundChanged;
            continue;
        }
        const auto track = static_cast<std::size_t>(hit.track);
        if (hit.soundChanged) {
            Send(NoteOffWord(kPercussionChannel, lastDrumNote_[track], 0));
        }
        if (!Terminated() && hit.strike) {
            StrikeNote(hit.note, kPercussionChannel, hit.velocity);
            lastDrumNote_[track] = hit.note;
        }
    }
}

// The second hold of the sub-beat: changes that were not sent go back to the clock, the clock
// ticks, and the end of the sequence is noticed. One sub-beat after the clock stopped, the run
// stops.
void TMidiThread::FinishSubBeat(const SubBeatPlan& plan) {
    auto s = clock_.Lock();
    for (int channel : {kStrumChannel, kHeldChordChannel, kBassChannel}) {
        const auto i = static_cast<std::size_t>(channel);
        const ChannelSettings& settings = plan.settings[i];
        s->patchDirty[i] = s->patchDirty[i] || settings.program.giveBack;
        s->panDirty[i] = s->panDirty[i] || settings.pan.giveBack;
    }
    for (int k = 0; k < plan.drumCount; ++k) {
        const DrumHit& hit = plan.drums[static_cast<std::size_t>(k)];
        const auto i = static_cast<std::size_t>(hit.track);
        s->drumNoteDirty[i] = s->drumNoteDirty[i] || hit.giveBack;
    }
    clock_.Tick();
    if (ending_) {
        stopping_ = true;
    }
    if (s->stopped) {
        ending_ = true;
    }
}

// The channel's program (base + patch) and pan, when they changed. With `retry` a change whose
// send failed goes back to the clock and out again at the next sub-beat.
void TMidiThread::SendChannelSettings(ChannelSettings& settings, int channel, int programBase,
                                      bool retry) {
    if (settings.program.taken) {
        const int result = Send(ProgramChangeWord(channel, programBase + settings.program.value));
        settings.program.giveBack = result != kMidiOk && retry;
    }
    if (settings.pan.taken) {
        const int result = Send(ControlChangeWord(channel, kPanController, settings.pan.value));
        settings.pan.giveBack = result != kMidiOk && retry;
    }
}

// The strum ends a tenth of a sub-beat after the sub-beat's start; its notes are spread evenly
// before that, lowest first for a down-stroke, highest first for an up-stroke.
void TMidiThread::Strum(const NoteString& chord, bool up, int velocity) {
    const std::int64_t end = next_ + strumSpan_;
    const auto n = static_cast<std::int64_t>(chord.size());
    if (n == 0) {
        timing_.WaitUntil(end);
        return;
    }
    const std::int64_t gap = strumSpan_ / n;
    // t(k) = end - (k - 1) * gap, k = 1 .. n.
    auto pointFor = [&](std::int64_t k) { return end - (k - 1) * gap; };
    if (!up) {
        for (std::int64_t k = 1; k <= n; ++k) {
            timing_.WaitUntil(pointFor(n - k + 1));
            StrikeNote(chord[static_cast<std::size_t>(k - 1)], kStrumChannel, velocity);
        }
    } else {
        for (std::int64_t k = n; k >= 1; --k) {
            timing_.WaitUntil(pointFor(k));
            StrikeNote(chord[static_cast<std::size_t>(k - 1)], kStrumChannel, velocity);
        }
    }
}

void TMidiThread::TerminateAndReset(MidiSink& output) {
    const std::lock_guard guard(sendGuard_);
    Terminate();
    output.Reset();
}

// Once the run is asked to end no note starts.
int TMidiThread::Send(std::uint32_t word) {
    if (midiOut_ == nullptr) {
        return kMidiErrInvalidHandle;
    }
    const std::lock_guard guard(sendGuard_);
    if (IsNoteOn(word) && Terminated()) {
        return kMidiOk;
    }
    return midiOut_->ShortMsg(word);
}

// Melodic notes follow the transposition; a positive velocity is humanised a little. The note
// counts as sounding until it is released, whatever the output answered; a Note On with velocity
// 0 switches it off, as devices read it.
bool TMidiThread::StrikeNote(int note, int channel, int velocity) {
    if (channel != kPercussionChannel) {
        note += transposition_.load(std::memory_order_relaxed);
    }
    velocity = std::clamp(velocity, 0, 127);
    if (velocity > 0) {
        velocity = std::min(127, random_.Random(velocity / 10) + velocity - velocity / 20);
    }
    const std::uint32_t word = NoteOnWord(channel, note, velocity);
    const int result = Send(word);
    sounding_[static_cast<std::size_t>(channel & 0x0F)].set(static_cast<std::size_t>(Data1(word)),
                                                            velocity > 0);
    ReportNoteOnResult(result);
    return result == kMidiOk;
}

// Note Off, lowest note first, for every note the channel sounds whose note as the clock stores
// it (before transposition) is not in `keep`. Notes that do not sound get nothing: on a port at
// 31,250 baud a Note Off takes about a millisecond.
void TMidiThread::ReleaseChannel(int channel, const NoteString& keep) {
    auto& sounding = sounding_[static_cast<std::size_t>(channel)];
    if (sounding.none()) {
        return;
    }
    const int shift =
        channel == kPercussionChannel ? 0 : transposition_.load(std::memory_order_relaxed);
    for (int note = 0; note < 128; ++note) {
        const auto bit = static_cast<std::size_t>(note);
        if (!sounding.test(bit)) {
            continue;
        }
        const int stored = note - shift;
        if (stored >= 0 && stored < 256 && keep.Contains(stored)) {
            continue;
        }
        Send(NoteOffWord(channel, note));
        sounding.reset(bit);
    }
}

// The window shows the first failing Note On of a run; a silent run (no output) shows nothing,
// and an out-of-memory result is ignored.
void TMidiThread::ReportNoteOnResult(int result) {
    if (result == kMidiOk || result == kMidiErrNoMemory || midiOut_ == nullptr || errorPosted_) {
        return;
    }
    errorPosted_ = true;
    Post(CommandCode::MidiSendError, ErrorBoxNumber(result));
}

void TMidiThread::Post(CommandCode code, int argument) {
    if (target_) {
        target_->PostCommand(code, argument);
    }
}

}  // namespace kelwise
