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
    return kelwise::bench::PlayTimedRun(argc, argv, "", {});
}
