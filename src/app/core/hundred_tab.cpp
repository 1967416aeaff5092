#include "app/core/hundred_tab.h"

#include "app/core/app_context.h"
#include "app/core/shell_state.h"
#include "app/core/system_pages.h"
#include "base/busy_cursor.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

// H100 as the chord groups see it.
class GroupViewer final : public GroupPageViewer {
  public:
    explicit GroupViewer(PageView& view) : view_(view) {}
    void LoadKeepingScroll(std::string_view html) override { view_.LoadHtml(html); }

  private:
    PageView& view_;
};

}  // namespace

HundredTab::HundredTab(AppContext& context, MainView& view, SystemPages& help, ShellState& state,
                       BusyCursor& busy)
    : context_(context), view_(view), help_(help), state_(state), busy_(busy) {}

GroupPageContext HundredTab::PageContext() const {
    const TDAXUser& user = context_.profiles.CurrentUser();
    return GroupPageContext{
        user, context_.platform.clock, state_.DrillChordKeys, RunningDrillKey,
        DiagramSettings::FromProfile(Get(user, setting::kVerticalChords),
                                     Get(user, setting::kFretboardView),
                                     NotationFromListPosition(Get(user, setting::kNotation)))};
}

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

void HundredTab::Rebuild() {
    GroupViewer viewer(view_.Viewer(ViewerId::Hundred));
    context_.groups.ShowPage(viewer, false, PageContext());
    ShowMap();
}

void HundredTab::RequestRebuild() {
    if (!state_.StartingUp) {
        Rebuild();
    }
}

bool HundredTab::HMapHotSpotClick(std::string_view name) {
    if (name.empty() || name.front() == '#') {
        return false;
    }
    if (name.starts_with("Group")) {
        view_.Viewer(ViewerId::Hundred).ScrollToAnchor(name);
    }
    if (name.starts_with("HELP")) {
        view_.Viewer(ViewerId::Map).LoadHtml(help_.Page(kMapHelpPage));
    }
    if (name.starts_with("MAP")) {
        ShowMap();
    }
    return true;
}

void HundredTab::GroupLink(std::string_view link, GroupLinkHost& host) {
    GroupLinkContext context{context_.profiles.CurrentUser(), context_.platform.dialogs, busy_,
                             host};
    context_.groups.HandleLink(link, context);
    RequestRebuild();
}

}  // namespace kelwise
