#pragma once
// The score of a listened drill run: chords right out of chords asked, the strings most often
// wrong, mean and spread of the timing, and the rating it suggests; and the rule by which tempo
// follows the player from one time round to the next. Plain C++.
//
// The suggestion uses the program's rating scale (1 Hard, 2 Medium, 3 Easy; Mastered is left to
// the learner):
//   Easy    at least 90 % right, |mean| at most 60 ms and spread at most 80 ms;
//   Medium  at least 60 % right (or Easy's share with loose timing);
//   Hard    below 60 % right, or nothing asked.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "listening/step_matcher.h"

namespace kelwise {

struct ListenScore;

namespace suggested_rating {
inline constexpr int kHard = 1;
inline constexpr int kMedium = 2;
inline constexpr int kEasy = 3;
}  // namespace suggested_rating

inline constexpr double kEasyShare = 0.90;
inline constexpr double kMediumShare = 0.60;
inline constexpr double kEasyMeanMs = 60.0;
inline constexpr double kEasySpreadMs = 80.0;

struct DrillScore {
    int right = 0;  // steps accepted
    int asked = 0;  // steps that asked to play
    int heard = 0;  // steps with a strum
    // How often each string (1..6; index 0 unused) was missing or sounded when it should not,
    // over the heard steps.
    std::array<int, 7> stringFaults{};
    // Strings with faults, most often wrong first (ties: the higher string first).
    std::vector<int> wrongStrings;
    // Over the heard steps; 0 when none.
    double meanMs = 0.0;
    double spreadMs = 0.0;  // standard deviation
    int suggestedRating = suggested_rating::kHard;

    double Share() const { return asked > 0 ? static_cast<double>(right) / asked : 0.0; }
    int Percent() const;
};

DrillScore ScoreDrill(const std::vector<StepVerdict>& verdicts);
int SuggestRating(int right, int asked, double meanMs, double spreadMs);
// "Hard", "Medium", "Easy", "Mastered"; empty for anything else.
const char* RatingName(int rating);

// "score: right=N of=M mean_ms=X spread_ms=Y suggested=Easy" and, when strings were wrong,
// " strings=2,5": the last line of kelwise --listen-drill.
std::string ScoreLine(const DrillScore& score);
// One step's line: "step 3 Cmaj7 at 4.00 s: accepted, +12 ms" / "...: string 2 missing, -30 ms" /
// "...: not heard".
std::string StepLine(const ExpectedStep& step, const StepVerdict& verdict);

// The tempo after a time round: up by `step` with at least 90 % right, down by it under 60 %,
// else the same; within [low, high].
int FollowTempo(int tempo, const DrillScore& round, int step, int low, int high);

// How the tempo follows the player through a run: the steps that ask to play taken in time rounds
// of `roundSteps`, and `step` up or down after each within [low, high].
struct FollowRule {
    static constexpr int kDefaultStep = 5;
    int roundSteps = 4;
    int step = kDefaultStep;
    int low = 60;
    int high = 200;
};

// Follows one run's verdicts as they settle, one time round at a time.
class TempoFollower {
  public:
    // `settled`: steps already settled when the tempo begins to follow; their rounds are past.
    explicit TempoFollower(FollowRule rule, int settled = 0)
        : rule_(rule), rounds_(settled / std::max(1, rule.roundSteps)) {}
    // When the next time round lies within the `settled` leading steps: the tempo after it
    // (FollowTempo of its score from `tempo`, possibly the same), and the round counts as
    // done; none while it is still being played. Call again until none, a round at a time.
    std::optional<int> NextRound(const std::vector<StepVerdict>& verdicts, int settled, int tempo);
    int RoundsDone() const { return rounds_; }
    const FollowRule& Rule() const { return rule_; }

  private:
    FollowRule rule_;
    int rounds_ = 0;
};

// The score as the practice log keeps it.
ListenScore ToListenScore(const DrillScore& score);

}  // namespace kelwise
