/*
 * Builds the --plan and --progress texts and the progress view for one profile. It loads the
 * profile's chord groups, skill snapshot and practice log and hands them to the planner or the
 * progress functions, all against the given clock.
 */
#include "app/practice_report.h"

#include <algorithm>
#include <iterator>

#include "practice/chord_groups.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/practice_progress.h"
#include "practice/skill_snapshot.h"
#include "storage/item_tree.h"

namespace kelwise {

std::string PlanReport(const TDataItem& profile, const Clock& clock) {
    TGroups groups;
    groups.LoadForProfile(profile);
    groups.NumberChords();
    const SkillSnapshot skills(profile, clock);
    std::vector<PlanDrill> catalogue = PlanCatalogue(groups);
    // Progression drills are appended after the group drills, so the planner chooses from both in
    // one catalogue.
    std::ranges::move(ProgressionPlanDrills(profile, skills), std::back_inserter(catalogue));
    const PracticePlanner planner(catalogue);
    const std::vector<PlanItem> plan =
        planner.Plan(profile, skills, LoadPracticeLog(profile), SessionMinutes(profile));
    std::string out;
    for (const PlanItem& item : plan) {
        // An empty plan gives an empty string.
        out += item.drill->link + "\t" + std::string(PlanReasonName(item.reason)) + "\n";
    }
    return out;
}

ProgressView ProfileProgressView(const TDataItem& profile, const Clock& clock) {
    TGroups groups;
    groups.LoadForProfile(profile);
    groups.NumberChords();
    return ComputeProgressView(profile, PlanCatalogue(groups), clock);
}

// Unlike the two functions above, this needs no chord groups: the figures come from the practice
// log and the skill snapshot alone.
std::string ProgressReport(const TDataItem& profile, const Clock& clock) {
    const ProgressFigures figures =
        ComputeProgress(LoadPracticeLog(profile), SkillSnapshot(profile, clock), clock);
    std::string out;
    for (const auto& [name, value] : ProgressLines(figures)) {
        out += name + ": " + value + "\n";
    }
    return out;
}

}  // namespace kelwise
