#include "practice/progress_series.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "practice/practice_log.h"
#include "practice/skill_records.h"

namespace kelwise {

namespace {

// The practice day changes at 3 a.m.
constexpr double kPracticeDayStart = 0.125;

// A drill's level and review date as the skill records would hold them after the logged
// ratings: Easy schedules a review after kReviewIntervals (longer for every review that was
// due when it was rated Easy again), any other rating drops the review.
struct ReplayedSkill {
    int rating = 0;
    int reviews = 0;
    double review = 0;

    bool DueAt(double when) const { return rating == 3 && review > 0 && review < when; }

    void Rate(int newRating, double when) {
        if (newRating == 3) {
            // The interval counts the confirmed reviews before this one.
            const bool confirmsReview = DueAt(when);
            review = when + kReviewIntervals[std::clamp(reviews, 0, 3)];
            reviews += confirmsReview ? 1 : 0;
        } else {
            reviews = 0;
            review = 0;
        }
        rating = newRating;
    }

    ProgressLevel LevelAt(double when) const {
        return DueAt(when) ? kLevelDue : static_cast<ProgressLevel>(rating - 1);
    }
};

}  // namespace

ProgressSeries ComputeProgressSeries(const PracticeLog& log, int today, int weeks,
                                     int tempoDrills) {
    ProgressSeries series;
    weeks = std::max(weeks, 1);
    const int days = weeks * 7;
    series.firstDay = today - days + 1;
    series.minutesPerDay.assign(static_cast<std::size_t>(days), 0);
    series.minutesPerWeek.assign(static_cast<std::size_t>(weeks), 0);
    series.levelsPerWeek.assign(static_cast<std::size_t>(weeks), {});

    std::vector<long long> secondsPerDay(static_cast<std::size_t>(days), 0);
    for (const auto& [day, total] : log.DayTotals()) {
        if (day >= series.firstDay && day <= today) {
            secondsPerDay[static_cast<std::size_t>(day - series.firstDay)] += total.seconds;
        }
    }
    for (int d = 0; d < days; ++d) {
        const long long seconds = secondsPerDay[static_cast<std::size_t>(d)];
        series.minutesPerDay[static_cast<std::size_t>(d)] = static_cast<int>((seconds + 30) / 60);
        series.minutesPerWeek[static_cast<std::size_t>(d / 7)] += static_cast<int>(seconds);
    }
    for (int& week : series.minutesPerWeek) {
        week = (week + 30) / 60;
    }

    // Ratings in the order they were given; each week counts every drill's latest rating.
    std::vector<const PracticeEntry*> rated;
    std::unordered_map<std::string, std::size_t> byKey;
    for (const PracticeEntry& entry : log.Entries()) {
        if (PracticeDayOf(entry.when) > today) {
            continue;
        }
        if (entry.rating > 0) {
            rated.push_back(&entry);
        }
        auto [at, added] = byKey.emplace(entry.key, series.tempos.size());
        if (added) {
            series.tempos.push_back({entry.key, entry.chords, 0, {}});
        }
        DrillTempoSeries& drill = series.tempos[at->second];
        ++drill.runs;
        drill.points.emplace_back(entry.when, entry.tempoEnd);
    }
    std::stable_sort(
        rated.begin(), rated.end(),
        [](const PracticeEntry* a, const PracticeEntry* b) { return a->when < b->when; });
    std::unordered_map<std::string, ReplayedSkill> skills;
    std::size_t next = 0;
    for (int w = 0; w < weeks; ++w) {
        const int weekEnd = series.firstDay + w * 7 + 6;
        while (next < rated.size() && PracticeDayOf(rated[next]->when) <= weekEnd) {
            skills[rated[next]->key].Rate(rated[next]->rating, rated[next]->when);
            ++next;
        }
        // The week ends when its last practice day does.
        const double end = weekEnd + 1 + kPracticeDayStart;
        std::array<int, kProgressLevels>& levels =
            series.levelsPerWeek[static_cast<std::size_t>(w)];
        for (const auto& [key, skill] : skills) {
            ++levels[static_cast<std::size_t>(skill.LevelAt(end))];
        }
    }

    std::stable_sort(
        series.tempos.begin(), series.tempos.end(),
        [](const DrillTempoSeries& a, const DrillTempoSeries& b) { return a.runs > b.runs; });
    if (series.tempos.size() > static_cast<std::size_t>(std::max(tempoDrills, 0))) {
        series.tempos.resize(static_cast<std::size_t>(std::max(tempoDrills, 0)));
    }
    for (DrillTempoSeries& drill : series.tempos) {
        std::stable_sort(drill.points.begin(), drill.points.end());
    }
    return series;
}

}  // namespace kelwise
