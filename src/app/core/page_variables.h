#pragma once
// The values that pages ask for with CALC tags: "year", "MidiDevicesSelection",
// "version_number", "AutoInc", "TabSheetCount" and the chord lists of "ListChords=type".
// Any other name is replaced by nothing.

#include <functional>
#include <string>
#include <vector>

#include "base/running_counter.h"

namespace kelwise {

class AppContext;

class PageVariables {
  public:
    // `visibleTabs` counts the window's visible tab pages.
    PageVariables(AppContext& context, std::function<int()> visibleTabs);

    // `tokens` are the CALC tag's tokens after the tag name; the first names the variable.
    std::string Value(const std::vector<std::string>& tokens);

  private:
    std::string ListChords(std::string_view type) const;

    AppContext& context_;
    std::function<int()> visibleTabs_;
    RunningCounter autoInc_;
};

// The program's version text, "N/A" when it carries none.
std::string VersionNumber();

}  // namespace kelwise
