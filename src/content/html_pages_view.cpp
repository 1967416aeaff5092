// THtmlPages: showing pages, the history, moves and the events of the attached viewers.
#include <algorithm>

#include "base/platform.h"
#include "base/text_util.h"
#include "content/html_pages.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Move codes of the engine's own move handler.
enum MoveCode {
    // Move accepts only these codes; any other value returns false.
    kMoveNext = 3,
    kMovePrev = 4,
    kMoveBack = 5,
    kMoveForward = 6,
    kMoveBy = 7,
    kMoveTo = 8
};

// The heading part of a title: "A|First page" gives "First page", and a title with no '|' is
// returned whole.
std::string_view AfterBar(std::string_view text) {
    const std::size_t bar = text.find('|');
    return bar == std::string_view::npos ? text : text.substr(bar + 1);
}

// Only the first match changes, and none changes nothing. Rows are numbered per page, so
// "bgcolor3=" names one row.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// Works on a copy, so navBar_ stays unmarked for the next page. When the current anchor is not
// found, only the row colour may change.
std::string THtmlPages::MarkedNavBar() const {
    std::string bar = navBar_;
    std::string anchor = PageAnchor(current_);
    // Dropping '>' keeps the closing quote, so the search for `<a href="@3"` cannot hit "@13".
    anchor.pop_back();  // without its closing ">"
    const std::size_t at = bar.find(anchor);
    if (at != std::string::npos) {
        const bool bold = (NavBarOptions & nbActiveBold) != 0;
        // The byte after '<' is the anchor's 'a'; the closing "</a>" keeps its letter, giving "<x
        // href=...>label</font></a>".
        bar[at + 1] = 'x';
        // The closing tags go in first, at an offset within 200 characters of the anchor. The
        // later insert before the anchor then cannot shift that offset.
        const std::size_t close = bar.substr(at, 200).find("</a>");
        if (close != std::string::npos) {
            bar.insert(at + close, bold ? "</font></b>" : "</font>");
        }
        bar.insert(at, "<selection><font color=" + HtmlColour(NavBarSelectedFont) + ">" +
                           (bold ? "<b>" : ""));
    }
    if (NavBarOptions & nbActiveBg) {
        // With nbActiveBg, page 3's "bgcolor3=F0F0F0" becomes "bgcolor=F0F0F0"; the other rows
        // keep their numbered form.
        ReplaceFirst(bar, "bgcolor" + std::to_string(current_) + "=", "bgcolor=");
    }
    return bar;
}

void THtmlPages::ShowCurrent(bool record) {
    // With no pages, for example after a damaged source, nothing is loaded and no history is
    // recorded.
    if (current_ < 0 || current_ >= PageCount()) {
        return;
    }
    TLoadPageArgs args;
    args.sPage = pages_[static_cast<std::size_t>(current_)];
    if (OnInclude) {
        // Built in one pass, scanning on after each insertion: an insertion holding a directive
        // is not expanded again.
        const std::string page = args.sPage;
        std::string result;
        std::size_t done = 0;
        for (std::size_t at = page.find("<!--#"); at != std::string::npos;
             at = page.find("<!--#", done)) {
            // The closing "-->" must lie within 100 characters of "<!--#". Otherwise the loop
            // stops and the rest of the page, later directives included, is copied unchanged.
            const std::size_t end = std::string_view(page).substr(at, 100).find("-->");
            if (end == std::string_view::npos) {
                break;
            }
            std::string insertion;
            OnInclude(*this, std::string_view(page).substr(at, end + 3), insertion);
            result.append(page, done, at - done);
            result += insertion;
            done = at + end + 3;
        }
        result.append(page, done);
        args.sPage = std::move(result);
    }
    // The bar is marked before OnLoadPage runs, so a handler sees the marked bar and may replace
    // it.
    args.sNavBar = MarkedNavBar();
    // History is pushed before the Can flags are computed, so CanBack already counts the page
    // being shown.
    if (record) {
        PushHistory(current_);
    }
    args.sPageTitle = std::string(AfterBar(titles_[static_cast<std::size_t>(current_)]));
    args.CanPrev = current_ > 0;
    args.CanNext = current_ < PageCount() - 1;
    args.CanBack = historyPos_ > 0;
    args.CanFwd = historyPos_ < HistoryCount() - 1;
    if (OnLoadPage) {
        OnLoadPage(*this, args);
    }
    if (HPage != nullptr) {
        HPage->LoadHtml(args.sPage);
    }
    if (HNavBar != nullptr) {
        HNavBar->LoadHtml(args.sNavBar);
        // The scroll target is searched in the bar actually loaded, so a replacement without
        // <selection> is not scrolled.
        const std::size_t selection = args.sNavBar.find("<selection>");
        if (ScrollNavBar && selection != std::string::npos) {
            HNavBar->ScrollToSourcePosition(selection);
        }
    }
}

// Keeps historyPos_ on the shown entry. A repeat of that entry is ignored, and the entries after
// it are dropped. When the list holds kMaxHistory, the oldest entry goes, so after a push the
// position is the last entry.
void THtmlPages::PushHistory(int page) {
    if (!history_.empty() && history_[static_cast<std::size_t>(historyPos_)] == page) {
        return;
    }
    if (!history_.empty()) {
        // For example, [1,2,3] at position 1 followed by a visit to 7 gives [1,2,7].
        history_.resize(static_cast<std::size_t>(historyPos_) + 1);
    }
    if (HistoryCount() >= kMaxHistory) {
        history_.erase(history_.begin());
    }
    history_.push_back(page);
    historyPos_ = HistoryCount() - 1;
}

bool THtmlPages::GoToPage(int index) {
    if (index < 0 || index >= PageCount()) {
        return false;
    }
    current_ = index;
    ShowCurrent(true);
    return true;
}

bool THtmlPages::GoNext() {
    return current_ + 1 < PageCount() && GoToPage(current_ + 1);
}

bool THtmlPages::GoPrev() {
    return current_ > 0 && GoToPage(current_ - 1);
}

bool THtmlPages::GoRelative(int delta) {
    // The sum is formed in long long, so a huge delta cannot overflow before the range check.
    const long long target = static_cast<long long>(current_) + delta;
    return target >= 0 && target < PageCount() && GoToPage(static_cast<int>(target));
}

// Back and forward only move the position; they never push, so forward entries last until the next
// recorded visit.
bool THtmlPages::GoBack() {
    if (historyPos_ <= 0) {
        return false;
    }
    --historyPos_;
    current_ = history_[static_cast<std::size_t>(historyPos_)];
    ShowCurrent(false);
    return true;
}

bool THtmlPages::GoForward() {
    if (historyPos_ >= HistoryCount() - 1) {
        return false;
    }
    ++historyPos_;
    current_ = history_[static_cast<std::size_t>(historyPos_)];
    ShowCurrent(false);
    return true;
}

void THtmlPages::RefreshPage() {
    ShowCurrent(false);
}

bool THtmlPages::Move(int code, int argument) {
    switch (code) {
        case kMoveNext:
            return GoNext();
        case kMovePrev:
            return GoPrev();
        case kMoveBack:
            return GoBack();
        case kMoveForward:
            return GoForward();
        case kMoveBy:
            return GoRelative(argument);
        case kMoveTo:
            return GoToPage(argument);
        default:
            return false;
    }
}

// The upper-cased link must equal a command, so "next" is one and "NEXTPAGES" is not. Any
// recognised command returns true even when its move fails, such as NEXT on the last page. Unknown
// text and a GOTO: to a missing bookmark return false.
bool THtmlPages::ExecuteCommand(std::string_view link) {
    const std::string command = UpperCase(link);
    if (command == "NEXTPAGE" || command == "NEXT") {
        Move(kMoveNext, 0);
    } else if (command == "PREVPAGE" || command == "PREV") {
        Move(kMovePrev, 0);
    } else if (command == "BACK") {
        Move(kMoveBack, 0);
    } else if (command == "FWD") {
        Move(kMoveForward, 0);
    } else if (command.starts_with("GOTO+") || command.starts_with("GOTO-")) {
        // The "-" belongs to the number, the "+" does not.
        const std::string number = command.substr(command[4] == '-' ? 4 : 5);
        const std::optional<int> delta = ParseInt(number);
        if (!delta) {
            dialogs_.ShowMessage("'" + number + "' is not a valid integer value");
            return true;
        }
        Move(kMoveBy, *delta);
    } else if (command.starts_with("GOTO:")) {
        // The bookmark name comes from the original link, not the upper-cased copy.
        const int page = FindBookmark(link.substr(5));
        if (page < 0) {
            return false;
        }
        Move(kMoveTo, page);
    } else {
        return false;
    }
    return true;
}

// The first call fixes the hook list even when it is empty. Entries without a viewer are skipped,
// and at most kMaxViewers are kept, in the given order.
void THtmlPages::AttachViewers(const std::vector<ViewerHooks>& viewers) {
    if (attached_) {
        return;
    }
    attached_ = true;
    for (const ViewerHooks& hooks : viewers) {
        if (hooks.viewer != nullptr && static_cast<int>(viewers_.size()) < kMaxViewers) {
            viewers_.push_back(hooks);
        }
    }
}

const ViewerHooks* THtmlPages::HooksOf(const PageViewer* viewer) const {
    for (const ViewerHooks& hooks : viewers_) {
        if (hooks.viewer == viewer) {
            return &hooks;
        }
    }
    return nullptr;
}

// A page link counts as handled once its number parses, even if GoToPage refuses it. Commands come
// next, then the viewer's click hook, then OnClick only if the hook returned false.
bool THtmlPages::RouteClick(PageViewer* viewer, std::string_view url) {
    if (!url.empty() && url.front() == '@') {
        // At most ten characters after '@' are parsed; "@1x" does not parse and falls through.
        if (const std::optional<int> page = ParseInt(url.substr(1, 10))) {
            GoToPage(*page);
            return true;
        }
    }
    if (ExecuteCommand(url)) {
        return true;
    }
    bool handled = false;
    const ViewerHooks* hooks = HooksOf(viewer);
    if (hooks != nullptr && hooks->click) {
        handled = hooks->click(url);
    }
    if (!handled && OnClick) {
        OnClick(viewer, url, handled);
    }
    return handled;
}

bool THtmlPages::ViewerLinkClick(PageViewer* viewer, std::string_view url) {
    return RouteClick(viewer, url);
}

// The object hook is asked only when the link path handled nothing.
bool THtmlPages::ViewerControlClick(PageViewer* viewer, std::string_view script) {
    if (RouteClick(viewer, script)) {
        return true;
    }
    const ViewerHooks* hooks = HooksOf(viewer);
    return hooks != nullptr && hooks->objectClick && hooks->objectClick(script);
}

// OnLinkOver gets the full title for a page link in range; otherwise it gets the text after the
// first ';', or the whole link. The viewer's own hook always gets the raw link.
void THtmlPages::ViewerLinkOver(PageViewer* viewer, std::string_view link) {
    if (OnLinkOver) {
        std::string info;
        const std::optional<int> page =
            !link.empty() && link.front() == '@' ? ParseInt(link.substr(1)) : std::nullopt;
        if (page && *page >= 0 && *page < PageCount()) {
            info = titles_[static_cast<std::size_t>(*page)];
        } else {
            const std::size_t semicolon = link.find(';');
            info = std::string(semicolon == std::string_view::npos ? link
                                                                   : link.substr(semicolon + 1));
        }
        OnLinkOver(*this, info);
    }
    const ViewerHooks* hooks = HooksOf(viewer);
    if (hooks != nullptr && hooks->linkOver) {
        hooks->linkOver(link);
    }
}

bool THtmlPages::ViewerImageRequest(PageViewer* viewer, std::string_view name,
                                    std::string& picture) {
    // Cleared first, so a failed request leaves the picture empty. Collection entries win over the
    // viewer's hook.
    picture.clear();
    if (GetFile(name, picture)) {
        return true;
    }
    const ViewerHooks* hooks = HooksOf(viewer);
    return hooks != nullptr && hooks->imageRequest && hooks->imageRequest(name, picture);
}

}  // namespace kelwise
