/*
 * Builds the list of drills a practice plan can offer and picks from it the drills that fit a
 * session of a chosen length. PlanCatalogue turns the chord groups shown on the page into drills,
 * and ProgressionPlanDrills turns progression skill records into drills. PracticePlanner indexes a
 * catalogue by key, ignoring case. Plan then fills the session in a fixed order: due reviews, hard
 * drills, medium drills, and then new pair drills from groups not yet practised. Time per drill
 * comes from the median of logged runs, or from an estimate from tempo and question count when a
 * drill has none.
 */
#include "practice/practice_plan.h"

#include <algorithm>
#include <unordered_set>

#include "base/platform.h"
#include "base/text_util.h"
#include "practice/atom_building.h"
#include "practice/chord_groups.h"
#include "practice/practice_log.h"
#include "practice/progression_link.h"
#include "practice/progression_records.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

// Profile integer holding the chosen session length in minutes; only values listed in
// kSessionMinutes are read or written.
constexpr std::string_view kSessionVariable = "$PLANMIN";
// A question takes a bar of four beats; a run starts with a bar of count-in.
constexpr int kBeatsPerQuestion = 4;
constexpr int kCountInBeats = 4;
// Runs of the page's drills repeat their questions: a finger-training run of one chord or of a
// pair plays about 300 beats, which is the least a drill without logged runs is expected to take.
constexpr long long kLeastRunBeats = 300;
// The fret ranges FillDrillFromLink gives a single chord and a list.
constexpr int kSingleRangeEnd = 12;
constexpr int kListRangeEnd = 7;
// Each chord and each chord list of a group is offered as three drills, kinds 1 to 3; the kind
// digit starts both the drill key and the link.
constexpr int kKindsPerChord = 3;

// Counts the chord's positions between fret 1 and `high`, but never fewer than one, so a chord
// with no position in range still counts as one question.
int Positions(const TDAXChord& chord, int high) {
    return std::max(1, static_cast<int>(PositionsInRange(chord, 1, high).size()));
}

// True for pair groups that are not basic, and for added groups that are neither pairs nor basic;
// every other group is left out of the catalogue.
bool OnPage(const TGroup& group) {
    const bool pair = group.IsPair() && !group.IsBasic();
    const bool added = group.IsAdded() && !group.IsPair() && !group.IsBasic();
    return pair || added;
}

// "chord 7", "chords 7 and 8", "chords 1, 2 and 3", as the page numbers them.
std::string ChordNumbersText(const std::vector<int>& numbers) {
    // For {1, 2, 3} this gives "chords 1, 2 and 3". An empty list gives "chords " alone, but the
    // callers here always pass at least one number.
    std::string text = numbers.size() == 1 ? "chord " : "chords ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == numbers.size() ? " and " : ", ";
        }
        text += std::to_string(numbers[i]);
    }
    return text;
}

// `drill` points into the planner's catalogue. `since` is the date carried into the plan item, and
// `order` is the sort key; new drills use 0 for both.
struct Candidate {
    const PlanDrill* drill;
    PlanReason reason;
    double since;
    double order;
};

}  // namespace

// kNew, and any value not listed in the switch, gives "new".
std::string_view PlanReasonName(PlanReason reason) {
    switch (reason) {
        case PlanReason::kDue:
            return "due";
        case PlanReason::kHard:
            return "hard";
        case PlanReason::kMedium:
            return "medium";
        case PlanReason::kNew:
            break;
    }
    return "new";
}

// A stored value outside kSessionMinutes, or no stored value, gives the default.
int SessionMinutes(const TDataItem& profile) {
    const int minutes = profile.GetInt(kSessionVariable, kDefaultSessionMinutes);
    return std::ranges::find(kSessionMinutes, minutes) != std::end(kSessionMinutes)
               ? minutes
               : kDefaultSessionMinutes;
}

// Values outside kSessionMinutes are dropped silently and leave the stored value as it was.
void SetSessionMinutes(TDataItem& profile, int minutes) {
    if (std::ranges::find(kSessionMinutes, minutes) != std::end(kSessionMinutes)) {
        profile.SetInt(kSessionVariable, minutes);
    }
}

// `groupIndex` counts only the groups kept on the page, and `pair` counts only the pair groups
// among them, so both index the page's own numbering.
std::vector<PlanDrill> PlanCatalogue(const TGroups& groups) {
    std::vector<PlanDrill> catalogue;
    int groupIndex = 0;
    int pair = 0;
    for (int g = 0; g < groups.Count(); ++g) {
        const TGroup& group = *groups.Get(g);
        if (!OnPage(group) || group.Count() == 0) {
            continue;
        }
        std::string records;
        std::vector<std::string> texts;
        std::vector<int> numbers;
        int listQuestions = 0;
        for (int i = 0; i < group.Count(); ++i) {
            const TDAXChord& chord = *group.Get(i);
            const std::string record = chord.ToText();
            // The page numbers chords from 1, while ChordNumber counts from 0.
            const int number = chord.ChordNumber + 1;
            for (int k = 1; k <= kKindsPerChord; ++k) {
                const std::string kind = std::to_string(k);
                // A single-chord drill is keyed by kind and fret string. Its questions are the
                // chord's positions up to fret 12, and it has no pair index.
                catalogue.push_back({kind + chord.FretString(),
                                     "ChordDrill@" + kind + record,
                                     {record},
                                     ChordNumbersText({number}),
                                     Positions(chord, kSingleRangeEnd),
                                     groupIndex,
                                     -1});
            }
            // Every record is followed by a comma, so a list of two chords gives "a,b,", including
            // the trailing comma.
            records += record + ",";
            texts.push_back(record);
            numbers.push_back(number);
            // List drills use the narrower range up to fret 7, summed over the group's chords.
            listQuestions += Positions(chord, kListRangeEnd);
        }
        // A group with a single chord gets no list drill, only its per-chord drills.
        if (group.Count() > 1) {
            const bool isPair = group.IsPair();
            for (int k = 1; k <= kKindsPerChord; ++k) {
                const std::string kind = std::to_string(k);
                // Only kind 1 of a pair group's list gets a pair index, which makes it the one
                // drill Plan can offer as new.
                catalogue.push_back({kind + group.GroupKey(), "ChordDrillX@" + kind + records,
                                     texts, ChordNumbersText(numbers), listQuestions, groupIndex,
                                     isPair && k == 1 ? pair : -1});
            }
        }
        pair += group.IsPair() ? 1 : 0;
        ++groupIndex;
    }
    return catalogue;
}

// Progression drills have group and pair -1, so Plan never offers them as new and they join a plan
// only through their skill record.
std::vector<PlanDrill> ProgressionPlanDrills(const TDataItem& profile,
                                             const SkillSnapshot& skills) {
    std::vector<PlanDrill> drills;
    std::unordered_set<std::string> seen;
    for (const SkillRecord& record : skills.Records()) {
        // Keys that differ only in case are treated as one progression, and the first record seen
        // is the one used.
        if (!IsProgressionRecordKey(record.key) || !seen.insert(UpperCase(record.key)).second) {
            continue;
        }
        const std::optional<ProgressionOfKey> progression = ReadProgressionRecordKey(record.key);
        if (!progression) {
            continue;
        }
        // The link kept with the record, as long as it still plays this progression.
        std::string link = StoredProgressionLink(profile, record.key);
        const Parsed<ProgressionLink> kept = ParseProgressionLink(link);
        // A stored link is dropped when it no longer parses or when its skill key now names
        // another progression; the link is then rebuilt from the record key.
        if (!kept || UpperCase(ProgressionSkillKey(*kept)) != UpperCase(record.key)) {
            link = FormatProgressionLink(progression->link);
        }
        // Its questions as bars of four beats, every time round, for the estimate of its length.
        int questions = 1;
        const Parsed<ProgressionLink> parsed = ParseProgressionLink(link);
        const Parsed<Progression> chords =
            parsed ? LinkProgression(*parsed) : Parsed<Progression>(parsed.error());
        if (chords) {
            // The link's own tempo wins when it is set. Otherwise the tempo stored for the record
            // is used to work out how many rounds remain.
            const int start = parsed->mm > 0 ? parsed->mm : GetItemTempo(profile, record.key);
            const long long beats = static_cast<long long>(chords->chords.size()) * parsed->beats *
                                    parsed->RoundsToEnd(start);
            // For example, 4 chords of 4 beats over 3 rounds give 48 beats, which is 12 questions.
            // The count is kept between 1 and 10000, and it stays 1 when the link gives no chords.
            questions =
                static_cast<int>(std::clamp<long long>(beats / kBeatsPerQuestion, 1, 10000));
        }
        drills.push_back({record.key, link, {}, progression->title, questions, -1, -1});
    }
    return drills;
}

// Median of the positive run lengths per key, with keys compared in upper case. For an even count
// the upper middle value is taken: runs of 30, 60, 90 and 120 seconds give 90.
std::unordered_map<std::string, int> TypicalSeconds(const PracticeLog& log) {
    std::unordered_map<std::string, std::vector<int>> runs;
    for (const PracticeEntry& entry : log.Entries()) {
        if (entry.seconds > 0) {
            runs[UpperCase(entry.key)].push_back(entry.seconds);
        }
    }
    std::unordered_map<std::string, int> typical;
    typical.reserve(runs.size());
    for (auto& [key, seconds] : runs) {
        const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
        std::nth_element(seconds.begin(), middle, seconds.end());
        typical.emplace(key, *middle);
    }
    return typical;
}

// Keys that differ only in case share one index entry; emplace keeps the earlier drill.
PracticePlanner::PracticePlanner(const std::vector<PlanDrill>& catalogue) : catalogue_(catalogue) {
    byKey_.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        byKey_.emplace(UpperCase(catalogue[i].key), i);
    }
}

const PlanDrill* PracticePlanner::Find(const std::string& key) const {
    const auto found = byKey_.find(UpperCase(key));
    return found == byKey_.end() ? nullptr : &catalogue_[found->second];
}

// For example, 5 questions give 24 beats, which is raised to the 300-beat floor; at tempo 80 that
// is 300 × 60 / 80 = 225 seconds.
int PracticePlanner::ExpectedSeconds(const PlanDrill& drill, const TDataItem& profile,
                                     const std::unordered_map<std::string, int>& typical) const {
    if (const auto found = typical.find(UpperCase(drill.key)); found != typical.end()) {
        return found->second;
    }
    const int tempo = GetItemTempo(profile, drill.key);
    const long long beats =
        std::max(static_cast<long long>(drill.questions) * kBeatsPerQuestion + kCountInBeats,
                 kLeastRunBeats);
    // The estimate is capped at one day.
    return static_cast<int>(std::min<long long>(beats * 60 / tempo, 24 * 60 * 60));
}

std::vector<PlanItem> PracticePlanner::Plan(const TDataItem& profile, const SkillSnapshot& skills,
                                            const PracticeLog& log, int minutes) const {
    std::vector<Candidate> due;
    std::vector<Candidate> hard;
    std::vector<Candidate> medium;
    std::unordered_set<int> practisedGroups;
    for (const SkillRecord& record : skills.Records()) {
        const PlanDrill* drill = Find(record.key);
        if (drill == nullptr) {
            continue;  // a drill that is not on the page has no link to offer
        }
        practisedGroups.insert(drill->group);
        // Records at other levels add their group to the practised groups but are not planned.
        if (record.level == kSkillDue) {
            due.push_back({drill, PlanReason::kDue, record.nextReview, record.nextReview});
        } else if (record.level == 1) {
            hard.push_back({drill, PlanReason::kHard, record.lastSet, record.lastSet});
        } else if (record.level == 2) {
            medium.push_back({drill, PlanReason::kMedium, record.lastSet, record.lastSet});
        }
    }
    // A logged run also marks its group as practised, even when no skill record exists for it, so
    // that group gives no new drill.
    for (const PracticeEntry& entry : log.Entries()) {
        if (const PlanDrill* drill = Find(entry.key)) {
            practisedGroups.insert(drill->group);
        }
    }
    // Due drills come earliest review first; hard and medium drills come oldest rating first. The
    // stable sort keeps record order among ties.
    const auto byOrder = [](const Candidate& a, const Candidate& b) { return a.order < b.order; };
    std::ranges::stable_sort(due, byOrder);
    std::ranges::stable_sort(hard, byOrder);
    std::ranges::stable_sort(medium, byOrder);

    const std::unordered_map<std::string, int> typical = TypicalSeconds(log);
    // A session length below one minute is treated as one minute.
    const long long limit = static_cast<long long>(std::max(minutes, 1)) * 60;
    long long total = 0;
    std::vector<PlanItem> plan;
    // False once a drill does not fit: the plan keeps its order rather than fill gaps.
    const auto take = [&](const Candidate& candidate) {
        const int seconds = ExpectedSeconds(*candidate.drill, profile, typical);
        // The first drill is always taken, even when it alone exceeds the limit. For example, with
        // a limit of 600 seconds, drills of 225, 225 and 303 seconds take only the first two,
        // because the third would bring the total to 753.
        if (!plan.empty() && total + seconds > limit) {
            return false;
        }
        plan.push_back({candidate.drill, candidate.reason, candidate.since, seconds});
        total += seconds;
        return true;
    };
    // The first drill that does not fit ends the whole plan, so a later, shorter drill never jumps
    // ahead of it.
    for (const std::vector<Candidate>* list : {&due, &hard, &medium}) {
        for (const Candidate& candidate : *list) {
            if (!take(candidate)) {
                return plan;
            }
        }
    }
    // New drills follow catalogue order, one per unpractised pair group, until one does not fit.
    for (const PlanDrill& drill : catalogue_) {
        if (drill.pair >= 0 && !practisedGroups.contains(drill.group) &&
            !take({&drill, PlanReason::kNew, 0, 0})) {
            break;
        }
    }
    return plan;
}

// Counts level-3 records whose next review falls from now to `days` days ahead, both ends
// included.
int ReviewsDueWithin(const SkillSnapshot& skills, const Clock& clock, int days) {
    const double now = DayNumberOf(clock.Now());
    int count = 0;
    for (const SkillRecord& record : skills.Records()) {
        // With now at 46357.0 and days at 7, a review at 46364.0 counts but one at 46364.5 does
        // not; reviews already overdue are not counted.
        count += record.level == 3 && record.nextReview >= now && record.nextReview <= now + days
                     ? 1
                     : 0;
    }
    return count;
}

}  // namespace kelwise
