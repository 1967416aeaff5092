/*
 * Checks parsed course and help pages for broken links, unknown pictures, unknown computed values
 * and leftover blocks, collecting one text line per problem. CheckPages runs a fresh PageChecker
 * over the navigation bar, each numbered page and, on request, each hidden page. Each checker
 * first expands copy-paste blocks, then looks for broken tags, then inspects CALC tokens and
 * finally each tag. Links and pictures that only the chord archive can judge are passed to the
 * optional callbacks in ContentCheckOptions. A missing callback means such items are not reported.
 */
#include "content/content_check_test_support.h"

#include "base/command_codes.h"
#include "base/text_util.h"
#include "content/html_macros.h"
#include "content/html_tags.h"
#include "storage/params.h"

namespace kelwise {

// The first five prefixes are compared case-insensitively, while "SKL:" and "ChordSkill" must
// match case exactly.
bool IsDrawnPictureName(std::string_view name) {
    if (StartsWithNoCase(name, "CHORD?") || StartsWithNoCase(name, "BIGCHORD?") ||
        StartsWithNoCase(name, "STAFF?") || StartsWithNoCase(name, "KEYBOARD?") ||
        name.starts_with("SKL:")) {
        return true;
    }
    // Exactly one digit 0..5 must follow, so "ChordSkill3" passes but "ChordSkill6" and
    // "ChordSkill10" do not.
    if (name.starts_with("ChordSkill") && name.size() == 11 && name[10] >= '0' && name[10] <= '5') {
        return true;
    }
    // A name counts as drawn when its "Object" parameter is exactly "Map", compared
    // case-sensitively.
    const std::optional<std::string> object = FindParam(name, "Object");
    return object && *object == "Map";
}

namespace {

// Link words of the program's link dispatcher that need no further check here.
constexpr std::string_view kProgramLinks[] = {
    "MIDIDEVICE_", "FINDSEL:",
    "FINDPLAY:",   "HTTP:",
    "MAILTO:",     "EVAL:",
    "MIXER",       "CHORDVIEW:",
    "MSG:",        "FINDER_CHORD_KEY=",
    "FINDER:HELP", "FINDER_CHORD_TYPE=",
};
// Matched exactly, and case-sensitively, against the first CALC token only.
constexpr std::string_view kPageVariables[] = {"year", "MidiDevicesSelection", "version_number",
                                               "AutoInc", "TabSheetCount"};

// The command links must be followed by a comma, so a bare command word without an archive index
// is not treated as an archive link.
bool IsArchiveLink(std::string_view link) {
    return StartsWithNoCase(link, "CHORDDRILL@") || StartsWithNoCase(link, "CHORDDRILLX@") ||
           StartsWithNoCase(link, "CHORDVIEW:") || StartsWithNoCase(link, "PROGRESSION@") ||
           StartsWithNoCase(link, CommandLink(CommandCode::PlayArchiveChord) + ",") ||
           StartsWithNoCase(link, CommandLink(CommandCode::OpenArchiveChord) + ",");
}

// The first "<" that opens a tag in which another "<" comes before the closing ">", or npos.
// Raised ordinals inside an attribute value ("3rd" becomes "3<sup>rd</sup>") break a tag so.
std::size_t BrokenTag(std::string_view text) {
    for (std::size_t open = text.find('<'); open != std::string_view::npos;
         open = text.find('<', open + 1)) {
        // Comment text may hold any "<", so the search resumes after the comment's closing "-->".
        // An unterminated comment ends the search with no broken tag reported.
        if (text.substr(open).starts_with("<!--")) {
            const std::size_t end = text.find("-->", open);
            if (end == std::string_view::npos) {
                return std::string_view::npos;
            }
            open = end;
            continue;
        }
        const std::size_t close = text.find('>', open + 1);
        const std::size_t next = text.find('<', open + 1);
        // A tag is broken when another "<" appears before its ">", or when a later "<" exists but
        // the tag never closes.
        if (next != std::string_view::npos && (close == std::string_view::npos || next < close)) {
            return open;
        }
    }
    return std::string_view::npos;
}

class PageChecker {
  public:
    PageChecker(THtmlPages& pages, const ContentCheckOptions& options, std::string where, int index)
        : pages_(pages), options_(options), where_(std::move(where)), index_(index) {}

    void Check(std::string text, std::vector<std::string>& problems) {
        // Report writes through this pointer, so no other member may report before Check has set
        // it.
        problems_ = &problems;
        // What the window shows: copies pasted, computed values asked for.
        if (!ExpandCopyPaste(text)) {
            // Later checks still run on whatever ExpandCopyPaste produced.
            Report("copy and paste blocks do not end");
        }
        if (const std::size_t broken = BrokenTag(text); broken != std::string::npos) {
            Report("a tag is cut by another \"<\": " + text.substr(broken, 40));
        }
        // The callback only inspects the tokens and never writes the replacement text.
        ExpandCalc(text, [this](const std::vector<std::string>& tokens, std::string&) {
            CheckCalc(tokens);
        });
        ForEachTag(text, [this](std::string_view tag, std::size_t) { CheckTag(tag); });
    }

  private:
    void Report(const std::string& problem) { problems_->push_back(where_ + ": " + problem); }

    void CheckCalc(const std::vector<std::string>& tokens) {
        std::string all;
        for (const std::string& token : tokens) {
            // The tokens are joined with single spaces both for the LISTCHORDS search and for the
            // message. No tokens give "<CALC >".
            all += (all.empty() ? "" : " ") + token;
        }
        if (!tokens.empty()) {
            for (std::string_view name : kPageVariables) {
                if (tokens[0] == name) {
                    return;
                }
            }
        }
        // LISTCHORDS may appear in any token and in any case. Only the first token starting with
        // "ListChords=" goes to the archive. If no such token exists, the value is reported as
        // unknown.
        if (FindNoCase(all, "LISTCHORDS") != std::string::npos) {
            for (const std::string& token : tokens) {
                if (StartsWithNoCase(token, "ListChords=")) {
                    Archive(token);
                    return;
                }
            }
        }
        Report("unknown computed value <CALC " + all + ">");
    }

    void Archive(std::string_view link) {
        // Without a callback, archive links pass unchecked.
        if (options_.archiveLink) {
            const std::string problem = options_.archiveLink(link);
            if (!problem.empty()) {
                Report(std::string(link) + ": " + problem);
            }
        }
    }

    void CheckTag(std::string_view tag) {
        const std::string name = UpperCase(TagToken(tag, 0));
        if (name == "IMG") {
            const std::string src = TagAttribute(tag, "src");
            if (src.empty()) {
                Report("picture without a name: " + std::string(tag));
            } else if (!IsDrawnPictureName(src) &&
                       !(options_.pictureKnown && options_.pictureKnown(src))) {
                Report("no picture \"" + src + "\"");
            } else if (options_.diagramRecords &&
                       (StartsWithNoCase(src, "CHORD?") || StartsWithNoCase(src, "BIGCHORD?"))) {
                Archive(src);
            }
        } else if (name == "A" && FindNoCase(tag, "href") != std::string_view::npos) {
            CheckLink(TagAttribute(tag, "href"));
        } else if (name == "PASTE") {
            Report("nothing to paste for " + std::string(tag));
        }
    }

    void CheckLink(const std::string& link) {
        if (link.empty()) {
            Report("empty link");
            return;
        }
        if (link.front() == '#') {
            return;
        }
        const std::string upper = UpperCase(link);
        const int count = pages_.PageCount();
        // The navigation bar is checked with index 0 and hidden pages with -1. Only hidden pages
        // therefore count as outside the page engine.
        const bool engine = index_ >= 0;
        if (link.front() == '@' || upper == "NEXTPAGE" || upper == "NEXT" || upper == "PREVPAGE" ||
            upper == "PREV" || upper == "BACK" || upper == "FWD" || upper.starts_with("GOTO")) {
            if (!engine) {
                Report("page move \"" + link + "\" outside the course pages");
                return;
            }
            const bool next = upper == "NEXTPAGE" || upper == "NEXT";
            const bool previous = upper == "PREVPAGE" || upper == "PREV";
            std::optional<int> target;
            if (link.front() == '@') {
                // At most ten characters after "@" are parsed. A failed parse leaves target empty,
                // which is reported as leading to no page.
                target = ParseInt(std::string_view(link).substr(1, 10));
            } else if (next || previous) {
                target = index_ + (next ? 1 : -1);
            } else if (upper.starts_with("GOTO:")) {
                // The bookmark name comes from the original link, so its case is kept.
                const int page = pages_.FindBookmark(std::string_view(link).substr(5));
                if (page < 0) {
                    Report("no bookmark for \"" + link + "\"");
                    return;
                }
                target = page;
            } else if (upper.starts_with("GOTO+") || upper.starts_with("GOTO-")) {
                // For "GOTO-3" parsing starts at the minus sign and gives -3, while for "GOTO+3"
                // it starts after the plus sign and gives 3. On page 5 these target pages 2 and 8.
                const std::optional<int> delta =
                    ParseInt(std::string_view(upper).substr(upper[4] == '-' ? 4 : 5));
                if (delta) {
                    target = index_ + *delta;
                }
            } else if (upper == "BACK" || upper == "FWD") {
                return;
            } else {
                // Reached by any other word starting with "GOTO", such as "GOTO" alone.
                Report("unknown page move \"" + link + "\"");
                return;
            }
            // A valid target lies in 0..PageCount()-1. The message names the last or first page
            // when NEXT or PREV steps past an end.
            if (!target || *target < 0 || *target >= count) {
                Report(next       ? "\"" + link + "\" on the last page"
                       : previous ? "\"" + link + "\" on the first page"
                                  : "link \"" + link + "\" leads to no page");
            }
            return;
        }
        if (IsArchiveLink(link)) {
            Archive(link);
            return;
        }
        for (std::string_view word : kProgramLinks) {
            if (upper.starts_with(word)) {
                return;
            }
        }
        // "PRINT" must match exactly. MAP, HELP and PROGRESS are accepted only on hidden pages,
        // where index_ is -1.
        if (link == "PRINT" ||
            (!engine && (link == "MAP" || link == "HELP" || link == "PROGRESS"))) {
            return;  // printing, and the knowledge map's own links in its help page
        }
        Report("unknown link \"" + link + "\"");
    }

    THtmlPages& pages_;
    const ContentCheckOptions& options_;
    std::string where_;
    int index_;
    std::vector<std::string>* problems_ = nullptr;
};

}  // namespace

std::vector<std::string> CheckPages(THtmlPages& pages,
                                    const std::vector<std::string>& blockMessages,
                                    const ContentCheckOptions& options) {
    std::vector<std::string> problems;
    // Parse messages come first, each prefixed "source: ".
    for (const std::string& message : blockMessages) {
        problems.push_back("source: " + message);
    }
    PageChecker(pages, options, "navigation bar", 0).Check(pages.NavBar(), problems);
    for (int i = 0; i < pages.PageCount(); ++i) {
        const std::string where = "page " + std::to_string(i) + " \"" + pages.PageTitle(i) + "\"";
        PageChecker(pages, options, where, i).Check(pages.PageText(i), problems);
    }
    if (options.hiddenPages) {
        for (const std::string& page : pages.HiddenPages()) {
            // The hidden page's title is read from the title attribute on its first line.
            const std::string title = TagAttribute(page.substr(0, page.find('\n')), "title");
            PageChecker(pages, options, "hidden page \"" + title + "\"", -1).Check(page, problems);
        }
    }
    return problems;
}

}  // namespace kelwise
