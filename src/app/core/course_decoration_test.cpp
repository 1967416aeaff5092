/*
 * Checks course page dressing against a table of page markers, last-page flags and viewer widths.
 * It then pins the exact footer text and the order of the macros, and how PageHeading splits a
 * title. Decorated supplies a fixed title and next title. Its calc callback wraps the first token
 * in brackets, which makes computed values easy to see in the output.
 */
#include "app/core/course_decoration.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

constexpr std::string_view kHeading = "<h2><font color=green>Barre chords</font></h2>";
constexpr std::string_view kLastFooter = "<p>&nbsp;";
// The opening of the reading-column wrapper for a given width, written the same way
// DecorateCoursePage writes it.
std::string Column(int width) {
    return "<ul><table width=" + std::to_string(width) + " cellspacing=0 cellpadding=0><tr><td>";
}

std::string Decorated(std::string_view page, bool last, int width) {
    TLoadPageArgs args;
    args.sPage = page;
    args.sPageTitle = "Barre chords";
    CoursePageFrame frame{last, "The E shape", width};
    DecorateCoursePage(args, frame, [](const std::vector<std::string>& tokens, std::string& out) {
        // An empty token list gives "[]"; otherwise "<CALC year>" becomes "[year]".
        out = "[" + (tokens.empty() ? std::string() : tokens[0]) + "]";
    });
    return args.sPage;
}

TEST(CourseDecoration, HeadingFooterAndColumnFollowThePageAndTheViewer) {
    struct Case {
        std::string_view page;
        bool last;
        int width;
        bool heading;
        bool nextLink;
        int column;  // its width, 0 for none
    };
    // Widths 450 and 451 sit on either side of kReadingColumnFrom; 700 gives 700 - 100 = 600, and
    // 1400 is capped at 640.
    const Case cases[] = {
        {"<p>Text", false, 400, true, true, 0},
        {"<p>Text", true, 400, true, false, 0},           // the last page
        {"<p>Text<NoNext>", false, 400, true, false, 0},  // any letter case
        {"<NOTITLE><p>Text", false, 400, false, true, 0},
        {"<p>Text", false, 450, true, true, 0},  // the column starts above 450 pixels
        {"<p>Text", false, 451, true, true, 420},
        {"<p>Text", false, 700, true, true, 600},  // a wider viewer, a wider column
        {"<p>Text", false, 1400, true, true, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.width));
        const std::string page = Decorated(c.page, c.last, c.width);
        EXPECT_EQ(page.find(kHeading) != std::string::npos, c.heading);
        EXPECT_EQ(
            page.find("Next Page: <b><a href=\"NEXTPAGE\">The E shape</a>") != std::string::npos,
            c.nextLink);
        // Without a next link the page ends with the spacer. The spacer comes last when there is
        // no column, or just before the column's closing tags when a column wraps the page.
        if (!c.nextLink) {
            EXPECT_TRUE(page.ends_with(std::string(kLastFooter)) ||
                        page.ends_with(std::string(kLastFooter) + "</td></tr></table></ul>"));
        }
        if (c.column == 0) {
            EXPECT_FALSE(page.starts_with("<ul><table"));
        } else {
            EXPECT_TRUE(page.starts_with(Column(c.column))) << page;
        }
    }
}

TEST(CourseDecoration, TheFooterIsExactAndMacrosRunAfterTheFrame) {
    const std::string page =
        Decorated("<COPY tip><b>Tip</b></COPY><PASTE tip><CALC year>", false, 300);
    // The COPY block stays in place and is repeated at PASTE, and CALC becomes "[year]" ahead of
    // the footer. There is no column because 300 is below the threshold.
    EXPECT_EQ(page, std::string(kHeading) +
                        "<b>Tip</b><b>Tip</b>[year]"
                        "<p><table width=100% cellpadding=4 cellspacing=0><tr><td align=center>"
                        "<hr size=1 color=silver>Next Page: <b><a href=\"NEXTPAGE\">The E shape"
                        "</a><hr size=1 color=silver></b></td></tr></table></p><p>&nbsp;");
}

TEST(CourseDecoration, HeadingIsTheTitleAfterItsBar) {
    EXPECT_EQ(PageHeading("Barre|Barre chords"), "Barre chords");
    EXPECT_EQ(PageHeading("Barre chords"), "Barre chords");
    // Only the first bar splits, so the rest of the title keeps its bar.
    EXPECT_EQ(PageHeading("a|b|c"), "b|c");
}

}  // namespace
}  // namespace kelwise
