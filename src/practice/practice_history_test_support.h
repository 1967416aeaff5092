#pragma once
// A learner's three months with the program, for tests, pictures and benchmarks: most days one
// to four runs of the drills of the next pairs in page order, each rated as a learner would
// (Hard at first, then Medium, then Easy), the Easy ones reviewed when due. Header only; never
// part of a library.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/day_numbers.h"
#include "base/platform.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/skill_records.h"

namespace kelwise::testing {

// The history is written day by day, so its clock only needs to stand still at a given time.
class StandingClock : public Clock {
  public:
    void SetNow(double dayNumber) { now_ = dayNumber; }
    LocalTime Now() const override { return LocalTimeOf(now_); }
    std::int64_t TickMs() const override { return 0; }

  private:
    double now_ = 0.0;
};

// Fills `profile` with 90 days of practice ending the day before `today`; returns the runs.
inline int FillThreeMonths(TDataItem& profile, const std::vector<PlanDrill>& catalogue,
                           double today) {
    StandingClock clock;
    PracticeLog log = LoadPracticeLog(profile);
    std::vector<const PlanDrill*> started;
    std::size_t next = 0;
    int runs = 0;
    for (int day = 90; day >= 1; --day) {
        // A day off in five, and fewer runs on weekends' eves.
        if (day % 5 == 2) {
            continue;
        }
        const int count = 1 + (day * 7) % 4;
        for (int r = 0; r < count; ++r) {
            const double when = std::floor(today) - day + 0.75 + r * 0.01;
            clock.SetNow(when);
            const PlanDrill* drill = nullptr;
            if (r == 0) {
                // Something new every practised day while there is something new.
                while (next < catalogue.size() && catalogue[next].pair < 0) {
                    ++next;
                }
                if (next < catalogue.size()) {
                    drill = &catalogue[next++];
                    started.push_back(drill);
                }
            }
            if (drill == nullptr && !started.empty()) {
                drill = started[static_cast<std::size_t>(day * 13 + r * 7) % started.size()];
            }
            if (drill == nullptr) {
                continue;
            }
            const int level = std::clamp(GetSkill(profile, drill->key, clock), 0, 4);
            const int rating = level == 0 ? 1 : std::min(level + 1, 3);
            SetSkill(profile, drill->key, rating, clock);
            const int tempo = 70 + 5 * std::min(level, 4) + (day % 3);
            SetItemTempo(profile, drill->key, tempo);
            PracticeEntry entry;
            entry.when = when;
            entry.kind = drill->key[0] - '0';
            entry.key = drill->key;
            entry.tempoStart = tempo;
            entry.tempoEnd = tempo + 4;
            entry.seconds = 150 + (day * 37 + r * 11) % 120;
            entry.rating = rating;
            entry.chords = drill->chords;
            log.Append(entry);
            ++runs;
        }
    }
    StorePracticeLog(profile, log);
    return runs;
}

}  // namespace kelwise::testing
