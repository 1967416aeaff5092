#pragma once
// The 100 Chords tab: the chord groups' page in H100 and the knowledge map beside it in HMap.
// Links of H100 go to the chord groups (after the dispatcher's drill and address rows), links
// of HMap to HMapHotSpotClick.

#include <string_view>

#include "app/core/main_view.h"
#include "chords/knowledge_map.h"
#include "practice/chord_groups.h"

namespace kelwise {

class AppContext;
class BusyCursor;
class SystemPages;
struct ShellState;

class HundredTab {
  public:
    HundredTab(AppContext& context, MainView& view, SystemPages& help, ShellState& state,
               BusyCursor& busy);

    // Builds the groups' page (handed to H100 only when it changed, keeping its scroll
    // position) and the map.
    void Rebuild();
    // A rebuild asked for by a link or a rating: ignored while the program starts up.
    void RequestRebuild();

    // HMapHotSpotClick: "Group" n scrolls H100 to the pair, "HELP" shows the map's help, "MAP"
    // the map again. True when handled.
    bool HMapHotSpotClick(std::string_view name);

    // The chord groups' link handler (row 11 of the dispatcher), then the page is rebuilt.
    void GroupLink(std::string_view link, GroupLinkHost& host);

    // The key of the drill in progress, underlined on the page.
    std::string RunningDrillKey;

  private:
    GroupPageContext PageContext() const;
    PairGroups Pairs() const;
    void ShowMap();

    AppContext& context_;
    MainView& view_;
    SystemPages& help_;
    ShellState& state_;
    BusyCursor& busy_;
};

}  // namespace kelwise
