/*
 * Runs the tab's two viewers: the Hundred viewer shows either the chord groups' page or the
 * Progress page, and the Map viewer shows the knowledge map. Rebuild redraws whichever page is up
 * plus the map. Each groups' page gets a context built from the current profile, and that context
 * includes a "Today" section. Building that section plans a practice session and stores the plan's
 * drill links in planLinks_ for StartPlan. The flag showingProgress_ and groupsScroll_ let the
 * groups' page come back at the scroll position it was left at.
 */
#include "app/core/hundred_tab.h"

#include <algorithm>
#include <iterator>

#include "app/core/app_context.h"
#include "app/core/shell_state.h"
#include "app/core/system_pages.h"
#include "base/busy_cursor.h"
#include "base/text_util.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/practice_progress.h"
#include "practice/progress_page.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"
#include "practice/today_section.h"
#include "practice/user_settings.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// H100 as the chord groups see it.
class GroupViewer final : public GroupPageViewer {
  public:
    explicit GroupViewer(PageView& view) : view_(view) {}
    // Forwards straight to the page's LoadHtml; this adapter itself neither saves nor restores a
    // scroll position.
    void LoadKeepingScroll(std::string_view html) override { view_.LoadHtml(html); }

  private:
    PageView& view_;
};

}  // namespace

HundredTab::HundredTab(AppContext& context, MainView& view, SystemPages& help, ShellState& state,
                       BusyCursor& busy)
    : context_(context), view_(view), help_(help), state_(state), busy_(busy) {}

// Diagram settings come from the current profile on every call. Building the Today section also
// replaces planLinks_, so each page build refreshes the links StartPlan uses.
GroupPageContext HundredTab::PageContext() {
    const TDAXUser& user = context_.profiles.CurrentUser();
    const DiagramSettings diagrams = DiagramSettings::FromProfile(
        Get(user, setting::kVerticalChords), Get(user, setting::kFretboardView),
        NotationFromListPosition(Get(user, setting::kNotation)));
    GroupPageContext page{user, context_.platform.clock, state_.DrillChordKeys, RunningDrillKey,
                          diagrams};
    page.topSection = TodaySection(user, diagrams);
    return page;
}

std::string HundredTab::TodaySection(const TDAXUser& user, const DiagramSettings& diagrams) {
    const Clock& clock = context_.platform.clock;
    // Chords are numbered before the catalogue is built from the groups, as ProgressChart in the
    // image answerer also does.
    context_.groups.NumberChords();
    const SkillSnapshot skills(user, clock);
    std::vector<PlanDrill> catalogue = PlanCatalogue(context_.groups);
    // Progression drills for this profile are appended after the groups' catalogue, so the planner
    // chooses from both.
    std::ranges::move(ProgressionPlanDrills(user, skills), std::back_inserter(catalogue));
    const PracticePlanner planner(catalogue);
    const int minutes = SessionMinutes(user);
    const std::vector<PlanItem> plan = planner.Plan(user, skills, LoadPracticeLog(user), minutes);
    // Replaced on every build, in plan order, so planLinks_ always matches the plan on the page
    // and its first entry is the plan's first item.
    planLinks_.clear();
    for (const PlanItem& item : plan) {
        planLinks_.push_back(item.drill->link);
    }
    return TodaySectionHtml({plan, minutes, ReviewsDueWithin(skills, clock, 7), diagrams});
}

// Matching ignores case because both sides are upper-cased. A false result tells GroupLink to pass
// the link on to the chord groups.
bool HundredTab::TodayLink(std::string_view link) {
    const std::string upper = UpperCase(link);
    if (upper == UpperCase(kProgressLink)) {
        ShowProgress();
        return true;
    }
    if (upper == UpperCase(kProgressBackLink)) {
        ShowGroups();
        return true;
    }
    if (upper == UpperCase(kPlanStartLink)) {
        StartPlan();
        return true;
    }
    if (upper.starts_with(UpperCase(kPlanMinutesLink))) {
        // The number is read from the text after the prefix; a non-numeric suffix leaves the
        // setting unchanged, but the page is still rebuilt.
        if (const std::optional<int> minutes = ParseInt(link.substr(kPlanMinutesLink.size()))) {
            SetSessionMinutes(context_.profiles.CurrentUser(), *minutes);
        }
        RequestRebuild();
        return true;
    }
    return false;
}

void HundredTab::StartPlan() {
    // A drill in progress keeps going; the plan is started from the page again afterwards.
    if (planLinks_.empty() || !RunningDrillKey.empty()) {
        return;
    }
    // With plan links {A, B, C}, the queue becomes {B, C} and A becomes the last drill. Posting
    // RepeatDrill then starts A through the same path as repeating a drill.
    state_.PlanQueue.assign(planLinks_.begin() + 1, planLinks_.end());
    state_.LastDrillLink = planLinks_.front();
    context_.commands.PostCommand(CommandCode::RepeatDrill, 0);
}

// Only pair groups that are not basic are included. Each becomes a list of its chords' fret
// strings, in group order.
PairGroups HundredTab::Pairs() const {
    PairGroups pairs;
    for (int i = 0; i < context_.groups.Count(); ++i) {
        const TGroup& group = *context_.groups.Get(i);
        if (!group.IsPair() || group.IsBasic()) {
            continue;
        }
        std::vector<std::string>& frets = pairs.emplace_back();
        for (int c = 0; c < group.Count(); ++c) {
            frets.push_back(group.Get(c)->FretString());
        }
    }
    return pairs;
}

void HundredTab::ShowMap() {
    const TDAXUser& user = context_.profiles.CurrentUser();
    const Clock& clock = context_.platform.clock;
    view_.Viewer(ViewerId::Map)
        .LoadHtml(KnowledgeMapPage(Pairs(), [&user, &clock](const std::string& key) {
            return GetSkill(user, key, clock);
        }));
}

void HundredTab::ShowProgress() {
    PageView& page = view_.Viewer(ViewerId::Hundred);
    // On arrival the groups' scroll position is saved and the Progress page opens at the top. A
    // refresh while the Progress page is already shown keeps its current scroll. For example,
    // groups left at 400 give groupsScroll_ = 400 and a Progress page at 0.
    const bool arriving = !showingProgress_;
    if (arriving) {
        groupsScroll_ = page.ScrollPos();
        showingProgress_ = true;
    }
    const int scroll = page.ScrollPos();
    const TDAXUser& user = context_.profiles.CurrentUser();
    const Clock& clock = context_.platform.clock;
    // Recorded so that ViewerResized can tell whether the charts need redrawing.
    chartWidth_ = ProgressChartWidthForViewer(page.Width());
    page.LoadHtml(ProgressPageHtml(
        ComputeProgress(LoadPracticeLog(user), SkillSnapshot(user, clock), clock), chartWidth_));
    page.SetScrollPos(arriving ? 0 : scroll);
}

void HundredTab::ViewerResized() {
    if (showingProgress_ &&
        ProgressChartWidthForViewer(view_.Viewer(ViewerId::Hundred).Width()) != chartWidth_) {
        ShowProgress();
    }
}

void HundredTab::ShowGroups() {
    // Does nothing when the groups' page is already showing, so groupsScroll_ is only ever applied
    // once per visit to the Progress page.
    if (!showingProgress_) {
        return;
    }
    showingProgress_ = false;
    PageView& page = view_.Viewer(ViewerId::Hundred);
    GroupViewer viewer(page);
    // The groups keep the page they showed last and hand over only a changed one.
    if (!context_.groups.ShowPage(viewer, false, PageContext())) {
        page.LoadHtml(context_.groups.LastPage(false));
    }
    page.SetScrollPos(groupsScroll_);
}

void HundredTab::Rebuild() {
    if (showingProgress_) {
        ShowProgress();
    } else {
        GroupViewer viewer(view_.Viewer(ViewerId::Hundred));
        context_.groups.ShowPage(viewer, false, PageContext());
    }
    ShowMap();
}

void HundredTab::RequestRebuild() {
    // Skipped while starting up. Once the flag clears, only an explicit Rebuild draws the pages.
    if (!state_.StartingUp) {
        Rebuild();
    }
}

bool HundredTab::HMapHotSpotClick(std::string_view name) {
    // Empty names and names starting with '#' are left to other handlers. Every other name counts
    // as handled, even if no prefix below matches; the prefix checks are case-sensitive.
    if (name.empty() || name.front() == '#') {
        return false;
    }
    if (name.starts_with("Group")) {
        // The groups' page is put back first so that the anchor exists when the viewer scrolls to
        // it.
        ShowGroups();  // the pair is on the groups' page
        view_.Viewer(ViewerId::Hundred).ScrollToAnchor(name);
    }
    if (name.starts_with("HELP")) {
        view_.Viewer(ViewerId::Map).LoadHtml(help_.Page(kMapHelpPage));
    }
    if (name.starts_with("MAP")) {
        ShowMap();
    }
    if (name.starts_with("PROGRESS")) {
        ShowProgress();
    }
    return true;
}

void HundredTab::GroupLink(std::string_view link, GroupLinkHost& host) {
    // Today links return here without the rebuild below; the minutes link rebuilds on its own, and
    // the other Today links switch or start something instead.
    if (TodayLink(link)) {
        return;
    }
    GroupLinkContext context{context_.profiles.CurrentUser(), context_.platform.dialogs, busy_,
                             host};
    context_.groups.HandleLink(link, context);
    RequestRebuild();
}

}  // namespace kelwise
