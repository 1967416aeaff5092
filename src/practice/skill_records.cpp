/*
 * Keeps per-item practice records as profile variables, each under its own key prefix: skill
 * level, review count, next review date, last practice date and tempo. Level 3 is the reviewed
 * level. Setting it schedules the next review from kReviewIntervals, indexed by how many reviews
 * were done, and a level-3 item past its review date reads back as kSkillDue. Setting any other
 * level deletes the schedule and count. Dates are day numbers, and practice days run from 3 a.m.
 * to 3 a.m.
 */
#include "practice/skill_records.h"

#include <algorithm>
#include <cmath>

#include "base/html_text.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

// The practice day changes at 3 a.m.
constexpr double kDayStartOffset = 0.125;

std::string Level(std::string_view key) {
    return "$CS@" + std::string(key);
}
std::string Count(std::string_view key) {
    return "$RC#" + std::string(key);
}
std::string Review(std::string_view key) {
    return "$RD#" + std::string(key);
}
std::string Last(std::string_view key) {
    return "$LD#" + std::string(key);
}
std::string Tempo(std::string_view key) {
    return "$GMM@" + std::string(key);
}

// Shifting before truncating moves early hours into the previous day: 2 a.m. on day 45000 is
// 45000.083, giving 44999.958 and so day 44999.
double PracticeDay(double date) {
    return std::trunc(date - kDayStartOffset);
}

}  // namespace

bool IsDue(const TDataItem& profile, std::string_view key, const Clock& clock) {
    const double next = NextReviewDate(profile, key);
    // A zero date means nothing is scheduled, so the item is never due; otherwise it is due only
    // once the review date lies strictly before the current day number.
    return next > 0 && next < DayNumberOf(clock.Now());
}

int GetSkill(const TDataItem& profile, std::string_view key, const Clock& clock) {
    const int level = profile.GetInt(Level(key), 0);
    // Only level 3 can read as due; the stored level is not changed.
    return level == 3 && IsDue(profile, key, clock) ? kSkillDue : level;
}

void SetSkill(TDataItem& profile, std::string_view key, int level, const Clock& clock) {
    // The previous state is read before the level is overwritten. The count rises only when a due
    // item is set to 3 again; setting 3 earlier reschedules with the same count.
    const int previous = GetSkill(profile, key, clock);
    const double now = DayNumberOf(clock.Now());
    profile.SetInt(Level(key), level);
    if (level == 3) {
        const int count = ReviewCount(profile, key);
        // The clamp keeps the index in 0..3: a count of 5 uses kReviewIntervals[3], so intervals
        // stop growing after the fourth.
        const int interval = kReviewIntervals[std::clamp(count, 0, 3)];
        if (previous == kSkillDue) {
            profile.SetInt(Count(key), count + 1);
        }
        profile.SetReal(Review(key), now + interval);
    } else {
        // Exact names: a "*" in a key must not take other items' records with it.
        profile.DeleteVar("REAL#" + Review(key), TDataItem::kAnyVar, NameMatch::kExact);
        profile.DeleteVar(Count(key), TDataItem::kAnyVar, NameMatch::kExact);
    }
    profile.SetReal(Last(key), now);
}

double NextReviewDate(const TDataItem& profile, std::string_view key) {
    return profile.GetReal(Review(key), 0);
}

int ReviewCount(const TDataItem& profile, std::string_view key) {
    return profile.GetInt(Count(key), 0);
}

std::string SkillImage(const TDataItem& profile, std::string_view key, const Clock& clock) {
    return "<img border=0 src=\"ChordSkill" + std::to_string(GetSkill(profile, key, clock)) +
           "\" Height=11 Width=11 transp align=middle alt=\"" + HtmlAttributeText(key) + "\">";
}

std::string LastPractised(const TDataItem& profile, std::string_view key, const Clock& clock) {
    const double last = profile.GetReal(Last(key), 0);
    const double day = PracticeDay(last);
    // Day numbers beyond year 9999 are no dates either.
    if (day <= 100 || day > 3e6) {
        return "N/A";
    }
    const double today = PracticeDay(DayNumberOf(clock.Now()));
    if (day == today) {
        return "today";
    }
    if (day == today - 1) {
        return "yesterday";
    }
    // Two practice days or more apart, for example days 44996 and 44999, gives "3 days ago".
    return std::to_string(static_cast<long long>(today - day)) + " days ago";
}

double LastPractisedDate(const TDataItem& profile, std::string_view key) {
    return profile.GetReal(Last(key), 0);
}

int PracticeDayOf(double date) {
    const double day = PracticeDay(date);
    // Out-of-range days give 0, with the same upper bound as LastPractised.
    return day > 0 && day <= 3e6 ? static_cast<int>(day) : 0;
}

int GetItemTempo(const TDataItem& profile, std::string_view key) {
    const int tempo = profile.GetInt(Tempo(key), Get(profile, setting::kDefaultTempo));
    // A tempo under 30, stored or taken from the default setting, is replaced by 90.
    return tempo < 30 ? 90 : tempo;
}

void SetItemTempo(TDataItem& profile, std::string_view key, int value) {
    profile.SetInt(Tempo(key), value);
}

}  // namespace kelwise
