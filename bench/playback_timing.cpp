// Timing of the playback thread: plays the default 4/4 groove with six-note strums at 200 beats
// per minute for one minute through the recording output in real time, and compares the time of
// every message with the time the same run gives on a virtual clock. Prints the error (mean,
// 99th percentile, maximum) and the playback thread's processor time per second of playing.
//
//   playback_timing [--seconds N] [--no-realtime]
//
// The last line reads "timing: mean_ms=... p99_ms=... max_ms=... cpu_percent=...".
#include "playback_run.h"

int main(int argc, char** argv) {
    using namespace kelwise;
    using namespace kelwise::bench;
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        return 2;
    }
    const int steps = StepsFor(options);
    const std::vector<TimedMessage> ideal = IdealRun(steps);

    BeatClock clock;
    Prepare(clock, steps);
    SeededRandom random(kSeed);
    RealTimeTiming time;
    RecordingOutput output(time, ideal.size() + 1024);
    Playback playback(clock, nullptr, random);
    playback.SetRealTimePriority(options.realTime);
    std::printf("playing %d steps (%.1f s) at %d bpm, %zu messages expected\n", steps,
                steps * kStepSeconds + kCountIn * 0.3, kTempo, ideal.size());
    std::fflush(stdout);
    playback.StartPlayback(&output, kCountIn);
    const Playback::RunStats stats = playback.WaitForRunEnd();
    playback.StopPlayback();
    return Report(ideal, output.Messages(), stats);
}
