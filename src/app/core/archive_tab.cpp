/*
 * Drives the Archive tab: it builds the chord list page, shows WorkingChord in the big diagram,
 * fills its drill links and help page, and runs the editor that makes and deletes the user's own
 * chords. WorkingChord, Editing and EditState are the state shared by every handler. Most actions
 * that change them end with UpdateButtons, which also reloads the help page, and many also call
 * RebuildDrillLinks. Editing begins in EnterEditing, which clears the archive marks on a copy. OK
 * checks the name, the played count and duplicates before the chord is added and the profile's own
 * chords are saved.
 */
#include "app/core/archive_tab.h"

#include <exception>

#include "app/core/app_context.h"
#include "app/core/shell_state.h"
#include "app/core/system_pages.h"
#include "base/html_text.h"
#include "base/text_util.h"
#include "chords/chord_editing.h"
#include "chords/diagram_names.h"
#include "content/html_tags.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Items of a record end at ";" and name their value with "="; group drill links put "," after
// each record; pages and picture names are HTML.
constexpr std::string_view kNameBreakers = ";=,\"'<>&%?\\";
constexpr std::string_view kDuplicateMessage =
    "The archive already has this chord under this name.";

// The chord as the archive would hold it: read back from its record, so shapes that do not start
// in column 0 compare as stored.
TDAXChord AsStored(const TDAXChord& chord) {
    TDAXChord stored;
    stored.FromText(chord.ToText());
    return stored;
}

bool SameChord(const TDAXChord& a, const TDAXChord& b) {
    // Only name, root and fret string are compared, so a chord that differs only in fingering or
    // comment counts as a duplicate.
    return a.Name == b.Name && a.Root == b.Root && a.FretString() == b.FretString();
}

}  // namespace

ArchiveTab::ArchiveTab(AppContext& context, MainView& view, SystemPages& help, ShellState& state)
    : context_(context), view_(view), help_(help), state_(state) {
    // Fret starts at 1, and every path that replaces WorkingChord sets it to 1 again.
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
    // settings is captured by value, while skillLevel holds references to user and clock that are
    // valid only while this method runs; ListPage uses both before it returns.
    page.diagramName = [settings](const TDAXChord& chord) {
        return ArchiveDiagramName(chord, settings);
    };
    const Clock& clock = context_.platform.clock;
    page.skillLevel = [&user, &clock](const std::string& key) {
        return GetSkill(user, key, clock);
    };
    std::string html;
    // Any exception from ListPage is logged and replaced by the error page, so the viewer still
    // loads a page and the diagram and drill links below are still refreshed.
    try {
        html = context_.archive.ListPage(Get(user, setting::kArchiveSkills), false, nullptr, page);
    } catch (const std::exception& e) {
        context_.log.LogError(0, std::string("RebuildArchivePage: ") + e.what());
        html = std::string(TDAXChords::kPageError);
    }
    view_.Viewer(ViewerId::Archive).LoadHtml(html);
    view_.ShowArchiveChord(WorkingChord);
    RebuildDrillLinks();
}

void ArchiveTab::OpenChord(int index) {
    const TDAXChord* chord = context_.archive.Get(index);
    if (chord == nullptr) {
        return;
    }
    // The chord is rebuilt from its record text, so WorkingChord holds what the record holds.
    WorkingChord = TDAXChord();
    WorkingChord.FromText(chord->ToText());
    WorkingChord.Fret = 1;
    if (Editing) {
        // The opened chord becomes the one being edited, under its own name.
        PrepareCopy(WorkingChord);
        view_.SetArchiveEditing(true, WorkingChord.Name);
    }
    view_.ShowArchiveChord(WorkingChord);
    UpdateButtons();
    RebuildDrillLinks();
    // Playing is posted as a command and is not done here.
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
    // In each pair the first flag is shown and the second enabled, as the tests' kHidden, kOff and
    // kOn read.
    const bool browsing = EditState == 0;
    buttons.newChord = {browsing, browsing};
    buttons.copy = {browsing, browsing && WorkingChord.IsComplete()};
    // This is the same test btnChordOKClick makes: at least three played strings and a name that
    // passes AcceptableName.
    const bool acceptable = AcceptableName(WorkingChord.Name) && WorkingChord.PlayedCount() > 2;
    buttons.ok = {!browsing, !browsing && acceptable};
    buttons.quit = {!browsing, !browsing};
    view_.SetArchiveButtons(buttons);
    ShowHelp();
}

void ArchiveTab::ShowHelp() {
    std::string page = help_.Page(kArchiveHelpPage);
    // Sections marked "editing" stay only while editing; "haschord" sections stay only while
    // browsing a complete chord.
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
    // The skill key is the kind digit followed by the fret string, e.g. '1' with "-3201-" gives
    // "1-3201-".
    const auto link = [&](char kind, std::string_view caption) {
        // Quoted: a name of the user's own may hold blanks.
        return "<a href=\"" + HtmlAttributeText("ChordDrill@" + std::string(1, kind) + text) +
               "\">" + SkillImage(user, std::string(1, kind) + frets, clock) +
               std::string(kTallLinkSpace) + std::string(caption) + "</a>";
    };
    return "<nobr><b>" + link('1', "Finger training") + "<br>" + link('2', "Sight reading") +
           "<br>" + link('3', "Ear training") + "</b></nobr>";
}

void ArchiveTab::RebuildDrillLinks() {
    // Links appear only while browsing, with at least three played strings and a fret string of
    // six characters.
    const bool shown =
        !Editing && WorkingChord.PlayedCount() >= 3 && WorkingChord.FretString().size() == 6;
    view_.SetChordDrillsVisible(shown);
    // An empty page is loaded when hidden, so links of an earlier chord do not stay.
    view_.Viewer(ViewerId::ChordDrills).LoadHtml(shown ? DrillLinksPage() : std::string());
}

void ArchiveTab::pbChordXMouseDown(const DiagramClick& click) {
    if (!Editing) {
        if (WorkingChord.IsComplete()) {
            context_.commands.PostCommand(CommandCode::PlayWorkingChord, 0);
        }
        return;
    }
    if (!click.string) {
        return;
    }
    // EditorAction::None means the click changed nothing: no redraw and no sound.
    if (ApplyEditorClick(WorkingChord, {*click.string, click.column, click.rightButton,
                                        click.ctrl}) == EditorAction::None) {
        return;
    }
    view_.ShowArchiveChord(WorkingChord);
    UpdateButtons();
    context_.commands.PostCommand(CommandCode::PlayWorkingChord, 0);
}

// --- the editor

bool ArchiveTab::AcceptableName(std::string_view name) {
    const std::string_view trimmed = Trim(name);
    // For example, " New " trims to "New" and is refused, and a name of 17 characters exceeds
    // kMaxNameLength of 16.
    if (trimmed.empty() || trimmed == "New" || trimmed.size() > kMaxNameLength) {
        return false;
    }
    for (const char c : trimmed) {
        const auto byte = static_cast<unsigned char>(c);
        // Only printable ASCII is allowed, so any byte of a multibyte UTF-8 character also rejects
        // the name.
        if (byte < 0x20 || byte >= 0x7f || kNameBreakers.find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

void ArchiveTab::PrepareCopy(TDAXChord& chord) {
    // An own chord is no member of the hundred and of no family until the archive gives it one.
    chord.Owner = nullptr;
    chord.BuiltIn = false;
    chord.In100 = false;
    chord.Family = 0;
    chord.FamilyHead = false;
    chord.ReadOnly = false;
    chord.GroupMark = 0;
    chord.Offset = 0;
    chord.SetComment("");
}

// The chord is taken by value, so CloneChord can pass WorkingChord itself; the copy is prepared
// before it replaces the original.
void ArchiveTab::EnterEditing(TDAXChord chord) {
    PrepareCopy(chord);
    chord.Fret = 1;
    WorkingChord = std::move(chord);
    Editing = true;
    EditState = 1;
    view_.SetArchiveEditing(true, WorkingChord.Name);
    view_.ShowArchiveChord(WorkingChord);
    UpdateButtons();
    RebuildDrillLinks();
}

void ArchiveTab::btnChordNewClick() {
    EnterEditing(TDAXChord());
}

void ArchiveTab::CloneChord() {
    if (WorkingChord.IsComplete()) {
        EnterEditing(WorkingChord);
    }
}

void ArchiveTab::eNameChange(std::string_view text) {
    if (!Editing) {
        return;
    }
    WorkingChord.Name = std::string(text);
    UpdateButtons();
}

bool ArchiveTab::btnChordOKClick() {
    // On this path the method returns false with nothing changed and shows no message.
    if (!Editing || !AcceptableName(WorkingChord.Name) || WorkingChord.PlayedCount() <= 2) {
        return false;
    }
    if (StopAll) {
        StopAll();
    }
    // The name is trimmed before the comparison and the store, so " my C " is stored as "my C".
    WorkingChord.Name = std::string(Trim(WorkingChord.Name));
    const TDAXChord stored = AsStored(WorkingChord);
    // The scan covers every archive chord, built-in ones included; a match shows the message and
    // leaves the editor open.
    for (int i = 0; i < context_.archive.Count(); ++i) {
        if (SameChord(*context_.archive.Get(i), stored)) {
            context_.platform.dialogs.ShowMessage(kDuplicateMessage);
            return false;
        }
    }
    Editing = false;
    EditState = 0;
    WorkingChord.BuiltIn = false;
    context_.archive.AddText(WorkingChord.ToText(), false);
    // The archive's own-chord text is written to the profile after each add, so the setting
    // follows the archive.
    Set(context_.CurrentUser(), setting::kUserChords, context_.archive.UserText());
    // From now on the chord shown is the archive's, ready to be drilled.
    WorkingChord = stored;
    WorkingChord.Fret = 1;
    view_.SetArchiveEditing(false, WorkingChord.Name);
    UserChordsChanged();
    UpdateButtons();
    return true;
}

void ArchiveTab::ClearWorkingChord() {
    WorkingChord = TDAXChord();
    WorkingChord.Fret = 1;
    view_.SetArchiveEditing(false, {});
    view_.ShowArchiveChord(WorkingChord);
    RebuildDrillLinks();
    // Each callback may be unset and is checked before it is called.
    if (ClearFretboard) {
        ClearFretboard();
    }
}

void ArchiveTab::btnChordCancelClick() {
    if (StopAll) {
        StopAll();
    }
    Editing = false;
    EditState = 0;
    ClearWorkingChord();
    UpdateButtons();
}

bool ArchiveTab::HArchiveImageClick(std::string_view alt, bool rightButton) {
    if (!rightButton) {
        return false;
    }
    const std::optional<int> index = ParseInt(alt);
    // A non-numeric alt, or an index for which the archive returns no chord, gives false; built-in
    // chords get no menu either.
    const TDAXChord* chord = index ? context_.archive.Get(*index) : nullptr;
    if (chord == nullptr || chord->BuiltIn) {
        return false;
    }
    view_.PopupChordMenu(
        [this, i = *index, record = chord->ToText()] { Deletethischord1Click(i, record); });
    return true;
}

void ArchiveTab::Deletethischord1Click(int index, const std::string& record) {
    const TDAXChord* chord = context_.archive.Get(index);
    // Confirm is asked last, only when the chord at index still matches the record.
    if (chord == nullptr || chord->BuiltIn || chord->ToText() != record ||
        !context_.platform.dialogs.Confirm("Sure?")) {
        return;
    }
    // Deleting rewrites the profile's own chords through the archive's sink.
    context_.archive.Delete(index);
    // An edit in progress ends as well, and the shown chord is cleared.
    Editing = false;
    EditState = 0;
    UserChordsChanged();
    ClearWorkingChord();
    UpdateButtons();
}

void ArchiveTab::UserChordsChanged() {
    // The page is rebuilt before the other listeners are told.
    RebuildArchivePage();
    if (OnUserChordsChanged) {
        OnUserChordsChanged();
    }
}

void ArchiveTab::lblNameClick() {
    context_.commands.PostCommand(CommandCode::PlayWorkingChord, 0);
}

}  // namespace kelwise
