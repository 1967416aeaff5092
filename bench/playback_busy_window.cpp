// Timing of the playback thread while the window is busy with the beat clock: the run of
// playback_timing, with a second thread that takes the clock's lock over and over as the window
// does while a drill or a groove test plays. It edits grid cells and volumes (rewriting the
// values they hold, so the music stays that of the ideal run), reads the step and cycle state
// as the drill runner does at every step and beat, and now and then loads the whole step
// sequence again under one hold, as starting a drill does. Between two holds it works for a
// few microseconds without the lock.
//
//   playback_busy_window [--seconds N] [--no-realtime]
//
// The last line reads "timing: mean_ms=... p99_ms=... max_ms=... cpu_percent=...", followed by
// nothing else; a line before it says how often the window took the lock.
#include <atomic>
#include <chrono>
#include <thread>

#include "playback_run.h"

namespace {

using namespace kelwise;

// Work without the lock between two holds.
void Spin(std::chrono::microseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// One pass of what the window does with the clock; returns how many holds it took.
int WindowPass(BeatClock& clock, int steps, int pass) {
    const auto cell = static_cast<std::size_t>(pass % BeatClock::kCellsPerChannel);
    const auto row = static_cast<std::size_t>(pass % 9);
    {
        // A click on the groove grid, writing the value the cell holds.
        auto s = clock.Lock();
        s->cells[row][cell] = s->cells[row][cell];
    }
    Spin(std::chrono::microseconds(20));
    {
        // A volume knob turned to where it stands.
        auto s = clock.Lock();
        clock.SetVolume(static_cast<int>(row), s->volume[row]);
    }
    Spin(std::chrono::microseconds(20));
    {
        // The step shown, its atom, the cycle position and the beat strip's end check.
        auto s = clock.Lock();
        volatile int atom = s->steps[static_cast<std::size_t>(s->stepIndex)].atom;
        volatile bool shows = s->cycleEnabled && s->cycleState != 0 && !s->stopped;
        (void)atom;
        (void)shows;
    }
    Spin(std::chrono::microseconds(20));
    if (pass % 500 == 0) {
        // The sequence loaded again in one hold, as a drill start does.
        auto s = clock.Lock();
        const int count = s->stepCount;
        clock.ClearSequence();
        for (int i = 0; i < count && i < steps; ++i) {
            clock.AddStep(bench::ChordOfStep(i), i, 1);
        }
        clock.SetTempo(bench::kTempo);
        return 4;
    }
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    std::atomic<bool> done{false};
    long holds = 0;
    std::thread window;
    kelwise::bench::BesideTheRun busyWindow;
    busyWindow.start = [&](BeatClock& clock, int steps) {
        window = std::thread([&done, &holds, &clock, steps] {
            for (int pass = 0; !done.load(std::memory_order_relaxed); ++pass) {
                holds += WindowPass(clock, steps, pass);
            }
        });
    };
    busyWindow.finish = [&](double seconds) {
        done = true;
        window.join();
        std::printf("window: %ld lock holds, %.0f per second\n", holds,
                    seconds > 0 ? static_cast<double>(holds) / seconds : 0.0);
    };
    return kelwise::bench::PlayTimedRun(argc, argv, " with a busy window", busyWindow);
}
