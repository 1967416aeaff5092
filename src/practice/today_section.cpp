/*
 * Renders the Today section as one HTML string. It has a header bar, the session-length choices, a
 * summary line with the "Start the plan" link when the plan has items, the count of reviews due in
 * the coming week, and a table with one row per plan item. Each row shows the item's number, chord
 * diagrams, drill link, chord names, coloured reason and rounded-up minutes. Text from the drills
 * goes through HtmlText or HtmlAttributeText.
 */
#include "practice/today_section.h"

#include "base/day_numbers.h"
#include "base/html_text.h"
#include "chords/chord_record.h"
#include "chords/diagram_names.h"
#include "practice/progress_page.h"
#include "practice/progression_link.h"

namespace kelwise {

namespace {

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kKindCaptions[] = {"Finger training", "Reading drill", "Ear-training"};

// Months outside 1..12 give "?" rather than indexing past kMonths; day 8 of month 12 gives "8
// Dec".
std::string ShortDate(double when) {
    const CivilTime time = CivilTimeOf(when);
    if (time.month < 1 || time.month > 12) {
        return "?";
    }
    return std::to_string(time.day) + " " +
           std::string(kMonths[static_cast<std::size_t>(time.month - 1)]);
}

// The drill link's kind digit names the drill as the page's own links do.
std::string_view KindCaption(const PlanDrill& drill) {
    // Progression links are recognised before the kind digit is looked for. Otherwise the
    // character after the first '@' picks the caption: "ChordDrill@2…" gives "Reading drill", and
    // "ChordDrillX@1…" gives "Finger training". No digit, or any other digit, gives "Drill".
    if (IsProgressionLink(drill.link)) {
        return "Progression";
    }
    const std::size_t at = drill.link.find('@');
    const char kind =
        at == std::string::npos || at + 1 >= drill.link.size() ? '0' : drill.link[at + 1];
    return kind >= '1' && kind <= '3' ? kKindCaptions[kind - '1'] : "Drill";
}

std::string ReasonColour(PlanReason reason) {
    switch (reason) {
        case PlanReason::kDue:
            return "C00000";
        case PlanReason::kHard:
            return "B05000";
        case PlanReason::kMedium:
            return "806000";
        case PlanReason::kNew:
            // kNew, and any value the switch does not name, falls through to green.
            break;
    }
    return "006000";
}

std::string Diagrams(const PlanDrill& drill, const DiagramSettings& diagrams) {
    std::string out = "<nobr>";
    // Each record is parsed into a chord and drawn as a diagram image; <nobr> keeps a drill's
    // diagrams on one line.
    for (const std::string& record : drill.records) {
        TDAXChord chord;
        chord.FromText(record);
        out += "<img src=\"" + HtmlAttributeText(PlainDiagramName(chord, diagrams)) +
               "\" transp border=0> ";
    }
    return out + "</nobr>";
}

std::string MinutesChoice(int chosen) {
    std::string out = "Session: ";
    // The chosen length is shown in bold without a link; each other length links to "PlanMinutes:"
    // followed by its number.
    for (const int minutes : kSessionMinutes) {
        const std::string text = std::to_string(minutes) + " min";
        out += minutes == chosen ? "<b>" + text + "</b>"
                                 : "<a href=\"" + std::string(kPlanMinutesLink) +
                                       std::to_string(minutes) + "\">" + text + "</a>";
        out += " &nbsp; ";
    }
    return out;
}

}  // namespace

std::string PlanReasonText(const PlanItem& item) {
    switch (item.reason) {
        case PlanReason::kDue:
            return "due since " + ShortDate(item.since);
        case PlanReason::kHard:
            return "rated Hard on " + ShortDate(item.since);
        case PlanReason::kMedium:
            return "rated Medium on " + ShortDate(item.since);
        case PlanReason::kNew:
            break;
    }
    return "new";
}

std::string TodaySectionHtml(const TodayInput& input) {
    std::string out =
        "<a name=Today></a><p><table width=100% cellpadding=0 cellspacing=0 bgcolor=e0e0e0><tr><td "
        "width=99%><font color=006000 size=5><b>&nbsp;Today</b></font></td><td nowrap><font "
        "face=\"verdana,arial\">[ <a href=\"" +
        std::string(kProgressLink) + "\">Your progress</a> ]&nbsp;</font></td></tr></table></p>";
    // Total minutes are rounded up from the summed seconds: 3 × 90 s + 150 s = 420 s, which gives
    // 7 min.
    int seconds = 0;
    for (const PlanItem& item : input.plan) {
        seconds += item.seconds;
    }
    out += "<p><font face=\"verdana,arial\">" + MinutesChoice(input.sessionMinutes);
    // An empty plan gets no Start link, since there is nothing to run.
    if (input.plan.empty()) {
        out += "<br>Nothing to practise today.";
    } else {
        out += "<br>" + std::to_string(input.plan.size()) +
               (input.plan.size() == 1 ? " drill" : " drills") + ", about " +
               std::to_string((seconds + 59) / 60) + " min &nbsp; [ <a href=\"" +
               std::string(kPlanStartLink) + "\"><b>Start the plan</b></a> ]";
    }
    out += "<br>Reviews due in the next 7 days: " + std::to_string(input.reviewsNextWeek) +
           "</font></p>";
    if (!input.plan.empty()) {
        out += "<table border=0 cellspacing=0 cellpadding=4>";
        int n = 0;
        for (const PlanItem& item : input.plan) {
            // Each item's drill pointer must point at a PlanDrill that outlives this call.
            const PlanDrill& drill = *item.drill;
            // Rows are numbered from 1; each item's minutes are rounded up on their own, so 90 s
            // shows as ~2 min.
            out += "<tr valign=middle><td><font size=4><b>" + std::to_string(++n) +
                   "</b></font></td><td>" + Diagrams(drill, input.diagrams) +
                   "</td><td><a href=\"" + HtmlAttributeText(drill.link) + "\">" +
                   std::string(KindCaption(drill)) + std::string(kTallLinkSpace) + "</a>" +
                   HtmlText(drill.chords) + "<br><font color=" + ReasonColour(item.reason) + ">" +
                   PlanReasonText(item) + "</font> &nbsp; ~" +
                   std::to_string((item.seconds + 59) / 60) + " min</td></tr>";
        }
        out += "</table>";
    }
    return out + "<hr size=1 width=100% color=GRAY></p>";
}

}  // namespace kelwise
