#pragma once
// The texts of --plan and --progress for one profile: today's plan, one drill a line (its drill
// link, a tab, and why it is there: "due", "hard", "medium" or "new"), and the Progress page's
// figures as "name: value" lines.

#include <string>

namespace kelwise {

class Clock;
class TDataItem;

std::string PlanReport(const TDataItem& profile, const Clock& clock);
std::string ProgressReport(const TDataItem& profile, const Clock& clock);

}  // namespace kelwise
