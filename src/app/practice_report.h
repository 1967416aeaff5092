#pragma once
// The texts of --plan and --progress for one profile: today's plan, one drill a line (its drill
// link, a tab, and why it is there: "due", "hard", "medium" or "new"), and the Progress page's
// figures as "name: value" lines. The Progress page's charts of a profile for --render.

#include <string>

#include "practice/progress_page.h"

namespace kelwise {

class Clock;
class TDataItem;

std::string PlanReport(const TDataItem& profile, const Clock& clock);
std::string ProgressReport(const TDataItem& profile, const Clock& clock);
ProgressView ProfileProgressView(const TDataItem& profile, const Clock& clock);

}  // namespace kelwise
