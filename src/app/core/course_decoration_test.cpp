#include "app/core/course_decoration.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

constexpr std::string_view kHeading = "<h2><font color=green>Barre chords</font></h2>";
constexpr std::string_view kLastFooter = "<p>&nbsp;";
constexpr std::string_view kColumn = "<ul><table width=420 cellspacing=0 cellpadding=0><tr><td>";

std::string Decorated(std::string_view page, bool last, int width) {
    TLoadPageArgs args;
    args.sPage = page;
    args.sPageTitle = "Barre chords";
    CoursePageFrame frame{last, "The E shape", width};
    DecorateCoursePage(args, frame, [](const std::vector<std::string>& tokens, std::string& out) {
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
        bool column;
    };
    const Case cases[] = {
        {"<p>Text", false, 400, true, true, false},
        {"<p>Text", true, 400, true, false, false},           // the last page
        {"<p>Text<NoNext>", false, 400, true, false, false},  // any letter case
        {"<NOTITLE><p>Text", false, 400, false, true, false},
        {"<p>Text", false, 450, true, true, false},  // the column starts above 450 pixels
        {"<p>Text", false, 451, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.width));
        const std::string page = Decorated(c.page, c.last, c.width);
        EXPECT_EQ(page.find(kHeading) != std::string::npos, c.heading);
        EXPECT_EQ(
            page.find("Next Page: <b><a href=\"NEXTPAGE\">The E shape</a>") != std::string::npos,
            c.nextLink);
        if (!c.nextLink) {
            EXPECT_TRUE(page.ends_with(std::string(kLastFooter)) ||
                        page.ends_with(std::string(kLastFooter) + "</td></tr></table></ul>"));
        }
        EXPECT_EQ(page.starts_with(kColumn), c.column);
    }
}

TEST(CourseDecoration, TheFooterIsExactAndMacrosRunAfterTheFrame) {
    const std::string page =
        Decorated("<COPY tip><b>Tip</b></COPY><PASTE tip><CALC year>", false, 300);
    EXPECT_EQ(page, std::string(kHeading) +
                        "<b>Tip</b><b>Tip</b>[year]"
                        "<p><table width=100% cellpadding=4 cellspacing=0><tr><td align=center>"
                        "<hr size=1 color=silver>Next Page: <b><a href=\"NEXTPAGE\">The E shape"
                        "</a><hr size=1 color=silver></b></td></tr></table></p><p>&nbsp;");
}

TEST(CourseDecoration, HeadingIsTheTitleAfterItsBar) {
    EXPECT_EQ(PageHeading("Barre|Barre chords"), "Barre chords");
    EXPECT_EQ(PageHeading("Barre chords"), "Barre chords");
    EXPECT_EQ(PageHeading("a|b|c"), "b|c");
}

}  // namespace
}  // namespace kelwise
