#include "playback/playback.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <system_error>

namespace kelwise {
namespace {

constexpr int kRealTimePriority = 70;

std::int64_t ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

// Real-time scheduling when the system permits it.
bool RaiseThreadPriority() {
    sched_param param{};
    param.sched_priority = kRealTimePriority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace

struct Playback::Run {
    explicit Run(const TMidiThread::Params& params) : logic(params), midiOut(params.midiOut) {}
    TMidiThread logic;
    MidiSink* midiOut;
    std::thread thread;
    RunStats stats;  // written by the thread before it ends; read after join
    std::atomic<bool> done{false};
};

Playback::Playback(BeatClock& clock, CommandSink* target, RandomSource& random,
                   PlaybackTiming* timing)
    : clock_(clock),
      target_(target),
      bass_(random),
      random_(random),
      timing_(timing != nullptr ? *timing : realTiming_) {}

Playback::~Playback() {
    if (running_) {
        running_->logic.Terminate();
        finished_.swap(running_);
        JoinFinished();
        running_.reset();
    }
    JoinFinished();
}

void Playback::JoinFinished() {
    if (finished_ && finished_->thread.joinable()) {
        finished_->thread.join();
    }
}

bool Playback::StartPlayback(MidiSink* midiOut, int countInBeats) {
    clock_.MarkAllPatchesDirty();
    if (running_) {
        return true;
    }
    // The previous thread ends within a sub-beat and a 100 ms pause after being asked; it must
    // be gone before the bass generator and the output are handed on. It may still need the
    // clock's lock to finish, so it is joined before the lock is taken.
    JoinFinished();
    finished_.reset();

    auto s = clock_.Lock();
    const TMidiThread::Params params{clock_, midiOut, target_,       timing_,
                                     bass_,  random_, Transposition, countInBeats};
    running_ = std::make_unique<Run>(params);
    Run* run = running_.get();
    const bool wantRealTime = realTimePriority_;
    try {
        run->thread = std::thread([run, wantRealTime] {
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // wake from sleeps on time
            run->stats.realTimePriority = wantRealTime && RaiseThreadPriority();
            const std::int64_t cpuStart = ThreadCpuNs();
            run->logic.Run();
            run->stats.cpuNs = ThreadCpuNs() - cpuStart;
            run->stats.startNs = run->logic.RunStart();
            run->stats.endNs = RealTimeTiming().NowNs();
            run->stats.droppedSubBeats = run->logic.DroppedSubBeats();
            run->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        running_.reset();  // no thread to be had: nothing plays
        return false;
    }
    return true;
}

std::int64_t Playback::RunStartNs() const {
    return running_ ? running_->logic.RunStart() : 0;
}

void Playback::StopPlayback() {
    if (!running_) {
        return;
    }
    // The output the thread plays on; in the program this is the one MIDI output.
    if (MidiSink* out = running_->midiOut) {
        running_->logic.TerminateAndReset(*out);
    } else {
        running_->logic.Terminate();
    }
    // Only one thread is ever unjoined: StartPlayback joined the one before this.
    JoinFinished();
    finished_ = std::move(running_);
    GrooveChangeTime = 0;
}

bool Playback::ThreadAlive() const {
    const auto alive = [](const std::unique_ptr<Run>& run) {
        return run && run->thread.joinable() && !run->done.load(std::memory_order_acquire);
    };
    return alive(running_) || alive(finished_);
}

Playback::RunStats Playback::WaitForRunEnd() {
    if (running_ && running_->thread.joinable()) {
        running_->thread.join();
        return running_->stats;
    }
    JoinFinished();
    return finished_ ? finished_->stats : RunStats{};
}

}  // namespace kelwise
