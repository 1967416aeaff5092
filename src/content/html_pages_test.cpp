/*
 * Tests THtmlPages from source text to shown output. Each case packs a source, parses it with or
 * without finishedOnly, then checks page texts, titles, the navigation bar and indexes, or drives
 * moves, command links and viewer events. Most cases go through Engine, which attaches a bar
 * viewer and a page viewer before parsing, so every later move records what would be shown.
 * Expected strings pin exact markup, including the "\r\n" that follows each PAGE tag and the
 * numbered bgcolorN row attributes that marking rewrites for the current page only.
 */
#include "content/html_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/fake_viewer.h"

namespace kelwise {
namespace {

// Viewers are attached before ParseSource, so any move afterwards loads into bar and page. The
// members are declared so that dialogs exists before pages, which is built with a reference to it.
struct Engine {
    explicit Engine(std::string_view source, bool finishedOnly = false) {
        EXPECT_TRUE(pages.SetHtmlSourceText(source));
        pages.HNavBar = &bar;
        pages.HPage = &page;
        pages.ParseSource(finishedOnly);
    }
    RecordingDialogs dialogs;
    FakeViewer bar;
    FakeViewer page;
    THtmlPages pages{dialogs};
};

// n pages "P0" ... in one chapter.
std::string NumberedPages(int n) {
    // The chapter row comes first, so all n pages sit under one chapter. Each page carries <OK>,
    // so finishedOnly keeps every one of them, numbered 0 to n-1 with titles P0 and so on.
    std::string source = "<CHAPTER title=\"All\">\n";
    for (int i = 0; i < n; ++i) {
        source +=
            "<PAGE title=\"P" + std::to_string(i) + "\">\ntext " + std::to_string(i) + " <OK>\n";
    }
    return source;
}

constexpr const char* kRowStart = "<tr bgcolor";

// Text before the first PAGE or CHAPTER and between a chapter and its first page is dropped. A
// lone "\r" also ends a line. The bar labels a chapter up to its '|' and a page by its caption
// label, or by its title when it has no caption.
TEST(HtmlPages, BuildsPagesNavigationBarAndPageIndex) {
    Engine e(
        "dropped before the first page\n"
        "<CHAPTER title=\"Getting started|ignored\">\r\n"
        "<PAGE title=\"Welcome|Welcome to the course\" caption=\"Hello|x\">\r"
        "first line\n"
        "<NAVBARBREAK>\n"
        "<PAGE title=\"Index\">\n"
        "<INDEX>\n"
        "<CHAPTER title=\"Shapes\">\n"
        "dropped between a chapter and its first page\n"
        "<PAGE title=\"Moving\">\n"
        "<INDEX content=\" The idea \">body\n");
    const THtmlPages& p = e.pages;
    ASSERT_EQ(p.PageCount(), 3);
    EXPECT_EQ(p.PageText(0),
              "<PAGE title=\"Welcome|Welcome to the course\" caption=\"Hello|x\">\r\nfirst line");
    // The title keeps its '|' part; an index past the last page gives an empty string.
    EXPECT_EQ(p.PageTitle(0), "Welcome|Welcome to the course");
    EXPECT_EQ(p.PageTitle(3), "");
    EXPECT_EQ(p.PageText(2), "<PAGE title=\"Moving\">\r\n<INDEX content=\" The idea \">body");
    // Each page row is numbered by page (bgcolor0, bgcolor1 ...) and NAVBARBREAK becomes a 4x4
    // spacer row; nothing is marked in the stored bar.
    EXPECT_EQ(p.NavBar(),
              "<table border=0 width=100% cellspacing=0 cellpadding=1>"
              "<tr><td><b>Getting started</b><br></td></tr>"
              "<tr><td><img src=blank4.bmp width=4 height=4></td></tr>"
              "<tr bgcolor0=F0F0F0><td><a href=\"@0\">Hello</a></td></tr>"
              "<tr bgcolor1=F0F0F0><td><a href=\"@1\">Index</a></td></tr>"
              "<tr><td><b>Shapes</b><br></td></tr>"
              "<tr bgcolor2=F0F0F0><td><a href=\"@2\">Moving</a></td></tr>"
              "</table>");
    // The INDEX page gets the whole index before its tag: the raw chapter titles with the '|'
    // kept, an INDEX content value ahead of its page's link, and each link showing the heading
    // after '|'.
    EXPECT_EQ(p.PageText(1),
              "<PAGE title=\"Index\">\r\n"
              "Getting started|ignored<br>"
              "<b><a href=@0>Welcome to the course</a></b><br>"
              "<b><a href=@1>Index</a></b><br>"
              "Shapes<br>"
              " The idea <br>"
              "<b><a href=@2>Moving</a></b><br>"
              "<INDEX>");
}

// A PAGE tag left open at the end of a line is joined to the following lines by single spaces up
// to its '>'.
TEST(HtmlPages, PageTagMaySpanLines) {
    Engine e("<PAGE title=\"Long\"\ncaption=\"L\"\n>\nbody\n<PAGE title=\"Next\"\n>\n");
    ASSERT_EQ(e.pages.PageCount(), 2);
    EXPECT_EQ(e.pages.PageText(0), "<PAGE title=\"Long\" caption=\"L\" >\r\nbody");
    EXPECT_EQ(e.pages.PageTitle(0), "Long");
    EXPECT_NE(e.pages.NavBar().find("\">L</a>"), std::string::npos);
    EXPECT_EQ(e.pages.PageText(1), "<PAGE title=\"Next\" >");
}

// "<ok>" counts in any letter case and may share the PAGE tag's line. Unfinished pages, SYSTEM
// ones included, go to the hidden list.
TEST(HtmlPages, FinishedOnlyKeepsUnfinishedPagesAsideAndRenumbers) {
    const char* source =
        "<PAGE title=\"Cover\"><OK>\n"
        "<PAGE title=\"Draft\">\n\tnot ready\n"
        "<PAGE title=\"Done\" ><ok>\n"
        "<PAGE title=\"SYSTEM.FINDER\">\nClick a key\n"
        "<PAGE title = \"SYSTEM.SPACED\">\n";
    Engine all(source, false);
    EXPECT_EQ(all.pages.PageCount(), 5);
    EXPECT_TRUE(all.pages.HiddenPages().empty());

    // Only Cover and Done stay, renumbered 0 and 1, so Done's row and anchor carry 1; Draft has no
    // bar row.
    Engine e(source, true);
    ASSERT_EQ(e.pages.PageCount(), 2);
    EXPECT_EQ(e.pages.PageTitle(1), "Done");
    EXPECT_NE(e.pages.NavBar().find("<tr bgcolor1=F0F0F0><td><a href=\"@1\">Done</a>"),
              std::string::npos);
    EXPECT_EQ(e.pages.NavBar().find("Draft"), std::string::npos);
    ASSERT_EQ(e.pages.HiddenPages().size(), 3u);
    // The title lookup ignores letter case; the tab before "not ready" was turned into a space.
    EXPECT_EQ(e.pages.GetPageByTitle("draft"), "<PAGE title=\"Draft\">\r\n not ready");
    EXPECT_EQ(e.pages.GetPageByTitle("SYSTEM.FINDER"),
              "<PAGE title=\"SYSTEM.FINDER\">\r\nClick a key");
    // The lookup needs ` title="` written exactly so.
    EXPECT_EQ(e.pages.GetPageByTitle("SYSTEM.SPACED"), "");
    // A title prefix does not match, because the closing quote belongs to what is searched for.
    EXPECT_EQ(e.pages.GetPageByTitle("SYSTEM"), "");
}

TEST(HtmlPages, HiddenPagesKeepEveryByte) {
    // Bytes that an 8-bit encoding of line breaks would collide with.
    const std::string page = "<PAGE title=\"X\">\n\xD2\x80\xD5\x81 caf\xC3\xA9";
    // Bytes above 0x7F in a hidden page come back unchanged.
    Engine e(page, true);
    EXPECT_EQ(e.pages.GetPageByTitle("x"), "<PAGE title=\"X\">\r\n\xD2\x80\xD5\x81 caf\xC3\xA9");
}

// With NumberedChapters, chapter rows count from 1 and stop at '|', as in "2. Two". A source with
// no pages leaves no anchor in the bar.
TEST(HtmlPages, NumberedChaptersAreNotLinks) {
    RecordingDialogs dialogs;
    THtmlPages p(dialogs);
    p.NumberedChapters = true;
    p.SetHtmlSourceText("<CHAPTER title=\"One\">\n<CHAPTER title=\"Two|x\">\n");
    p.ParseSource(false);
    EXPECT_NE(p.NavBar().find("<tr><td><b>2. Two</b><br></td></tr>"), std::string::npos);
    EXPECT_EQ(p.NavBar().find("<a "), std::string::npos);
}

TEST(HtmlPages, ShowingMarksOnlyTheCurrentEntry) {
    // Fourteen pages let row 13 show that rows other than the current one keep their numbered
    // attribute.
    Engine e(NumberedPages(14));
    ASSERT_TRUE(e.pages.GoToPage(3));
    const std::string& bar = e.bar.text;
    // The current anchor's "<a" turns into "<x", so it no longer links. It is wrapped in
    // <selection>, the font colour and bold, and with nbActiveBg the "bgcolor3=" loses its number.
    EXPECT_NE(bar.find("<tr bgcolor=F0F0F0><td><selection><font color=FF0000><b>"
                       "<x href=\"@3\">P3</font></b></a></td></tr>"),
              std::string::npos);
    EXPECT_NE(bar.find("<tr bgcolor13=F0F0F0><td><a href=\"@13\">P13</a></td></tr>"),
              std::string::npos);
    // The bar scrolls to the offset of <selection> in the text it loaded.
    EXPECT_EQ(e.bar.scrolledTo, bar.find("<selection>"));
    EXPECT_EQ(e.page.text, e.pages.PageText(3));

    // With both options cleared, the entry keeps bgcolor3= and gets no bold, but still gets the
    // selection mark and the new font colour.
    e.pages.NavBarOptions = 0;
    e.pages.NavBarSelectedFont = MakeColour(0, 0xFF, 0);
    e.pages.RefreshPage();
    EXPECT_NE(e.bar.text.find("<tr bgcolor3=F0F0F0><td><selection><font color=00FF00>"
                              "<x href=\"@3\">P3</font></a>"),
              std::string::npos);
}

// Trace: GoToPage(0) gives history [0] with no back step. GoNext gives [0,1], so back is possible
// and forward is not. GoBack returns to position 0, where only forward is possible.
TEST(HtmlPages, LoadPageEventSeesAndMayReplaceThePage) {
    Engine e("<PAGE title=\"A|First page\">\n<PAGE title=\"B\">\n<PAGE title=\"C\">\n");
    std::vector<TLoadPageArgs> seen;
    e.pages.OnLoadPage = [&](THtmlPages&, TLoadPageArgs& args) {
        seen.push_back(args);
        args.sPage = "<h2>" + args.sPageTitle + "</h2>";
        args.sNavBar = "bar";
    };
    e.pages.GoToPage(0);
    e.pages.GoNext();
    e.pages.GoBack();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].sPageTitle, "First page");
    EXPECT_EQ(seen[0].sChapter, "");
    EXPECT_FALSE(seen[0].CanPrev);
    EXPECT_TRUE(seen[0].CanNext);
    EXPECT_FALSE(seen[0].CanBack);
    EXPECT_FALSE(seen[0].CanFwd);
    EXPECT_TRUE(seen[1].CanPrev && seen[1].CanNext && seen[1].CanBack && !seen[1].CanFwd);
    EXPECT_TRUE(!seen[2].CanBack && seen[2].CanFwd);
    // The handler's replacements are what the viewers load.
    EXPECT_EQ(e.page.text, "<h2>First page</h2>");
    EXPECT_EQ(e.bar.text, "bar");
    // The replaced bar holds no <selection>, so no scroll is requested.
    EXPECT_EQ(e.bar.scrolledTo, std::string::npos);
}

// Trace: visits 1, 2, 3 and two backs land on 1; forward lands on 2. Revisiting 2 at the position
// changes nothing. Visiting 7 drops the forward entry 3, giving [1,2,7].
TEST(HtmlPages, HistoryDropsForwardEntriesAndKeepsTheLast199) {
    Engine e(NumberedPages(10));
    THtmlPages& p = e.pages;
    p.GoToPage(1);
    p.GoToPage(2);
    p.GoToPage(3);
    EXPECT_TRUE(p.GoBack());
    EXPECT_TRUE(p.GoBack());
    EXPECT_EQ(p.CurrentPage(), 1);
    EXPECT_TRUE(p.GoForward());
    EXPECT_EQ(p.CurrentPage(), 2);
    p.GoToPage(2);  // the page at the position: nothing changes
    EXPECT_EQ(p.HistoryCount(), 3);
    p.GoToPage(7);  // forward entry 3 is dropped
    EXPECT_EQ(p.HistoryCount(), 3);
    EXPECT_EQ(p.HistoryEntry(2), 7);
    EXPECT_FALSE(p.GoForward());

    // Consecutive visits always differ, so each one is pushed. The cap keeps visits 51 to 249, so
    // entry 0 is 51 % 10 = 1 and the last is 9.
    for (int visit = 0; visit < 250; ++visit) {
        p.GoToPage(visit % 10);
    }
    EXPECT_EQ(p.HistoryCount(), kMaxHistory);
    EXPECT_EQ(p.HistoryPosition(), kMaxHistory - 1);
    EXPECT_EQ(p.HistoryEntry(0), (250 - kMaxHistory) % 10);
    EXPECT_EQ(p.HistoryEntry(kMaxHistory - 1), 9);
}

// Out-of-range targets return false and load nothing, and relative moves stop at either end
// instead of clamping.
TEST(HtmlPages, MovesStopAtTheEnds) {
    Engine e(NumberedPages(3));
    THtmlPages& p = e.pages;
    EXPECT_FALSE(p.GoToPage(3));
    EXPECT_FALSE(p.GoToPage(-1));
    EXPECT_EQ(e.page.loads, 0);
    EXPECT_FALSE(p.GoPrev());
    EXPECT_TRUE(p.GoRelative(2));
    EXPECT_TRUE(p.IsLastPage());
    EXPECT_FALSE(p.GoNext());
    EXPECT_FALSE(p.GoRelative(1));
    EXPECT_TRUE(p.GoRelative(-2));
    EXPECT_EQ(p.CurrentPage(), 0);
}

// The failed read leaves an empty source, so parsing yields no pages, every move fails, and a
// GOTO: to a missing bookmark is not treated as a command.
TEST(HtmlPages, DamagedSourceGivesNoPages) {
    RecordingDialogs dialogs;
    THtmlPages p(dialogs);
    EXPECT_FALSE(p.ReadHtmlSource("not an entry"));
    p.ParseSource(true);
    EXPECT_EQ(p.PageCount(), 0);
    EXPECT_FALSE(p.GoToPage(0));
    EXPECT_FALSE(p.GoNext());
    EXPECT_FALSE(p.GoBack());
    EXPECT_FALSE(p.ExecuteCommand("GOTO:x"));
}

// Round trip: an "HTML" entry written out as a record and read back parses like the packed text.
TEST(HtmlPages, ReadsTheSourceFromAnEntryRecord) {
    TFileCont entry;
    ASSERT_TRUE(entry.Pack("HTML", "<PAGE title=\"Only\">\nhi"));
    std::string record;
    entry.WriteTo(record);
    RecordingDialogs dialogs;
    THtmlPages p(dialogs);
    ASSERT_TRUE(p.ReadHtmlSource(record));
    p.ParseSource(false);
    EXPECT_EQ(p.PageTitle(0), "Only");
}

TEST(HtmlPages, CommandLinksMoveBetweenPages) {
    // The extra page 6 holds the bookmark "Shapes".
    Engine e(NumberedPages(6) + "<PAGE title=\"Marked\">\n<BookMark:Shapes> <OK>\n");
    THtmlPages& p = e.pages;
    struct Case {
        const char* link;
        int from;
        int to;
    } cases[] = {
        {"NEXTPAGE", 2, 3},      {"next", 2, 3},   {"PrevPage", 2, 1}, {"PREV", 2, 1},
        {"goto+3", 2, 5},        {"GOTO-2", 2, 0}, {"GOTO+9", 2, 2},   {"goto:shapes", 0, 6},
        {"GOTO: Shapes ", 0, 6}, {"@4", 0, 4},     {"@99", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        p.GoToPage(c.from);
        EXPECT_TRUE(p.ViewerLinkClick(&e.page, c.link));
        EXPECT_EQ(p.CurrentPage(), c.to);
    }
    EXPECT_EQ(p.FindBookmark("SHAPES"), 6);
    // An empty name finds no bookmark.
    EXPECT_EQ(p.FindBookmark(""), -1);

    // History [.., 1, 2]: back goes to 1, then FWD goes to 2.
    p.GoToPage(1);
    p.GoToPage(2);
    EXPECT_TRUE(p.ExecuteCommand("back"));
    EXPECT_EQ(p.CurrentPage(), 1);
    EXPECT_TRUE(p.ExecuteCommand("FWD"));
    EXPECT_EQ(p.CurrentPage(), 2);
    // Recognised even when the move is impossible.
    p.GoToPage(6);
    EXPECT_TRUE(p.ExecuteCommand("NEXT"));
    // A longer word that starts with a command name is not a command.
    EXPECT_FALSE(p.ExecuteCommand("NEXTPAGES"));
}

// The number after "GOTO+" is read from the upper-cased link, so the message quotes "TWO". The
// link is still handled and the page stays.
TEST(HtmlPages, MalformedRelativeMoveIsReportedAndChangesNothing) {
    Engine e(NumberedPages(4));
    e.pages.GoToPage(1);
    EXPECT_TRUE(e.pages.ExecuteCommand("GOTO+two"));
    EXPECT_EQ(e.pages.CurrentPage(), 1);
    EXPECT_EQ(e.dialogs.messages, std::vector<std::string>{"'TWO' is not a valid integer value"});
}

// Expected order: page links and commands first, then the viewer's own click hook, then OnClick
// only when the hook declined. For control clicks, the object hook runs only when the link path
// handled nothing.
TEST(HtmlPages, UnhandledLinksReachTheViewersHandlerThenOnClick) {
    Engine e(NumberedPages(2));
    std::vector<std::string> calls;
    e.pages.AttachViewers({{&e.page,
                            [&](std::string_view url) {
                                calls.push_back("own " + std::string(url));
                                return url == "MINE";
                            },
                            [&](std::string_view script) {
                                calls.push_back("object " + std::string(script));
                                return true;
                            },
                            nullptr, nullptr}});
    // A second attach is ignored, so the page viewer's hooks remain.
    e.pages.AttachViewers({});  // only the first call counts
    e.pages.OnClick = [&](PageViewer* sender, std::string_view url, bool& handled) {
        calls.push_back("OnClick " + std::string(url) + (sender == &e.page ? " page" : " ?"));
        handled = url == "MSG:20,23";
    };
    EXPECT_TRUE(e.pages.ViewerLinkClick(&e.page, "MSG:20,23"));
    EXPECT_TRUE(e.pages.ViewerLinkClick(&e.page, "MINE"));
    // A missing bookmark makes GOTO: an ordinary link, and "@1x" is no page number; both reach the
    // hooks and stay unhandled.
    EXPECT_FALSE(e.pages.ViewerLinkClick(&e.page, "GOTO:nowhere"));
    EXPECT_FALSE(e.pages.ViewerLinkClick(&e.page, "@1x"));
    EXPECT_TRUE(e.pages.ViewerControlClick(&e.page, "MIDIDEVICE_2"));
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "own MSG:20,23", "OnClick MSG:20,23 page", "own MINE", "own GOTO:nowhere",
                         "OnClick GOTO:nowhere page", "own @1x", "OnClick @1x page",
                         "own MIDIDEVICE_2", "OnClick MIDIDEVICE_2 page", "object MIDIDEVICE_2"}));
    // None of these clicks moved away from page 0.
    EXPECT_EQ(e.pages.CurrentPage(), 0);
}

// "@0" gives the whole title; "@1" is past the single page and is passed as it is; other links
// give the text after their first ';'.
TEST(HtmlPages, LinkOverGivesPageTitlesOrTheLinkAfterItsFirstSemicolon) {
    Engine e("<PAGE title=\"Welcome|Hello\">\n");
    std::vector<std::string> infos;
    e.pages.OnLinkOver = [&](THtmlPages&, std::string_view info) { infos.emplace_back(info); };
    for (const char* link : {"@0", "@1", "ChordDrill@1Name=maj;Chord=022100;", "plain"}) {
        e.pages.ViewerLinkOver(&e.page, link);
    }
    EXPECT_EQ(infos, (std::vector<std::string>{"Welcome|Hello", "@1", "Chord=022100;", "plain"}));
}

// Collection entries are searched first, with the name matched regardless of letter case. The
// viewer's hook answers other names. A viewer with no hooks gets false and an emptied picture.
TEST(HtmlPages, PicturesComeFromTheEngineThenTheViewer) {
    Engine e(NumberedPages(1));
    auto picture = std::make_unique<TFileCont>();
    ASSERT_TRUE(picture->Pack("STAR.BMP", "BMstar"));
    e.pages.Add(std::move(picture));
    e.pages.AttachViewers(
        {{&e.page, nullptr, nullptr, nullptr, [](std::string_view name, std::string& out) {
              out = "drawn " + std::string(name);
              return true;
          }}});
    std::string out = "old";
    EXPECT_TRUE(e.pages.ViewerImageRequest(&e.page, "star.bmp", out));
    EXPECT_EQ(out, "BMstar");
    EXPECT_TRUE(e.pages.ViewerImageRequest(&e.page, "CHORD?C6=022100", out));
    EXPECT_EQ(out, "drawn CHORD?C6=022100");
    EXPECT_FALSE(e.pages.ViewerImageRequest(&e.bar, "CHORD?C6=022100", out));
    EXPECT_EQ(out, "");
}

// Each use is replaced by the block's text followed by the tag with its B turned into X, so no
// "<BLOCK" is left. Headers match in any letter case. A missing block is reported in capitals; the
// 120-letter name is renamed but not reported.
TEST(HtmlPages, BlocksExpandInsidePagesAndEachOther) {
    Engine e(
        "BLOCK=tip\n"
        "  Tip: <BLOCK name>  \n"
        "END BLOCK\n"
        "BLOCK=Name\n"
        "Kelwise\n"
        "END BLOCK\n"
        "<PAGE title=\"A\">\n"
        "<block TIP> and <BLOCK missing> and <BLOCK " +
        std::string(120, 'x') + ">\n");
    EXPECT_EQ(e.pages.PageText(0),
              "<PAGE title=\"A\">\r\n Tip:  Kelwise <XLOCK name> <Xlock TIP> and <XLOCK missing> "
              "and <XLOCK " +
                  std::string(120, 'x') + ">");
    EXPECT_EQ(e.dialogs.messages, std::vector<std::string>{"Block <BLOCK MISSING> not found"});
}

// "loop" uses itself, and "a" doubles through "b" each level. Expansion stops at the depth limit
// or the text limit, and each culprit is reported once.
TEST(HtmlPages, BlocksThatUseThemselvesAreReportedOnce) {
    Engine e(
        "BLOCK=loop\n[<BLOCK LOOP>]\nEND BLOCK\n"
        "BLOCK=a\n<BLOCK b><BLOCK b>\nEND BLOCK\n"
        "BLOCK=b\n<BLOCK a>\nEND BLOCK\n"
        "<PAGE title=\"A\">\n<BLOCK loop> <BLOCK a>\n");
    const std::string page = e.pages.PageText(0);
    EXPECT_EQ(page.find("<BLOCK"), std::string::npos);
    EXPECT_LE(page.size(), kMaxBlockText + 100);
    // The loop went kMaxBlockDepth levels deep before it was stopped.
    EXPECT_EQ(std::count(page.begin(), page.end(), '['), kMaxBlockDepth);
    EXPECT_EQ(e.dialogs.messages, (std::vector<std::string>{"Block <BLOCK LOOP> not found",
                                                            "Block <BLOCK A> not found"}));
}

// Keywords lose leading spaces but keep trailing ones, group regardless of letter case and are
// listed sorted. So "root" and "ROOT" share one entry while "Root " stands apart. The bare <TOC>
// adds no keyword, and the index goes in front of that tag.
TEST(HtmlPages, KeywordIndexListsPagesUnderEachKeyword) {
    Engine e(
        "<PAGE title=\"Contents\">\n<TOC>\n"
        "<PAGE title=\"Barre\">\n<TOC content=\" barre, Root ,root\">\n"
        "<PAGE title=\"Root\">\n<TOC content=\"ROOT,Shapes\">\n");
    EXPECT_EQ(e.pages.PageText(0),
              "<PAGE title=\"Contents\">\r\n"
              "<b>barre</b><br><ul>\r\n<a href=\"@1\">Barre</a><br></ul>\r\n"
              "<b>root</b><br><ul>\r\n<a href=\"@1\">Barre</a><br><a href=\"@2\">Root</a><br>"
              "</ul>\r\n"
              "<b>Root </b><br><ul>\r\n<a href=\"@1\">Barre</a><br></ul>\r\n"
              "<b>Shapes</b><br><ul>\r\n<a href=\"@2\">Root</a><br></ul>\r\n"
              "<TOC>");
}

TEST(HtmlPages, OrdinalsAreRaised) {
    // Suffixes are raised after any digit, even one preceded by a letter. Upper-case suffixes and
    // 11 to 13 are left alone.
    std::string text = "1st 22nd 3rd 104th 10th 11th 12th 13th 1ST x2nd";
    RaiseOrdinals(text);
    EXPECT_EQ(text,
              "1<sup>st</sup> 22<sup>nd</sup> 3<sup>rd</sup> 104<sup>th</sup> 10<sup>th</sup> "
              "11th 12th 13th 1ST x2<sup>nd</sup>");
    // Raising applies to bar labels and page texts alike.
    Engine e("<PAGE title=\"The 2nd\">\nthe 21st <OK>\n");
    EXPECT_NE(e.pages.NavBar().find("The 2<sup>nd</sup>"), std::string::npos);
    EXPECT_NE(e.pages.PageText(0).find("the 21<sup>st</sup>"), std::string::npos);
}

// OnInclude receives each directive whole. An insertion is not scanned again. A directive whose
// "-->" is not within 100 characters ends the scan, so the "never" directive after it is never
// offered.
TEST(HtmlPages, IncludeDirectivesAreAnsweredWhenShown) {
    Engine e("<PAGE title=\"A\">\n<!--#now--> and <!--#self--> and <!--#" + std::string(100, 'x') +
             "--> <!--#never-->\n");
    std::vector<std::string> tags;
    e.pages.OnInclude = [&](THtmlPages&, std::string_view tag, std::string& insertion) {
        tags.emplace_back(tag);
        insertion = tag == "<!--#now-->" ? "12:00" : "<!--#self-->";
    };
    e.pages.GoToPage(0);
    EXPECT_EQ(tags, (std::vector<std::string>{"<!--#now-->", "<!--#self-->"}));
    // The unclosed directive ends the scan; the one after it stays.
    EXPECT_EQ(e.page.text, "<PAGE title=\"A\">\r\n12:00 and <!--#self--> and <!--#" +
                               std::string(100, 'x') + "--> <!--#never-->");
}

}  // namespace
}  // namespace kelwise
