#pragma once
// Today's practice plan: from the progress records and the practice log, the drills to play
// today, in this order: reviews that are due (the longest due first), drills rated Hard, then
// Medium (the least recently rated first), then the next pairs of the hundred that were never
// practised, in page order. Drills are taken in that order while they fit the session length
// the user chose; the first always goes in. The plan only reads the records: the review rules
// stay those of skill_records.h.
//
// A drill's duration is the median of its logged runs, else an estimate from its question count
// (at least a typical run's length) and the tempo stored for it. Plain C++; UI thread only.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelwise {

class Clock;
class PracticeLog;
class SkillSnapshot;
class TDataItem;
class TGroups;

// A drill the plan can offer: one of the drills of the 100 Chords page, or a progression.
struct PlanDrill {
    std::string key;                   // the progress records' key
    std::string link;                  // the drill link that starts it
    std::vector<std::string> records;  // its chords' records
    std::string chords;                // its chords as the page numbers them: "chords 7 and 8"
    int questions = 1;                 // questions of one run, estimated
    int group = -1;                    // the position of its group among the catalogue's groups
    int pair = -1;  // for the first group drill of a pair of the hundred: the pair's position
};

enum class PlanReason { kDue, kHard, kMedium, kNew };
// "due", "hard", "medium", "new".
std::string_view PlanReasonName(PlanReason reason);

struct PlanItem {
    const PlanDrill* drill = nullptr;  // into the catalogue the plan was made from
    PlanReason reason = PlanReason::kNew;
    double since = 0;  // the review date (due) or the date of the rating (hard, medium)
    int seconds = 0;   // the expected duration
};

// The session lengths to choose from, in minutes; the choice is the profile's "$PLANMIN".
inline constexpr int kSessionMinutes[] = {10, 20, 30};
inline constexpr int kDefaultSessionMinutes = 20;
int SessionMinutes(const TDataItem& profile);
void SetSessionMinutes(TDataItem& profile, int minutes);

// The drills of the pairs of the hundred and of the user's added groups, in page order: for
// each group its chords' three drills, then its three group drills. The chords' numbers are
// those of the groups' last numbering (TGroups::NumberChords).
std::vector<PlanDrill> PlanCatalogue(const TGroups& groups);

// The progressions the profile keeps records of (see progression_records.h), as drills the plan
// can offer: their link is the one last played for the record, or one made from the record's
// key when none was kept; `chords` names them ("Cm7 F7 Bbmaj7 in Bb"). Records whose key does
// not read are left out. Appended to the catalogue, they are planned as every other drill
// (they are never "new": they have no pair).
std::vector<PlanDrill> ProgressionPlanDrills(const TDataItem& profile, const SkillSnapshot& skills);

class PracticePlanner {
  public:
    // The catalogue must outlive the planner and the plans it makes.
    explicit PracticePlanner(const std::vector<PlanDrill>& catalogue);

    std::vector<PlanItem> Plan(const TDataItem& profile, const SkillSnapshot& skills,
                               const PracticeLog& log, int minutes) const;
    // The expected duration of one run, in seconds.
    int ExpectedSeconds(const PlanDrill& drill, const TDataItem& profile,
                        const std::unordered_map<std::string, int>& typical) const;
    const PlanDrill* Find(const std::string& key) const;

  private:
    const std::vector<PlanDrill>& catalogue_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

// The median seconds of the logged runs of every drill, by key in upper case.
std::unordered_map<std::string, int> TypicalSeconds(const PracticeLog& log);

// Reviews that fall due within `days` days from now and are not due yet.
int ReviewsDueWithin(const SkillSnapshot& skills, const Clock& clock, int days);

}  // namespace kelwise
