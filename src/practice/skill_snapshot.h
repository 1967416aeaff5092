#pragma once
// All progress records of a profile read in one pass over its variables, for pages and figures
// that look at every record at once (looking each up by name would walk the variables once per
// record). The values are read exactly as skill_records.h reads them: the first variable of a
// name counts, and a level of 3 whose review date has passed reads as kSkillDue.

#include <string>
#include <unordered_map>
#include <vector>

namespace kelwise {

class Clock;
class TDataItem;

struct SkillRecord {
    std::string key;  // as stored (upper case)
    int level = 0;    // the stored level, 3 read as kSkillDue while due
    double nextReview = 0;
    double lastSet = 0;
};

class SkillSnapshot {
  public:
    SkillSnapshot(const TDataItem& profile, const Clock& clock);

    // Every item with a stored level, in the order of the profile's variables.
    const std::vector<SkillRecord>& Records() const { return records_; }
    // The record of a key (any letter case), or null.
    const SkillRecord* Find(const std::string& key) const;

  private:
    std::vector<SkillRecord> records_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

}  // namespace kelwise
