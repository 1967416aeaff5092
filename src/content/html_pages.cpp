/*
 * Turns the packed HTML course source into numbered pages. ReadHtmlSource or SetHtmlSourceText
 * fills source_. ParseSource extracts it, splits it into lines, and sorts them into pages, chapter
 * rows, navigation-bar rows, named BLOCK bodies, and unfinished pages kept apart. Afterwards it
 * expands BLOCK tags in every page, closes the navigation bar, and inserts the page index before
 * <INDEX> and the keyword index before <TOC>. Each ParseSource call rebuilds all derived state,
 * including the bookmark cache FindBookmark fills, so it must run again after the source changes.
 */
#include "content/html_pages.h"

#include <algorithm>

#include "base/platform.h"
#include "base/text_util.h"
#include "content/html_tags.h"

namespace kelwise {

// The link target is "@" plus the page's zero-based index as AddPage assigns it.
std::string PageAnchor(int index) {
    return "<a href=\"@" + std::to_string(index) + "\">";
}

void RaiseOrdinals(std::string& text) {
    // Matches never overlap and the inserted tags hold no digits, so one pass from the start
    // raises every ordinal.
    static constexpr const char* kSuffix[10] = {"th", "st", "nd", "rd", "th",
                                                "th", "th", "th", "th", "th"};
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Example: "21st" becomes "21<sup>st</sup>", but "11th" stays because the suffix for 1 is
        // "st". The comparison is case-sensitive, so "1ST" is left alone.
        if (c >= '0' && c <= '9' && i + 2 < text.size() &&
            text.compare(i + 1, 2, kSuffix[c - '0']) == 0) {
            result += c;
            result += "<sup>";
            result.append(text, i + 1, 2);
            result += "</sup>";
            i += 3;
        } else {
            result += c;
            ++i;
        }
    }
    text = std::move(result);
}

// Returns the quoted value after the first "CONTENT" (any case) that follows `tagStart`. The word
// and both quotes must lie within 1000 characters of the tag start. `value` is untouched when the
// result is false.
bool ContentValue(std::string_view page, std::string_view tagStart, std::string& value) {
    const std::size_t at = FindNoCase(page, tagStart);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::string_view window = page.substr(at, 1000);
    const std::size_t content = FindNoCase(window, "CONTENT");
    if (content == std::string_view::npos) {
        return false;
    }
    const std::size_t open = window.find('"', content);
    const std::size_t close = open == std::string_view::npos ? open : window.find('"', open + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    value = std::string(window.substr(open + 1, close - open - 1));
    return true;
}

namespace {

// CR, LF and CR LF each end a line. Empty lines are kept; a last line without an ending is kept
// only when non-empty. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitSourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// True when the tag whose "<" is at `open` is closed on this line: further "<" count up, ">"
// count down, until the ">" that balances the first "<".
bool TagClosed(std::string_view line, std::size_t open) {
    int depth = 1;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] == '<') {
            ++depth;
        } else if (line[i] == '>' && --depth == 0) {
            return true;
        }
    }
    return false;
}

// Gives the whole text when it holds no bar.
std::string_view BeforeBar(std::string_view text) {
    return text.substr(0, text.find('|'));
}

// The part after the first bar, or the whole text when there is none.
std::string_view AfterBar(std::string_view text) {
    const std::size_t bar = text.find('|');
    return bar == std::string_view::npos ? text : text.substr(bar + 1);
}

}  // namespace

// State carried from line to line within one ParseSource call. `block` points at the blocks_ body
// being filled between a BLOCK= line and END BLOCK, and is null elsewhere.
struct THtmlPages::ParseState {
    bool finishedOnly = false;
    bool pageOpen = false;
    std::string pageText;
    std::string title;
    std::string label;
    std::string* block = nullptr;
};

bool THtmlPages::ReadHtmlSource(std::string_view record) {
    ByteReader in(record);
    return ReadHtmlSource(in);
}

bool THtmlPages::ReadHtmlSource(ByteReader& in) {
    return source_.ReadFrom(in);
}

// Replaces the source with a newly packed entry named "HTML"; the pages change only at the next
// ParseSource.
bool THtmlPages::SetHtmlSourceText(std::string_view text) {
    return source_.Pack("HTML", text);
}

// An index out of range gives an empty string.
std::string THtmlPages::PageTitle(int index) const {
    return index >= 0 && index < PageCount() ? titles_[static_cast<std::size_t>(index)]
                                             : std::string();
}

std::string THtmlPages::PageText(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)]
                                             : std::string();
}

void THtmlPages::ParseSource(bool finishedOnly) {
    bookmarks_.clear();
    pages_.clear();
    titles_.clear();
    hidden_.clear();
    blocks_.clear();
    reportedBlocks_.clear();
    pageIndex_.clear();
    navBar_ = "<table border=0 width=100% cellspacing=0 cellpadding=1>";
    int chapter = 0;

    // `source` must stay alive through the loop because the lines are views into it.
    const std::string source = source_.ExtractText();
    ParseState state;
    state.finishedOnly = finishedOnly;
    std::string carried;
    bool carrying = false;
    for (std::string_view raw : SplitSourceLines(source)) {
        std::string line(raw);
        // A PAGE tag still open at line end is joined to the following lines, separated by spaces,
        // until its ">" balances.
        if (carrying) {
            line = carried + " " + line;
            carrying = false;
        }
        // Checks run in this order: PAGE, CHAPTER, NAVBARBREAK, BLOCK= and END BLOCK at line
        // start, block body, then page text. Lines outside any page or block are dropped.
        if (const std::size_t page = FindNoCase(line, "<PAGE "); page != std::string::npos) {
            if (!TagClosed(line, page)) {
                carried = std::move(line);
                carrying = true;
                continue;
            }
            FinishPage(state);
            state.title = TagAttribute(line, "title");
            const std::string caption = TagAttribute(line, "caption");
            // Example: title "Intro|Introduction to chords" labels the bar row "Intro", and
            // AddPage lists "Introduction to chords" in the index.
            state.label = std::string(BeforeBar(caption.empty() ? state.title : caption));
            state.pageText = std::move(line);
            state.pageOpen = true;
        } else if (FindNoCase(line, "<CHAPTER ") != std::string::npos) {
            // A chapter line closes the open page, so the lines after it are dropped until the
            // next PAGE.
            FinishPage(state);
            ++chapter;
            const std::string title = TagAttribute(line, "title");
            navBar_ += "<tr><td><b>";
            if (NumberedChapters) {
                navBar_ += std::to_string(chapter) + ". ";
            }
            navBar_ += std::string(BeforeBar(title)) + "</b><br></td></tr>";
            pageIndex_ += title + "<br>";
        } else if (FindNoCase(line, "<NAVBARBREAK>") != std::string::npos) {
            navBar_ += "<tr><td><img src=blank4.bmp width=4 height=4></td></tr>";
        } else if (StartsWithNoCase(line, "BLOCK=")) {
            // The key is built like the uppercased tag ExpandBlocks looks up: "BLOCK=menu" gives
            // "<BLOCK MENU>", using at most 100 characters after "BLOCK=". Defining a name again
            // empties the earlier body.
            const std::string header = "<BLOCK " + UpperCase(line.substr(6, 100)) + ">";
            state.block = &blocks_[header];
            state.block->clear();
        } else if (StartsWithNoCase(line, "END BLOCK")) {
            state.block = nullptr;
        } else if (state.block != nullptr) {
            *state.block += " " + std::string(TrimLow(line)) + " ";
        } else if (state.pageOpen) {
            // Page lines join with CR LF. A BLOCK= line inside a page fills the block without
            // closing the page.
            state.pageText += "\r\n" + line;
        }
    }
    FinishPage(state);

    // Expansion waits until every line is read, because a block may be defined after the page that
    // uses it.
    for (std::string& page : pages_) {
        std::string expanded;
        ExpandBlocks(page, 0, expanded);
        page = std::move(expanded);
    }
    navBar_ += "</table>";
    RaiseOrdinals(navBar_);
    for (std::string& page : pages_) {
        // The index goes in front of "<INDEX>" after block expansion, so BLOCK tags inside the
        // inserted index are not expanded.
        const std::size_t at = FindNoCase(page, "<INDEX>");
        if (at != std::string::npos) {
            page.insert(at, pageIndex_);
        }
    }
    BuildKeywordIndex();
}

void THtmlPages::FinishPage(ParseState& state) {
    if (!state.pageOpen) {
        return;
    }
    state.pageOpen = false;
    std::string text = std::move(state.pageText);
    state.pageText.clear();
    // A page without <OK> goes to hidden_ and gets no number or bar row; only GetPageByTitle
    // reaches it.
    if (state.finishedOnly && FindNoCase(text, "<OK>") == std::string::npos) {
        // Kept in one piece apart from control characters, which become blanks.
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') {
                c = ' ';
            }
        }
        hidden_.push_back(std::move(text));
        return;
    }
    AddPage(std::move(text), state.title, state.label);
}

void THtmlPages::AddPage(std::string text, const std::string& title, const std::string& label) {
    RaiseOrdinals(text);
    // PageCount() before the push is this page's zero-based index.
    const int index = PageCount();
    std::string indexLine;
    // The page's own "<INDEX CONTENT=...>" line comes before its link in the page index.
    if (ContentValue(text, "<INDEX ", indexLine) && !TrimLow(indexLine).empty()) {
        pageIndex_ += indexLine + "<br>";
    }
    pages_.push_back(std::move(text));
    titles_.push_back(title);
    // The bar row shows the label; the index entry shows the title part after the bar.
    navBar_ += "<tr bgcolor" + std::to_string(index) + "=" + HtmlColour(NavBarSelectedBg) +
               "><td>" + PageAnchor(index) + label + "</a></td></tr>";
    pageIndex_ += "<b><a href=@" + std::to_string(index) + ">" + std::string(AfterBar(title)) +
                  "</a></b><br>";
}

// Copies `text` into `out`, putting each "<BLOCK name>" tag's expanded body before the tag and
// making the tag inert. Example: "a<BLOCK M>b" with M's body " x " gives "a x <XLOCK M>b". Bodies
// expand recursively below kMaxBlockDepth and while `out` stays within kMaxBlockText.
void THtmlPages::ExpandBlocks(std::string_view text, int depth, std::string& out) {
    std::size_t from = 0;
    while (true) {
        const std::size_t at = FindNoCase(text, "<BLOCK ", from);
        if (at == std::string_view::npos) {
            out.append(text.substr(from));
            return;
        }
        out.append(text.substr(from, at - from));
        const std::string_view window = text.substr(at, 100);
        const std::size_t close = window.find('>');
        // Without a ">" within 100 characters nothing is inserted, but the tag is still made
        // inert.
        if (close != std::string_view::npos) {
            const std::string tag = UpperCase(window.substr(0, close + 1));
            const auto found = blocks_.find(tag);
            const std::string_view body =
                found == blocks_.end() ? std::string_view() : std::string_view(found->second);
            // An empty body is reported like an unknown name, once for each tag occurrence. Guard
            // hits are reported once per tag per ParseSource, since reportedBlocks_ is cleared
            // there.
            if (body.empty()) {
                dialogs_.ShowMessage("Block " + tag + " not found");
            } else if (depth >= kMaxBlockDepth || out.size() + body.size() > kMaxBlockText) {
                // A block that uses itself: reported once, expanded no further.
                if (std::find(reportedBlocks_.begin(), reportedBlocks_.end(), tag) ==
                    reportedBlocks_.end()) {
                    reportedBlocks_.push_back(tag);
                    dialogs_.ShowMessage("Block " + tag + " not found");
                }
            } else {
                ExpandBlocks(body, depth + 1, out);
            }
        }
        // The tag stays, made inert: "<BLOCK" becomes "<XLOCK".
        out += '<';
        out += 'X';
        // Skipping "<B" makes the next search start inside this tag, so it cannot be found again.
        from = at + 2;
    }
}

// Gathers keywords from each page's "<TOC CONTENT=...>" comma list and groups them without regard
// to case, keeping the first spelling. Keywords are sorted by their uppercase form, with ties in
// first-seen order, and each is followed by links to its pages in page order. The list goes in
// front of every "<TOC>" tag; with no keywords, nothing is inserted.
void THtmlPages::BuildKeywordIndex() {
    struct Entry {
        std::string keyword;
        std::vector<int> pages;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < PageCount(); ++i) {
        std::string value;
        if (!ContentValue(pages_[static_cast<std::size_t>(i)], "<TOC ", value)) {
            continue;
        }
        std::string_view rest = TrimLow(value);
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view()
                                                   : TrimLow(rest.substr(comma + 1));
            auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
                return EqualsNoCase(e.keyword, item);
            });
            if (entry == entries.end()) {
                entries.push_back({std::string(item), {}});
                entry = entries.end() - 1;
            }
            // A page naming the same keyword twice is listed twice under it.
            entry->pages.push_back(i);
        }
    }
    if (entries.empty()) {
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return UpperCase(a.keyword) < UpperCase(b.keyword);
    });
    std::string index;
    for (const Entry& entry : entries) {
        index += "<b>" + entry.keyword + "</b><br><ul>\r\n";
        for (const int page : entry.pages) {
            index += PageAnchor(page) + titles_[static_cast<std::size_t>(page)] + "</a><br>";
        }
        index += "</ul>\r\n";
    }
    for (std::string& page : pages_) {
        const std::size_t at = FindNoCase(page, "<TOC>");
        if (at != std::string::npos) {
            page.insert(at, index);
        }
    }
}

// The name is trimmed and uppercased. The first page holding "<BOOKMARK:KEY>" in any case wins and
// is cached. Misses are not cached and search all pages each time; an empty name gives -1.
int THtmlPages::FindBookmark(std::string_view name) {
    const std::string key = UpperCase(TrimLow(name));
    if (key.empty()) {
        return -1;
    }
    for (const auto& [cached, index] : bookmarks_) {
        if (cached == key) {
            return index;
        }
    }
    const std::string mark = "<BOOKMARK:" + key + ">";
    for (int i = 0; i < PageCount(); ++i) {
        if (FindNoCase(pages_[static_cast<std::size_t>(i)], mark) != std::string::npos) {
            bookmarks_.emplace_back(key, i);
            return i;
        }
    }
    return -1;
}

// Searches only the unfinished pages kept apart, for ` TITLE="..."` holding the given title in any
// case. Returns the first such page, or an empty string.
std::string THtmlPages::GetPageByTitle(std::string_view title) const {
    const std::string needle = " TITLE=\"" + UpperCase(title) + "\"";
    for (const std::string& page : hidden_) {
        if (FindNoCase(page, needle) != std::string::npos) {
            return page;
        }
    }
    return {};
}

}  // namespace kelwise
