#pragma once
// How a course page is dressed before it is shown: its heading, the "Next Page" footer, the
// copy and paste macros and the computed values, and a reading column in a wide viewer.

#include <string>

#include "content/html_macros.h"
#include "content/html_pages.h"

namespace kelwise {

struct CoursePageFrame {
    // No footer on the last page.
    bool lastPage = false;
    // The heading of the page after this one.
    std::string nextTitle;
    // The width of the page viewer in pixels.
    int viewerWidth = 0;
};

inline constexpr int kReadingColumnFrom = 450;
// The column is 420 pixels wide in a viewer just past kReadingColumnFrom and grows with a wider
// viewer up to kReadingColumnMax, a comfortable line length of the page font.
inline constexpr int kReadingColumnMin = 420;
inline constexpr int kReadingColumnMax = 640;
int ReadingColumnWidth(int viewerWidth);

// Dresses `args.sPage` (whose heading is `args.sPageTitle`).
void DecorateCoursePage(TLoadPageArgs& args, const CoursePageFrame& frame,
                        const CalcCallback& variables);

// The heading of a page title: the text after its first "|", or all of it.
std::string PageHeading(std::string_view title);

}  // namespace kelwise
