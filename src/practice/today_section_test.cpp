/*
 * Renders a four-item plan that uses every reason and both drill kinds, checks that the expected
 * pieces of HTML appear in the result, and then checks the text an empty plan gives.
 */
#include "practice/today_section.h"

#include <gtest/gtest.h>

#include "base/day_numbers.h"

namespace kelwise {
namespace {

TEST(TodaySection, ListsThePlanWithItsReasonsLinksAndDiagrams) {
    const PlanDrill pair{"1x02210,x00232,",
                         "ChordDrillX@1Name=m;Chord=x02210;Root=9;,Name=maj;Chord=x00232;Root=2;,",
                         {"Name=m;Chord=x02210;Root=9;", "Name=maj;Chord=x00232;Root=2;"},
                         "m maj",
                         20,
                         0,
                         0};
    // The "@2" in this link makes its caption "Reading drill"; the "@1" in the pair's link makes
    // "Finger training".
    const PlanDrill reading{"2x02210",
                            "ChordDrill@2Name=m;Chord=x02210;Root=9;",
                            {"Name=m;Chord=x02210;Root=9;"},
                            "m",
                            10,
                            0,
                            -1};
    const double eighth = DayNumber({2026, 12, 8, 12, 0, 0, 0});
    // Three items of 90 s and one of 150 s make 420 s, which is the "about 7 min" checked below.
    const std::vector<PlanItem> plan = {{&reading, PlanReason::kDue, eighth, 90},
                                        {&reading, PlanReason::kHard, eighth, 90},
                                        {&reading, PlanReason::kMedium, eighth, 90},
                                        {&pair, PlanReason::kNew, 0, 150}};
    // Session length 20 is shown in bold while 10 and 30 are links; 3 reviews are due in the
    // coming week.
    const std::string html = TodaySectionHtml({plan, 20, 3, {}});
    for (const char* part :
         {"due since 8 Dec", "rated Hard on 8 Dec", "rated Medium on 8 Dec", ">new<",
          ">Reading drill<font size=5>&nbsp;</font></a>",
          ">Finger training<font size=5>&nbsp;</font></a>", "href=\"PlanStart\"",
          "4 drills, about 7 min", "Reviews due in the next 7 days: 3", "<b>20 min</b>",
          "href=\"PlanMinutes:10\"", "href=\"PlanMinutes:30\"", "<img src=\"CHORD?"}) {
        EXPECT_NE(html.find(part), std::string::npos) << part;
    }
    // Nothing in this link needs escaping, so it appears in the href unchanged.
    EXPECT_NE(html.find("href=\"ChordDrillX@1Name=m;Chord=x02210;Root=9;,"), std::string::npos);

    // With no items, neither the Start link nor the table appears.
    const std::string empty = TodaySectionHtml({{}, 10, 0, {}});
    EXPECT_NE(empty.find("Nothing to practise today."), std::string::npos);
    EXPECT_EQ(empty.find("PlanStart"), std::string::npos);
}

}  // namespace
}  // namespace kelwise
