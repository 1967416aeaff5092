#include "app/core/listen_score_page.h"

#include <algorithm>
#include <cmath>

namespace kelwise {

namespace {

std::string Times(int count) {
    return count == 1 ? "once" : count == 2 ? "twice" : std::to_string(count) + " times";
}

// Six strings, high to low, as lines; a wrong string drawn red and thick with how often.
std::string StringsDiagram(const DrillScore& score) {
    std::string html = "<table cellspacing=0 cellpadding=0>";
    for (int s = 1; s <= 6; ++s) {
        const int faults = score.stringFaults[static_cast<std::size_t>(s)];
        const std::string colour = faults > 0 ? "#d00000" : "#a0a0a0";
        const int height = faults > 0 ? 3 : 1;
        html += "<tr><td><font size=2>" + std::to_string(s) +
                "&nbsp;</font></td><td width=120 valign=middle><table width=120 cellspacing=0 "
                "cellpadding=0><tr><td bgcolor=\"" +
                colour + "\" height=" + std::to_string(height) +
                "></td></tr></table></td><td><font size=2 color=\"#d00000\">&nbsp;" +
                (faults > 0 ? Times(faults) : std::string()) + "</font></td></tr>";
    }
    return html + "</table>";
}

}  // namespace

std::string ListenScoreHtml(const DrillScore& score) {
    std::string html = "<p><font size=4><b>Heard: " + std::to_string(score.right) + " of " +
                       std::to_string(score.asked) + " chords right (" +
                       std::to_string(score.Percent()) + " %)</b></font>";
    if (score.heard == 0) {
        return html + "<br>Nothing was heard: is the guitar near the microphone?";
    }
    const long mean = std::lround(score.meanMs);
    html += "<br>Timing: " +
            (mean == 0 ? std::string("on the beat")
                       : std::to_string(std::abs(mean)) + " ms " + (mean < 0 ? "early" : "late")) +
            " on average, spread " + std::to_string(std::lround(score.spreadMs)) + " ms";
    if (score.heard < score.asked) {
        html += "<br>Not heard: " + std::to_string(score.asked - score.heard) + " of " +
                std::to_string(score.asked);
    }
    if (!score.wrongStrings.empty()) {
        std::string names;
        const std::size_t shown = std::min<std::size_t>(score.wrongStrings.size(), 3);
        for (std::size_t i = 0; i < shown; ++i) {
            names += (i > 0 ? ", " : "") + std::to_string(score.wrongStrings[i]);
        }
        html += "<p>Most often wrong: string" +
                std::string(score.wrongStrings.size() > 1 ? "s " : " ") + names + "<br>" +
                StringsDiagram(score);
    }
    return html;
}

}  // namespace kelwise
