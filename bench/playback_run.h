#pragma once
// Shared by the playback timing programs: the run they play (the default 4/4 groove with
// six-note strums at 200 beats per minute), the same run on a virtual clock as the ideal, and
// the report that compares the two message by message.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "playback/beat_clock.h"
#include "playback/groove.h"
#include "playback/offline_player.h"
#include "playback/playback.h"
#include "playback/recording_output.h"

namespace kelwise::bench {

inline constexpr int kTempo = 200;
inline constexpr std::uint64_t kSeed = 20240601;
inline constexpr int kCountIn = 4;
// A bar of four beats per step: 1.2 s at 200 bpm.
inline constexpr double kStepSeconds = 1.2;

inline const std::string& ChordOfStep(int step) {
    static const std::string chords[2] = {{45, 52, 57, 64, 69, 76}, {46, 53, 58, 65, 70, 77}};
    return chords[step % 2];
}

inline void Prepare(BeatClock& clock, int steps) {
    clock.SetTempo(kTempo);
    clock.SetMetre(1, 4, 4);
    clock.ClearSequence();
    for (int i = 0; i < steps; ++i) {
        clock.AddStep(ChordOfStep(i), i, 1);
    }
    clock.Reset();
    clock.LoadCurrentNotes();
    GrooveModel groove;
    ReadGrooveText(groove, DefaultGrooveText(0));
    StartGroove(groove, clock);
}

struct Options {
    double seconds = 60;
    bool realTime = true;
};

// --seconds N and --no-realtime; false (after a usage line) for anything else.
inline bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-realtime") == 0) {
            options.realTime = false;
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--no-realtime]\n", argv[0]);
            return false;
        }
    }
    return true;
}

inline int StepsFor(const Options& options) {
    return std::max(1, static_cast<int>(std::lround(options.seconds / kStepSeconds)));
}

// The run on a virtual clock: every message at the time it is due.
inline std::vector<TimedMessage> IdealRun(int steps) {
    BeatClock clock;
    Prepare(clock, steps);
    SeededRandom random(kSeed);
    OfflinePlayer player(clock, nullptr, random);
    return player.Play(kCountIn);
}

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// Prints the comparison; the last line reads
// "timing: mean_ms=... p99_ms=... max_ms=... cpu_percent=...". Returns the exit status: 0 when
// every message matched the ideal one.
inline int Report(const std::vector<TimedMessage>& ideal, const std::vector<TimedMessage>& real,
                  const Playback::RunStats& stats) {
    std::vector<double> errors;
    std::vector<double> noteOnErrors;  // the messages that start a sound
    std::size_t mismatched = 0;
    std::size_t worst = 0;
    double worstError = -1;
    std::size_t over = 0;  // messages later than 0.5 ms
    const std::size_t common = std::min(real.size(), ideal.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (real[i].word != ideal[i].word) {
            ++mismatched;
            continue;
        }
        const double error = static_cast<double>(real[i].time - stats.startNs - ideal[i].time);
        errors.push_back(std::abs(error) / 1e6);
        if ((real[i].word & 0xF0) == 0x90 && ((real[i].word >> 16) & 0x7F) != 0) {
            noteOnErrors.push_back(errors.back());
        }
        if (errors.back() > worstError) {
            worstError = errors.back();
            worst = i;
        }
        if (errors.back() > 0.5) {
            ++over;
        }
    }
    mismatched += std::max(real.size(), ideal.size()) - common;

    double mean = 0;
    for (double e : errors) {
        mean += e;
    }
    mean = errors.empty() ? 0 : mean / static_cast<double>(errors.size());
    const double p99 = Percentile(errors, 0.99);
    const double max = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    const double wall = static_cast<double>(stats.endNs - stats.startNs);
    const double cpu = wall > 0 ? 100.0 * static_cast<double>(stats.cpuNs) / wall : 0;

    std::printf("real-time priority: %s\n", stats.realTimePriority ? "yes" : "no");
    std::printf("messages: %zu sent, %zu expected, %zu compared, %zu differing\n", real.size(),
                ideal.size(), errors.size(), mismatched);
    std::printf("dropped sub-beats: %d\n", stats.droppedSubBeats);
    if (worstError >= 0) {
        std::printf(
            "latest message: %.3f ms late, due at %.3f s (word %06X); %zu later than 0.5 ms\n",
            worstError, static_cast<double>(ideal[worst].time) / 1e9, ideal[worst].word, over);
    }
    if (!noteOnErrors.empty()) {
        std::printf("note on: %zu compared, p99_ms=%.4f max_ms=%.4f\n", noteOnErrors.size(),
                    Percentile(noteOnErrors, 0.99),
                    *std::max_element(noteOnErrors.begin(), noteOnErrors.end()));
    }
    std::printf("targets: p99 <= 0.5 ms, max <= 2 ms, cpu <= 5 %%\n");
    std::printf("timing: mean_ms=%.4f p99_ms=%.4f max_ms=%.4f cpu_percent=%.2f\n", mean, p99, max,
                cpu);
    return mismatched == 0 ? 0 : 1;
}

// What runs beside the playback thread during a timed run (the busy window's thread): started
// before the run with the clock and the step count, finished after it with the run's seconds.
struct BesideTheRun {
    std::function<void(BeatClock& clock, int steps)> start;
    std::function<void(double seconds)> finish;
};

// Plays the run in real time through the recording output, with `beside` alongside (its
// parts may be empty), and reports the timing against the ideal run. `with` ends the first
// line ("" or " with a busy window").
inline int PlayTimedRun(int argc, char** argv, const char* with, const BesideTheRun& beside) {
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
    std::printf("playing %d steps (%.1f s) at %d bpm%s, %zu messages expected\n", steps,
                steps * kStepSeconds + kCountIn * 0.3, kTempo, with, ideal.size());
    std::fflush(stdout);
    if (beside.start) {
        beside.start(clock, steps);
    }
    playback.StartPlayback(&output, kCountIn);
    const Playback::RunStats stats = playback.WaitForRunEnd();
    if (beside.finish) {
        beside.finish(static_cast<double>(stats.endNs - stats.startNs) / 1e9);
    }
    playback.StopPlayback();
    return Report(ideal, output.Messages(), stats);
}

}  // namespace kelwise::bench
