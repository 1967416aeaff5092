/*
 * Builds the dressed HTML of a course page in one pass. A green heading goes in front unless the
 * page carries <notitle>. Next comes either a bare spacer or a "Next Page" table linking to
 * NEXTPAGE. The copy, paste and calc macros then run over the whole result. Last, a reading-column
 * table may wrap everything, depending on the viewer width.
 */
#include "app/core/course_decoration.h"

#include <algorithm>

#include "base/text_util.h"

namespace kelwise {

std::string PageHeading(std::string_view title) {
    // Only the first bar splits the title, so "a|b|c" gives "b|c"; a title without a bar comes
    // back whole.
    const std::size_t bar = title.find('|');
    return std::string(bar == std::string_view::npos ? title : title.substr(bar + 1));
}

int ReadingColumnWidth(int viewerWidth) {
    // The list indent and the scroll bar take about 100 pixels of the viewer.
    return std::clamp(viewerWidth - 100, kReadingColumnMin, kReadingColumnMax);
}

void DecorateCoursePage(TLoadPageArgs& args, const CoursePageFrame& frame,
                        const CalcCallback& variables) {
    std::string& page = args.sPage;
    // The markers are looked for in a lower-cased copy, so "<NoNext>" and "<NOTITLE>" count too;
    // the markers themselves stay in the page.
    const std::string lower = LowerCase(page);
    if (lower.find("<notitle>") == std::string::npos) {
        page = "<h2><font color=green>" + args.sPageTitle + "</font></h2>" + page;
    }
    if (lower.find("<nonext>") != std::string::npos || frame.lastPage) {
        page += "<p>&nbsp;";
    } else {
        page +=
            "<p><table width=100% cellpadding=4 cellspacing=0><tr><td align=center><hr size=1 "
            "color=silver>Next Page: <b><a href=\"NEXTPAGE\">" +
            frame.nextTitle + "</a><hr size=1 color=silver></b></td></tr></table></p><p>&nbsp;";
    }
    // The macros run after the heading and footer are added, so macro text in the title or next
    // title is expanded as well.
    ExpandCopyPaste(page);
    ExpandCalc(page, variables);
    // The test is strictly greater, so a 450-pixel viewer gets no column.
    if (frame.viewerWidth > kReadingColumnFrom) {
        page = "<ul><table width=" + std::to_string(ReadingColumnWidth(frame.viewerWidth)) +
               " cellspacing=0 cellpadding=0><tr><td>" + page + "</td></tr></table></ul>";
    }
}

}  // namespace kelwise
