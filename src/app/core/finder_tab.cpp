/*
 * Builds the Finder tab's two pages from the current profile and from one piece of state,
 * selection_, which is the chord record taken from the last position link. Rebuild fills a missing
 * key or chord type into the profile, loads the finder page into the Find viewer and then calls
 * ShowHelp. ShowHelp loads the help page with its detail for the selection and calls ShowChord,
 * which puts the same chord on the staff and the keyboard. SetKey and SetType clear the selection
 * before rebuilding, so a position of the old key or type is never left on screen. SelectFrom and
 * ClearSelection only redraw the help and the chord.
 */
#include "app/core/finder_tab.h"

#include "app/core/app_context.h"
#include "app/core/main_view.h"
#include "app/core/system_pages.h"
#include "base/html_text.h"
#include "base/text_util.h"
#include "chords/chord_finder.h"
#include "content/html_tags.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

constexpr std::string_view kPositionMark = "ADDCHORD:";

// Searching resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again; each occurrence present beforehand is replaced once.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The notation is stored as a list position and converted here, so the finder page and the help
// title name notes alike.
DiagramSettings SettingsOf(const TDataItem& user) {
    return DiagramSettings::FromProfile(Get(user, setting::kVerticalChords),
                                        Get(user, setting::kFretboardView),
                                        NotationFromListPosition(Get(user, setting::kNotation)));
}

}  // namespace

FinderTab::FinderTab(AppContext& context, MainView& view, SystemPages& help)
    : context_(context), view_(view), help_(help) {}

std::string FinderTab::DetailPage(std::string help, std::string_view record,
                                  std::string_view title) {
    // Without a record the detail element is removed and no placeholder is filled.
    if (record.empty()) {
        RemoveElements("detail", help, true);
        return help;
    }
    // The record goes into attribute values; the viewer hands it on decoded.
    ReplaceAll(help, "[RECORD]", HtmlAttributeText(record));
    // The title goes in as it stands, without the attribute encoding the record gets.
    ReplaceAll(help, "[NAME]", title);
    return help;
}

void FinderTab::Rebuild() {
    TDAXUser& user = context_.CurrentUser();
    // A key of 0 counts as unset and is replaced in the profile itself, so later reads see the
    // default too.
    if (Get(user, setting::kFinderKey) == 0) {
        Set(user, setting::kFinderKey, kDefaultFinderKey);
    }
    // A first visit lists the first chord type rather than nothing.
    if (Get(user, setting::kFinderChordType).empty()) {
        const std::vector<std::string> types = context_.archive.TypeNames();
        // With no types in the archive the type stays empty and the page is built with it.
        if (!types.empty()) {
            Set(user, setting::kFinderChordType, types.front());
        }
    }
    view_.Viewer(ViewerId::Find)
        .LoadHtml(FinderPage(context_.archive, Get(user, setting::kFinderKey),
                             Get(user, setting::kFinderChordType), SettingsOf(user)));
    ShowHelp();
}

void FinderTab::ShowHelp() {
    std::string title;
    // A title is computed only for a selection; an empty selection gives an empty title, and
    // DetailPage then drops the detail.
    if (!selection_.empty()) {
        TDAXChord chord;
        chord.FromText(selection_);
        title = ChordTitle(chord, SettingsOf(context_.CurrentUser()).notation);
    }
    view_.Viewer(ViewerId::FinderHelp)
        .LoadHtml(DetailPage(help_.Page(kFinderHelpPage), selection_, title));
    ShowChord();
}

void FinderTab::ShowChord() {
    TDAXChord chord;
    // An empty selection passes a default chord rather than parsing an empty record.
    if (!selection_.empty()) {
        chord.FromText(selection_);
    }
    view_.ShowFinderChord(chord);
}

void FinderTab::SetKey(int keyCode) {
    Set(context_.CurrentUser(), setting::kFinderKey, keyCode);
    selection_.clear();
    Rebuild();
}

void FinderTab::SetType(std::string_view type) {
    Set(context_.CurrentUser(), setting::kFinderChordType, type);
    selection_.clear();
    Rebuild();
}

void FinderTab::SelectFrom(std::string_view link) {
    // The mark is matched without regard to case. A link without it returns early, keeping the
    // selection and the pages as they are.
    const std::size_t at = FindNoCase(link, kPositionMark);
    if (at == std::string_view::npos) {
        return;
    }
    // The record is everything after the mark, to the end of the link: "FINDSEL:addchord:xyz"
    // selects "xyz".
    selection_ = std::string(link.substr(at + kPositionMark.size()));
    ShowHelp();
}

void FinderTab::ClearSelection() {
    selection_.clear();
    ShowHelp();
}

}  // namespace kelwise
