/*
 * Builds the score's HTML. It opens with a headline of chords right of chords asked, with the
 * percent. Only when something was heard does it go on to the mean timing with its spread, how
 * many chords went unheard, and the most often wrong strings with a six-line diagram.
 */
#include "app/core/listen_score_page.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kelwise {

namespace {

std::string Times(int count) {
    // Small counts read as words: 1 "once", 2 "twice", 3 "3 times".
    return count == 1 ? "once" : count == 2 ? "twice" : std::to_string(count) + " times";
}

// Six strings, high to low, drawn as lines of box-drawing strokes; a wrong string red and
// heavy, with how often.
std::string StringsDiagram(const DrillScore& score) {
    static constexpr std::string_view kLight = "\xE2\x94\x80";  // ─
    static constexpr std::string_view kHeavy = "\xE2\x94\x81";  // ━
    std::string html = "<table cellspacing=0 cellpadding=0>";
    for (int s = 1; s <= 6; ++s) {
        // stringFaults is indexed by string number 1 to 6, so its element 0 is not read.
        const int faults = score.stringFaults[static_cast<std::size_t>(s)];
        std::string line;
        // Sixteen strokes per string, heavy ones when that string has any fault.
        for (int i = 0; i < 16; ++i) {
            line += faults > 0 ? kHeavy : kLight;
        }
        html += "<tr><td><font size=2>" + std::to_string(s) + "&nbsp;</font></td><td>" +
                (faults > 0 ? "<font color=\"#d00000\"><b>" + line + "</b></font>"
                            : "<font color=\"#909090\">" + line + "</font>") +
                "</td><td><font size=2 color=\"#d00000\">&nbsp;" +
                (faults > 0 ? Times(faults) : std::string()) + "</font></td></tr>";
    }
    return html + "</table>";
}

}  // namespace

std::string ListenScoreHtml(const DrillScore& score) {
    std::string html = "<p><font size=4><b>Heard: " + std::to_string(score.right) + " of " +
                       std::to_string(score.asked) + " chords right (" +
                       std::to_string(score.Percent()) + " %)</b></font>";
    // Nothing heard: the page ends after the headline, with no timing or strings.
    if (score.heard == 0) {
        return html + "<br>Nothing was heard: is the guitar near the microphone?";
    }
    // Rounded before the choice: -12.4 gives "12 ms early", and anything that rounds to 0 gives
    // "on the beat".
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
        // At most three string numbers are named, but the plural follows the full count, so five
        // wrong strings read "strings" with three numbers.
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
