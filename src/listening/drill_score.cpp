/*
 * Turns the per-step verdicts of a drill into a score, text lines and tempo changes. ScoreDrill
 * counts heard and accepted steps, takes the mean and population spread of the heard timings, and
 * ranks strings by how often they were wrong; SuggestRating then rates the result. ScoreLine,
 * StepLine and ToListenScore render or store it. FollowTempo moves a tempo by one step on a
 * round's share, and TempoFollower::NextRound feeds it one fixed-size round of settled verdicts
 * per call, counting the rounds it has used.
 */
#include "listening/drill_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "practice/practice_log.h"

namespace kelwise {

namespace {

// Clamping to ±1e6 ms before rounding keeps the int conversion in range for any finite input.
int RoundedMs(double ms) {
    return static_cast<int>(std::lround(std::clamp(ms, -1e6, 1e6)));
}

// Only positive values get a plus: 12.4 gives "+12 ms", -30 gives "-30 ms" and 0.3 gives "0 ms".
std::string SignedMs(double ms) {
    const int rounded = RoundedMs(ms);
    std::string text = rounded > 0 ? "+" : "";
    text += std::to_string(rounded);
    text += " ms";
    return text;
}

// Heard and Silent are right. A string asked for but not heard, or heard but not asked for, is
// wrong.
bool StringWrong(const StringVerdict& string) {
    return string.state == StringState::Missing || string.state == StringState::Sounding;
}

}  // namespace

int DrillScore::Percent() const {
    return asked > 0 ? static_cast<int>(std::lround(100.0 * Share())) : 0;
}

int SuggestRating(int right, int asked, double meanMs, double spreadMs) {
    // A negative count or nothing asked gives Hard. No path returns rating 4.
    if (asked <= 0 || right < 0) {
        return suggested_rating::kHard;
    }
    const double share = static_cast<double>(right) / asked;
    // Easy needs the share and both timing limits at once. Otherwise only the Medium share is
    // tested, so 9 of 10 with a mean of 61 ms is Medium.
    if (share >= kEasyShare && std::abs(meanMs) <= kEasyMeanMs && spreadMs <= kEasySpreadMs) {
        return suggested_rating::kEasy;
    }
    return share >= kMediumShare ? suggested_rating::kMedium : suggested_rating::kHard;
}

DrillScore ScoreDrill(const std::vector<StepVerdict>& verdicts) {
    DrillScore score;
    // Every step counts as asked, heard or not, so unheard steps lower the share.
    score.asked = static_cast<int>(verdicts.size());
    double sum = 0.0;
    for (const StepVerdict& verdict : verdicts) {
        if (!verdict.heard) {
            continue;
        }
        ++score.heard;
        sum += verdict.timingMs;
        if (verdict.accepted) {
            ++score.right;
        } else if (verdict.chord.heardAnything) {
            for (int s = 1; s <= 6; ++s) {
                const auto i = static_cast<std::size_t>(s);
                if (StringWrong(verdict.chord.strings[i])) {
                    ++score.stringFaults[i];
                }
            }
        }
    }
    // A second pass divides the squared deviations by heard, not heard - 1. With nothing heard,
    // neither mean nor spread is computed.
    if (score.heard > 0) {
        score.meanMs = sum / score.heard;
        double squares = 0.0;
        for (const StepVerdict& verdict : verdicts) {
            if (verdict.heard) {
                squares += (verdict.timingMs - score.meanMs) * (verdict.timingMs - score.meanMs);
            }
        }
        score.spreadMs = std::sqrt(squares / score.heard);
    }
    for (int s = 1; s <= 6; ++s) {
        if (score.stringFaults[static_cast<std::size_t>(s)] > 0) {
            score.wrongStrings.push_back(s);
        }
    }
    // Strings start in order 1 to 6, and the stable sort puts the most frequent first while ties
    // keep the lower string first.
    std::stable_sort(score.wrongStrings.begin(), score.wrongStrings.end(), [&](int a, int b) {
        return score.stringFaults[static_cast<std::size_t>(a)] >
               score.stringFaults[static_cast<std::size_t>(b)];
    });
    score.suggestedRating = SuggestRating(score.right, score.asked, score.meanMs, score.spreadMs);
    return score;
}

const char* RatingName(int rating) {
    switch (rating) {
        case 1:
            return "Hard";
        case 2:
            return "Medium";
        case 3:
            return "Easy";
        case 4:
            return "Mastered";
        default:
            return "";
    }
}

std::string ScoreLine(const DrillScore& score) {
    std::string line = "score: right=" + std::to_string(score.right) +
                       " of=" + std::to_string(score.asked) +
                       " mean_ms=" + std::to_string(RoundedMs(score.meanMs)) +
                       " spread_ms=" + std::to_string(RoundedMs(score.spreadMs)) +
                       " suggested=" + RatingName(score.suggestedRating);
    if (!score.wrongStrings.empty()) {
        line += " strings=";
        for (std::size_t i = 0; i < score.wrongStrings.size(); ++i) {
            if (i > 0) {
                line += ',';
            }
            line += std::to_string(score.wrongStrings[i]);
        }
    }
    return line;
}

std::string StepLine(const ExpectedStep& step, const StepVerdict& verdict) {
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", step.seconds);
    std::string line = "step " + std::to_string(step.number) + " " +
                       (step.name.empty() ? std::string("(unnamed)") : step.name) + " at " + at +
                       " s: ";
    if (!verdict.heard) {
        return line + "not heard";
    }
    return line + DescribeVerdict(verdict.chord) + ", " + SignedMs(verdict.timingMs);
}

int FollowTempo(int tempo, const DrillScore& round, int step, int low, int high) {
    // Swapping reversed bounds keeps low <= high, which std::clamp requires.
    if (low > high) {
        std::swap(low, high);
    }
    int next = tempo;
    // The tempo rises at the easy share, falls below the medium share and stays in between.
    // Nothing asked keeps the tempo, and the clamp turns 118 + 5 into 120.
    if (round.asked > 0) {
        if (round.Share() >= kEasyShare) {
            next = tempo + step;
        } else if (round.Share() < kMediumShare) {
            next = tempo - step;
        }
    }
    return std::clamp(next, low, high);
}

std::optional<int> TempoFollower::NextRound(const std::vector<StepVerdict>& verdicts, int settled,
                                            int tempo) {
    // A round size of zero or less is taken as one step.
    const int size = std::max(1, rule_.roundSteps);
    // Round k covers verdicts k*size to (k+1)*size - 1. It is scored only when all of them are
    // settled and present, so a partial last round never scores.
    const int from = rounds_ * size;
    const int to = from + size;
    if (settled < to || static_cast<int>(verdicts.size()) < to) {
        return std::nullopt;
    }
    // Each call scores at most one round. When several have settled, the caller must call again,
    // passing the tempo the last call returned.
    ++rounds_;
    const std::vector<StepVerdict> round(verdicts.begin() + from, verdicts.begin() + to);
    return FollowTempo(tempo, ScoreDrill(round), rule_.step, rule_.low, rule_.high);
}

ListenScore ToListenScore(const DrillScore& score) {
    ListenScore stored;
    stored.right = score.right;
    stored.asked = score.asked;
    // Timings are stored rounded to whole milliseconds.
    stored.meanMs = RoundedMs(score.meanMs);
    stored.spreadMs = RoundedMs(score.spreadMs);
    stored.suggested = score.suggestedRating;
    stored.wrongStrings = score.wrongStrings;
    return stored;
}

}  // namespace kelwise
