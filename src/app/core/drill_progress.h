#pragma once
// What the drill panel says about a running drill: which question is asked and how long the
// run still lasts, and on the rating page how soon it closes by itself. Plain values read from
// the beat clock under its lock; the texts are the panel's status line.

#include <cstdint>
#include <string>

namespace kelwise {

// The part of the beat clock's state that the progress depends on.
struct ClockProgress {
    int stepIndex = 0;
    int stepCount = 0;
    int beatsPerBar = 4;
    int barsPerStep = 1;
    int tempo = 60;  // the tempo that plays
    bool doubleTime = false;
    // The question/answer cycle: a pair takes two steps, played back and forth.
    bool cycleEnabled = false;
    int cycleState = 0;
    bool doubleQuestion = false;
    bool doubleAnswer = false;
};

struct DrillProgress {
    int question = 0;  // 1-based
    int questions = 0;
    std::int64_t msLeft = 0;  // the current step counted whole
};

DrillProgress ReadProgress(const ClockProgress& clock);

// "Question 3 of 32 · 1:05 left".
std::string ProgressText(const DrillProgress& progress);

// The rating page closes by itself; in its last 15 seconds the status line counts down.
inline constexpr std::int64_t kRatingCountdownMs = 15000;
// "This page closes in 12 s: rate the drill (1–4), repeat it (R) or exit (X)" in the last
// 15 seconds, else empty.
std::string RatingCountdownText(std::int64_t msLeft);

}  // namespace kelwise
