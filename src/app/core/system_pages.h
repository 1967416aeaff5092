#pragma once
// The help pages of the tabs: hidden pages of the help collection "hpSystem", fetched by title
// and shown as they are. The collection's source is read at the first request.

#include <string>
#include <string_view>

#include "content/html_pages.h"

namespace kelwise {

inline constexpr std::string_view kPatternHelpPage = "SYSTEM.PATTERN.HELP";
inline constexpr std::string_view kFinderHelpPage = "SYSTEM.FINDER";
inline constexpr std::string_view kMapHelpPage = "SYSTEM.MAPHELP";
inline constexpr std::string_view kArchiveHelpPage = "SYSTEM.ARCHIVE.HELP";

class SystemPages {
  public:
    // Loads the built-in help collection; `dialogs` hears about damaged blocks.
    explicit SystemPages(Dialogs& dialogs);

    // The hidden page with that title; empty when there is none.
    std::string Page(std::string_view title);
    THtmlPages& Engine() { return hpSystem_; }

  private:
    THtmlPages hpSystem_;
    bool parsed_ = false;
};

}  // namespace kelwise
