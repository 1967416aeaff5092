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
}

// The sub-beat length follows the tempo at every poll, so a tempo change needs no restart.
void TMidiThread::Recompute() {
    auto s = clock_.Lock();
    if (s->tempo <= 0) {
        s->tempo = BeatClock::kDefaultTempo;
    }
    const std::int64_t subSteps = std::max(1, s->subStepsPerBeat);
    stepTicks_ = std::max<std::int64_t>(1, kNsPerSecond * 60 / (s->tempo * subSteps));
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
    int subSteps = 1;
    {
        auto s = clock_.Lock();
        subSteps = std::max(1, s->subStepsPerBeat);
    }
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

void TMidiThread::PlaySubBeat() {
    lastDue_ = next_ + strumSpan_;
    {
        auto s = clock_.Lock();
        const bool firstOfStep = s->bar == 0 && s->beat == 0 && s->subStep == 0;

        // Strummed chord. Notes shared with the next chord keep sounding.
        CellFlags cell = s->CellAt(kStrumChannel);
        const NoteString chord = (cell.strike && !Terminated()) ? s->currentNotes : NoteString{};
        if (cell.strike || cell.release || Terminated() || firstOfStep) {
            ReleaseChannel(kStrumChannel, chord);
        }
        // A failed program or pan change on this channel is tried again next sub-beat.
        SendChannelSettings(*s, kStrumChannel, kChordProgramBase, true);
        if (!Terminated()) {
            if (cell.strike && !ending_ && !stopping_) {
                Strum(chord, cell.upStroke, s->volume[kStrumChannel]);
            } else {
                timing_.WaitUntil(next_ + strumSpan_);
            }
        }

        // Drums.
        if (!Terminated()) {
            const int tracks = std::clamp(s->trackCount, 0, BeatClock::kChannels);
            for (int d = 0; d < tracks; ++d) {
                const auto i = static_cast<std::size_t>(d);
                if (s->trackKind[i] != kDrumTrack) {
                    continue;
                }
                if (s->drumNoteDirty[i]) {
                    s->drumNoteDirty[i] = false;
                    Send(NoteOffWord(kPercussionChannel, lastDrumNote_[i], 0));
                }
                if (!Terminated() && s->CellAt(d).strike) {
                    StrikeNote(s->drumNote[i], kPercussionChannel, s->volume[i]);
                    lastDrumNote_[i] = s->drumNote[i];
                }
            }
        }

        // Bass. Failed program or pan changes on channels 1 and 2 are not tried again.
        if (!Terminated()) {
            cell = s->CellAt(kBassChannel);
            if (cell.strike || cell.release || firstOfStep) {
                ReleaseChannel(kBassChannel, {});
            }
            SendChannelSettings(*s, kBassChannel, kBassProgramBase, false);
            if (cell.strike && !ending_) {
                const int note = bass_.NextBassNote(s->stepIndex, s->StepNotes(s->stepIndex));
                StrikeNote(note, kBassChannel, s->volume[kBassChannel]);
            }
        }

        // Held chord, all notes at once.
        if (!Terminated()) {
            cell = s->CellAt(kHeldChordChannel);
            if (cell.strike || cell.release || firstOfStep) {
                ReleaseChannel(kHeldChordChannel, {});
            }
            SendChannelSettings(*s, kHeldChordChannel, 0, false);
            if (cell.strike && !ending_) {
                const NoteString notes = s->currentNotes;
                for (std::size_t k = 0; k < notes.size(); ++k) {
                    StrikeNote(notes[k], kHeldChordChannel, s->volume[kHeldChordChannel]);
                }
            }
        }
    }

    clock_.Tick();

    if (ending_) {
        stopping_ = true;
    }
    auto s = clock_.Lock();
    if (s->stopped) {
        ending_ = true;
    }
}

// The channel's program (base + patch) and pan, when they changed. With `retry` a change whose
// send failed stays marked and goes out again at the next sub-beat.
void TMidiThread::SendChannelSettings(BeatClock::State& s, int channel, int programBase,
                                      bool retry) {
    const auto i = static_cast<std::size_t>(channel);
    if (s.patchDirty[i]) {
        s.patchDirty[i] = false;
        if (Send(ProgramChangeWord(channel, programBase + s.patch[i])) != kMidiOk && retry) {
            s.patchDirty[i] = true;
        }
    }
    if (s.panDirty[i]) {
        s.panDirty[i] = false;
        if (Send(ControlChangeWord(channel, kPanController, s.pan[i])) != kMidiOk && retry) {
            s.panDirty[i] = true;
        }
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

int TMidiThread::Send(std::uint32_t word) {
    return midiOut_ ? midiOut_->ShortMsg(word) : kMidiErrInvalidHandle;
}

// Melodic notes follow the transposition; a positive velocity is humanised a little.
bool TMidiThread::StrikeNote(int note, int channel, int velocity) {
    if (channel != kPercussionChannel) {
        note += transposition_.load(std::memory_order_relaxed);
    }
    velocity = std::clamp(velocity, 0, 127);
    if (velocity > 0) {
        velocity = std::min(127, random_.Random(velocity / 10) + velocity - velocity / 20);
    }
    const int result = Send(NoteOnWord(channel, note, velocity));
    ReportNoteOnResult(result);
    return result == kMidiOk;
}

// `keep` holds notes as the clock stores them; the Note Off goes to the note as it sounds.
void TMidiThread::ReleaseChannel(int channel, const NoteString& keep) {
    const int shift =
        channel == kPercussionChannel ? 0 : transposition_.load(std::memory_order_relaxed);
    for (int note = 10; note <= 120; ++note) {
        if (!keep.Contains(note)) {
            Send(NoteOffWord(channel, note + shift));
        }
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
