#pragma once
// The "Today" section at the top of the 100 Chords page: today's plan as a list (each drill's
// chords as diagrams, its drill link, why it is there), the session length to choose, the
// reviews due in the next seven days, and "Start the plan".
//
// Its own links: "PlanStart" runs the plan's drills one after another; "PlanMinutes:" and a
// number chooses the session length. UI thread only.

#include <string>
#include <string_view>
#include <vector>

#include "chords/diagram_settings.h"
#include "practice/practice_plan.h"

namespace kelwise {

inline constexpr std::string_view kPlanStartLink = "PlanStart";
inline constexpr std::string_view kPlanMinutesLink = "PlanMinutes:";

struct TodayInput {
    const std::vector<PlanItem>& plan;
    int sessionMinutes = kDefaultSessionMinutes;
    int reviewsNextWeek = 0;
    DiagramSettings diagrams;
};

std::string TodaySectionHtml(const TodayInput& input);

// Why a drill is in the plan, as the section says it: "due since 3 Dec", "rated Hard on 1 Dec",
// "rated Medium on 1 Dec", "new".
std::string PlanReasonText(const PlanItem& item);

}  // namespace kelwise
