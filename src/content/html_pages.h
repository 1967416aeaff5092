#pragma once
// THtmlPages: turns one long hand-written HTML source into numbered pages grouped in chapters,
// builds the navigation bar and the page and keyword indexes, keeps a back/forward history,
// follows the navigation links inside pages and sets finished pages apart from the unfinished
// ones, which other parts fetch by title. Its collection entries are the pictures its pages
// show; the page source itself is one stand-alone entry named "HTML".
//
// Source markup, one item a line (letters compared without regard to case):
//   <PAGE title="Label|Heading" caption="Label">   starts a page (the tag may span lines)
//   <CHAPTER title="Name">                         starts a chapter row in the navigation bar
//   <NAVBARBREAK>                                  a spacer row in the navigation bar
//   BLOCK=name ... END BLOCK                       defines a block, used as <BLOCK name>
// and inside pages: <OK> (finished), <INDEX> and <INDEX content="...">, <TOC> and
// <TOC content="kw1, kw2">, <BOOKMARK:name>, include directives <!--#...--> and ordinals (1st,
// 22nd ... raised to superscript). Links "@N", "NEXTPAGE", "PREVPAGE", "BACK", "FWD", "GOTO+n",
// "GOTO-n" and "GOTO:name" move between pages.
//
// Used on the UI thread only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/colours.h"
#include "content/file_coll.h"
#include "content/page_viewer.h"

namespace kelwise {

class Dialogs;

enum TNavBarOption : unsigned {
    nbAvoidTable = 1,     // accepted, no effect
    nbAllowSelfLink = 2,  // accepted, no effect
    nbActiveBg = 4,       // the current page's row gets NavBarSelectedBg
    nbActiveBold = 8,     // the current page's entry is bold
};

// The parameters of the page-load event; the handler may replace sNavBar and sPage.
struct TLoadPageArgs {
    std::string sNavBar;
    std::string sPage;
    std::string sChapter;    // always empty
    std::string sPageTitle;  // the title after its first "|", or the whole title
    bool CanPrev = false;
    bool CanNext = false;
    bool CanBack = false;
    bool CanFwd = false;
};

// Nested block uses deeper than this, and page texts that would grow past kMaxBlockText, are
// not expanded further; the block message reports it once.
inline constexpr int kMaxBlockDepth = 16;
inline constexpr std::size_t kMaxBlockText = 2u << 20;
inline constexpr int kMaxHistory = 199;
inline constexpr int kMaxViewers = 11;

class THtmlPages : public TFileColl {
  public:
    // Block messages are shown through `dialogs`.
    explicit THtmlPages(Dialogs& dialogs) : dialogs_(dialogs) {}

    PageViewer* HNavBar = nullptr;
    PageViewer* HPage = nullptr;
    unsigned NavBarOptions = nbActiveBg | nbActiveBold;
    Colour NavBarSelectedBg = MakeColour(0xF0, 0xF0, 0xF0);
    Colour NavBarSelectedFont = MakeColour(255, 0, 0);
    bool ScrollNavBar = true;
    bool NumberedChapters = false;

    std::function<void(THtmlPages& sender, TLoadPageArgs& args)> OnLoadPage;
    std::function<void(PageViewer* sender, std::string_view url, bool& handled)> OnClick;
    std::function<void(THtmlPages& sender, std::string_view linkInfo)> OnLinkOver;
    std::function<void(THtmlPages& sender, std::string_view tag, std::string& insertion)> OnInclude;

    // The page source as one entry record. A damaged record leaves the source empty and
    // returns false.
    bool ReadHtmlSource(std::string_view record);
    bool ReadHtmlSource(ByteReader& in);
    // Authoring: packs `text` as the source entry "HTML".
    bool SetHtmlSourceText(std::string_view text);
    const TFileCont& HtmlSource() const { return source_; }

    // Rebuilds pages, navigation bar and indexes from the source. With `finishedOnly`, pages
    // without "<OK>" are set apart as hidden pages. History and current page are kept.
    void ParseSource(bool finishedOnly);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return current_; }
    std::string PageTitle(int index) const;
    // The page's text as parsed (blocks and indexes in place, before include directives).
    std::string PageText(int index) const;
    // The navigation bar with no entry marked.
    const std::string& NavBar() const { return navBar_; }
    const std::vector<std::string>& HiddenPages() const { return hidden_; }
    bool IsLastPage() const { return current_ >= PageCount() - 1; }

    bool GoToPage(int index);
    bool GoNext();
    bool GoPrev();
    bool GoRelative(int delta);
    bool GoBack();
    bool GoForward();
    void RefreshPage();
    // Follows a command link ("NEXTPAGE", "GOTO:name" ...); true when it is one.
    bool ExecuteCommand(std::string_view link);
    int FindBookmark(std::string_view name);
    // The hidden page whose PAGE tag has ` title="<title>"` (any letter case); empty if none.
    std::string GetPageByTitle(std::string_view title) const;

    int HistoryCount() const { return static_cast<int>(history_.size()); }
    int HistoryPosition() const { return historyPos_; }
    int HistoryEntry(int i) const { return history_.at(static_cast<std::size_t>(i)); }

    // Takes over the events of up to kMaxViewers viewers; only the first call counts.
    void AttachViewers(const std::vector<ViewerHooks>& viewers);
    // Events of attached viewers, delivered by the window.
    bool ViewerLinkClick(PageViewer* viewer, std::string_view url);
    bool ViewerControlClick(PageViewer* viewer, std::string_view script);
    void ViewerLinkOver(PageViewer* viewer, std::string_view link);
    bool ViewerImageRequest(PageViewer* viewer, std::string_view name, std::string& picture);

  private:
    struct ParseState;

    void FinishPage(ParseState& state);
    void AddPage(std::string text, const std::string& title, const std::string& label);
    void ExpandBlocks(std::string_view text, int depth, std::string& out);
    void BuildKeywordIndex();
    std::string MarkedNavBar() const;
    void ShowCurrent(bool record);
    void PushHistory(int page);
    bool Move(int code, int argument);
    bool RouteClick(PageViewer* viewer, std::string_view url);
    const ViewerHooks* HooksOf(const PageViewer* viewer) const;

    Dialogs& dialogs_;
    TFileCont source_;
    std::vector<std::string> pages_;
    std::vector<std::string> titles_;
    std::vector<std::string> hidden_;
    std::unordered_map<std::string, std::string> blocks_;  // header -> text
    std::vector<std::string> reportedBlocks_;
    std::string navBar_;
    std::string pageIndex_;
    std::vector<std::pair<std::string, int>> bookmarks_;
    std::vector<int> history_;
    int historyPos_ = -1;
    int current_ = 0;
    bool attached_ = false;
    std::vector<ViewerHooks> viewers_;
};

// Helpers of the page markup, shared with the content checks.
// `<a href="@N">`, the anchor of page N in the navigation bar and the indexes.
std::string PageAnchor(int index);
// Writes ordinals 1st, 2nd, 3rd, 4th ... 0th with their suffix raised: 1<sup>st</sup>.
// 11th, 12th and 13th stay as they are.
void RaiseOrdinals(std::string& text);
// The text between the two double quotes following "CONTENT" within 1000 characters of the
// first `tagStart` ("<INDEX ", "<TOC "); false when the page has no such value.
bool ContentValue(std::string_view page, std::string_view tagStart, std::string& value);

}  // namespace kelwise
