#pragma once
// The 100 Chords tab: the chord groups' page in H100 and the knowledge map beside it in HMap.
// Links of H100 go to the chord groups (after the dispatcher's drill and address rows), links
// of HMap to HMapHotSpotClick. The Progress page takes the groups' place in H100 until its link
// back is followed; the groups' page then returns at the place it was left.

#include <string>
#include <string_view>
#include <vector>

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

    // HMapHotSpotClick: "Group" n scrolls H100 to the pair (on the groups' page, back from the
    // Progress page), "HELP" shows the map's help, "MAP" the map again, "PROGRESS" the Progress
    // page in H100. True when handled.
    bool HMapHotSpotClick(std::string_view name);

    // The chord groups' link handler (row 11 of the dispatcher), then the page is rebuilt. The
    // "Today" section's own links are answered here first.
    void GroupLink(std::string_view link, GroupLinkHost& host);
    // "Start the plan": the plan's first drill starts, the others follow their ratings.
    void StartPlan();
    // The Progress page in H100, and the groups' page back in its place.
    void ShowProgress();
    void ShowGroups();
    bool ShowingProgress() const { return showingProgress_; }
    // The Progress page's charts follow the viewer's width.
    void ViewerResized();
    int ChartWidth() const { return chartWidth_; }
    // The drill links of the plan the page shows.
    const std::vector<std::string>& PlanLinks() const { return planLinks_; }

    // The key of the drill in progress, underlined on the page.
    std::string RunningDrillKey;

  private:
    GroupPageContext PageContext();
    std::string TodaySection(const TDAXUser& user, const DiagramSettings& diagrams);
    bool TodayLink(std::string_view link);
    PairGroups Pairs() const;
    void ShowMap();

    AppContext& context_;
    MainView& view_;
    SystemPages& help_;
    ShellState& state_;
    BusyCursor& busy_;
    std::vector<std::string> planLinks_;
    bool showingProgress_ = false;
    int groupsScroll_ = 0;  // where the groups' page was left for the Progress page
    int chartWidth_ = 0;    // of the Progress page's charts, as last shown
};

}  // namespace kelwise
