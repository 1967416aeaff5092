#include "app/core/archive_tab.h"

#include "app/core/app_context.h"
#include "app/core/shell_state.h"
#include "app/core/system_pages.h"
#include "base/html_text.h"
#include "base/text_util.h"
#include "chords/diagram_names.h"
#include "content/html_tags.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"

namespace kelwise {

ArchiveTab::ArchiveTab(AppContext& context, MainView& view, SystemPages& help, ShellState& state)
    : context_(context), view_(view), help_(help), state_(state) {
    WorkingChord.Fret = 1;
}

void ArchiveTab::RebuildArchivePage() {
    TDAXUser& user = context_.CurrentUser();
    const DiagramSettings settings = DiagramSettings::FromProfile(
        Get(user, setting::kVerticalChords), Get(user, setting::kFretboardView),
        NotationFromListPosition(Get(user, setting::kNotation)));
    ListPageContext page;
    page.verticalDiagrams = settings.vertical;
    page.drillChordKeys = state_.DrillChordKeys;
    page.diagramName = [settings](const TDAXChord& chord) {
        return ArchiveDiagramName(chord, settings);
    };
    const Clock& clock = context_.platform.clock;
    page.skillLevel = [&user, &clock](const std::string& key) {
        return GetSkill(user, key, clock);
    };
    view_.Viewer(ViewerId::Archive)
        .LoadHtml(
            context_.archive.ListPage(Get(user, setting::kArchiveSkills), false, nullptr, page));
    view_.ShowArchiveChord(WorkingChord);
    RebuildDrillLinks();
}

void ArchiveTab::OpenChord(int index) {
    const TDAXChord* chord = context_.archive.Get(index);
    if (chord == nullptr) {
        return;
    }
    WorkingChord = TDAXChord();
    WorkingChord.FromText(chord->ToText());
    WorkingChord.Fret = 1;
    view_.ShowArchiveChord(WorkingChord);
    UpdateButtons();
    RebuildDrillLinks();
    context_.commands.PostCommand(CommandCode::PlayWorkingChord, 0);
}

void ArchiveTab::SetSkillPictures(bool on) {
    Set(context_.CurrentUser(), setting::kArchiveSkills, on);
    RebuildArchivePage();
}

void ArchiveTab::LeaveEditMode() {
    Editing = false;
    EditState = 0;
    UpdateButtons();
}

void ArchiveTab::UpdateButtons() {
    ArchiveButtons buttons;
    const bool browsing = EditState == 0;
    buttons.newChord = {browsing, browsing};
    buttons.copy = {browsing, browsing && WorkingChord.IsComplete()};
    const std::string_view name = Trim(WorkingChord.Name);
    const bool acceptable = !name.empty() && name != "New" && WorkingChord.PlayedCount() > 2;
    buttons.ok = {!browsing, !browsing && acceptable};
    buttons.quit = {!browsing, !browsing};
    view_.SetArchiveButtons(buttons);
    ShowHelp();
}

void ArchiveTab::ShowHelp() {
    std::string page = help_.Page(kArchiveHelpPage);
    if (!Editing) {
        RemoveElements("editing", page, true);
    }
    if (Editing || !WorkingChord.IsComplete()) {
        RemoveElements("haschord", page, true);
    }
    view_.Viewer(ViewerId::ArchiveHelp).LoadHtml(page);
}

std::string ArchiveTab::DrillLinksPage() const {
    const std::string text = WorkingChord.ToText();
    const std::string frets = WorkingChord.FretString();
    const TDAXUser& user = context_.profiles.CurrentUser();
    const Clock& clock = context_.platform.clock;
    const auto link = [&](char kind, std::string_view caption) {
        // Quoted: a name of the user's own may hold blanks.
        return "<a href=\"" + HtmlAttributeText("ChordDrill@" + std::string(1, kind) + text) +
               "\">" + SkillImage(user, std::string(1, kind) + frets, clock) + " " +
               std::string(caption) + "</a>";
    };
    return "<nobr><b>" + link('1', "Finger training") + "<br>" + link('2', "Sight reading") +
           "<br>" + link('3', "Ear training") + "</b></nobr>";
}

void ArchiveTab::RebuildDrillLinks() {
    const bool shown =
        !Editing && WorkingChord.PlayedCount() >= 3 && WorkingChord.FretString().size() == 6;
    view_.SetChordDrillsVisible(shown);
    view_.Viewer(ViewerId::ChordDrills).LoadHtml(shown ? DrillLinksPage() : std::string());
}

void ArchiveTab::pbChordXMouseDown() {
    if (!Editing && WorkingChord.IsComplete()) {
        context_.commands.PostCommand(CommandCode::PlayWorkingChord, 0);
    }
}

void ArchiveTab::lblNameClick() {
    context_.commands.PostCommand(CommandCode::PlayWorkingChord, 0);
}

}  // namespace kelwise
