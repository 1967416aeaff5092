/*
 * Turns a snapshot of the beat clock into the question being asked and the time the run still
 * lasts, and formats the status-line texts. ReadProgress first works out one step's length from
 * the tempo, the beats per bar, the bars per step and double time. It then counts the plays still
 * to come: a question/answer cycle plays each pair of steps several times, following its cycle
 * state, while a plain drill plays each step once. Both texts round milliseconds up to whole
 * seconds, so any remainder shows as a full second.
 */
#include "app/core/drill_progress.h"

#include <algorithm>
#include <array>

namespace kelwise {

namespace {

constexpr std::int64_t kMsPerMinute = 60000;
constexpr int kFallbackTempo = 60;  // as the clock plays a tempo of 0

// The cycle states one pair passes through, in order; the doubles add theirs.
int PlaysPerPair(const ClockProgress& c) {
    // Four plays without doubles (question, answer, question, answer). For example, with both
    // doubles a pair takes 8 steps' time.
    return 4 + (c.doubleQuestion ? 2 : 0) + (c.doubleAnswer ? 2 : 0);
}

// How many plays of the current pair are still to come, the current one included.
int PlaysLeftInPair(const ClockProgress& c) {
    // Position of each state in the pair's order 1, 2, [3, 4], 5, 6, [7, 8].
    const int q = c.doubleQuestion ? 2 : 0;
    // The state's place in the pair, with states 3 and 4 taking a place only when the question is
    // doubled. Without doubles, state 6 sits at place 3, so 4 - 3 = 1 play is left. With a doubled
    // question, state 5 sits at place 4, so 6 - 4 = 2 plays are left.
    std::array<int, 9> position{};
    position[1] = 0;
    position[2] = 1;
    position[3] = 2;
    position[4] = 3;
    position[5] = 2 + q;
    position[6] = 3 + q;
    position[7] = 4 + q;
    position[8] = 5 + q;
    // A cycle state of 0, the default, counts as state 1, and anything above 8 counts as state 8.
    const int state = std::clamp(c.cycleState, 1, 8);
    // The floor of 1 covers a state the pair does not pass through. For example, state 8 without a
    // doubled answer gives 4 - 5 and still counts as the current play.
    return std::max(1, PlaysPerPair(c) - position[static_cast<std::size_t>(state)]);
}

}  // namespace

DrillProgress ReadProgress(const ClockProgress& c) {
    DrillProgress progress;
    // Integer milliseconds per beat: at 120 a beat is 500 ms, so 4/4 makes a 2000 ms step, and
    // double time makes it 4000 ms.
    const std::int64_t beatMs = kMsPerMinute / (c.tempo > 0 ? c.tempo : kFallbackTempo);
    const std::int64_t stepMs =
        beatMs * std::max(1, c.beatsPerBar) * std::max(1, c.barsPerStep) * (c.doubleTime ? 2 : 1);
    // With no steps at all, the clamp's upper bound is 0, so the step is 0.
    const int step = std::clamp(c.stepIndex, 0, std::max(0, c.stepCount - 1));
    std::int64_t plays = 0;
    if (c.cycleEnabled) {
        // An odd last step forms no pair. The pair is held to the last one, so a step index beyond
        // the pairs still reads as the final question.
        const int pairs = c.stepCount / 2;
        const int pair = std::min(step / 2, std::max(0, pairs - 1));
        progress.question = pair + 1;
        progress.questions = pairs;
        // Example: 32 steps make 16 pairs. At the first pair in state 1 this gives 4 + 15 × 4 = 64
        // plays.
        plays = PlaysLeftInPair(c) +
                static_cast<std::int64_t>(std::max(0, pairs - pair - 1)) * PlaysPerPair(c);
    } else {
        progress.question = step + 1;
        progress.questions = c.stepCount;
        plays = c.stepCount - step;
    }
    // An empty clock has step 0 of 0 questions; this raises the count to 1, so the text reads
    // "Question 1 of 1".
    progress.questions = std::max(progress.questions, progress.question);
    progress.msLeft = plays * stepMs;
    return progress;
}

std::string ProgressText(const DrillProgress& p) {
    // The seconds are rounded up: 1 ms shows as 0:01, and 65000 ms shows as 1:05.
    const std::int64_t seconds = (p.msLeft + 999) / 1000;
    std::string text = "Question " + std::to_string(p.question) + " of " +
                       std::to_string(p.questions) + " \xC2\xB7 ";
    const std::string ss = std::to_string(seconds % 60);
    // One-digit seconds get a leading zero, so 65 s reads "1:05".
    text += std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss + " left";
    return text;
}

std::string RatingCountdownText(std::int64_t msLeft) {
    // Negative times and anything above the countdown's 15 s give an empty line. The 15000 ms
    // itself still counts down, from "15 s".
    if (msLeft > kRatingCountdownMs || msLeft < 0) {
        return {};
    }
    const std::int64_t seconds = (msLeft + 999) / 1000;
    return "This page closes in " + std::to_string(seconds) +
           " s: rate the drill (1\xE2\x80\x93"
           "4), repeat it (R) or exit (X)";
}

}  // namespace kelwise
