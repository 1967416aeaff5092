/*
 * Builds the snapshot in two passes. The first pass walks the profile's variables once, with names
 * upper-cased. Level variables become records, and byKey_ keeps each record's index; review and
 * last-set dates go into maps that live only during construction. The second pass joins the dates
 * to the records and marks due items. The first variable of each name wins everywhere, because
 * emplace never overwrites an entry already present.
 */
#include "practice/skill_snapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/platform.h"
#include "base/text_util.h"
#include "practice/skill_records.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

constexpr std::string_view kLevelPrefix = "$CS@";
constexpr std::string_view kReviewPrefix = "REAL#$RD#";
constexpr std::string_view kLastPrefix = "REAL#$LD#";

// As TDataItem::GetReal reads a date: "." or "," before the fraction, blanks around it; anything
// else reads as none.
double DateFromText(std::string_view stored) {
    // A comma becomes a dot, so " 46357,5 " reads as 46357.5. A partial parse, an error or a
    // non-finite value gives 0, which callers treat as no date.
    std::string text(Trim(stored));
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value
                                                                                            : 0;
}

}  // namespace

SkillSnapshot::SkillSnapshot(const TDataItem& profile, const Clock& clock) {
    std::unordered_map<std::string, double> reviews;
    std::unordered_map<std::string, double> lasts;
    for (const TVarData& var : profile.Vars()) {
        // Keys are stored upper-cased, which is why Find upper-cases its argument.
        const std::string name = UpperCase(var.Name);
        if (var.VarType == TDataItem::kIntVar && name.starts_with(kLevelPrefix)) {
            std::string key = name.substr(kLevelPrefix.size());
            // A duplicate level name fails to emplace and is skipped. The map stores an index
            // rather than a pointer because push_back may move the vector.
            if (byKey_.emplace(key, records_.size()).second) {
                records_.push_back({std::move(key), var.IntValue, 0, 0});
            }
        } else if (var.VarType == TDataItem::kStringVar && name.starts_with(kReviewPrefix)) {
            // A value that does not read counts as none, as the first such variable decides.
            reviews.emplace(name.substr(kReviewPrefix.size()), DateFromText(var.StrValue));
        } else if (var.VarType == TDataItem::kStringVar && name.starts_with(kLastPrefix)) {
            lasts.emplace(name.substr(kLastPrefix.size()), DateFromText(var.StrValue));
        }
    }
    // The current moment, on the same day-number scale as the stored dates, so the two can be
    // compared.
    const double now = DayNumberOf(clock.Now());
    for (SkillRecord& record : records_) {
        if (const auto review = reviews.find(record.key); review != reviews.end()) {
            record.nextReview = review->second;
        }
        if (const auto last = lasts.find(record.key); last != lasts.end()) {
            record.lastSet = last->second;
        }
        // A review date of 0 means none or unreadable and never makes an item due. Only a date
        // strictly before now does.
        if (record.level == 3 && record.nextReview > 0 && record.nextReview < now) {
            record.level = kSkillDue;
        }
    }
}

const SkillRecord* SkillSnapshot::Find(const std::string& key) const {
    const auto found = byKey_.find(UpperCase(key));
    // The pointer stays valid while the snapshot lives, since records_ does not change after
    // construction.
    return found == byKey_.end() ? nullptr : &records_[found->second];
}

}  // namespace kelwise
