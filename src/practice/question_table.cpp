// The table of questions the drill panel shows next to the fretboard: a block of questions in
// rows of four around the current one, which is highlighted.
#include <algorithm>
#include <functional>

#include "base/html_text.h"
#include "practice/drill.h"

namespace kelwise {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kPerRow = 4;
// A block may reach this many questions beyond the last one before its last row is dropped.
constexpr int kOverhang = 4;
// Stands in for an answer that is not due yet.
constexpr std::string_view kHiddenAnswer = "<font size=7 color=gray>?</font>";

std::string Cell(bool current, std::string_view content) {
    std::string cell = "<td width=90  ";
    if (current) {
        cell += "bgcolor=yellow";
    }
    cell += " align=center valign=top><font size=5><b>";
    cell += kLineEnd;
    cell += content;
    cell += "</b></font></td>";
    cell += kLineEnd;
    return cell;
}

// A chord's name never breaks across lines, also where the cell is too narrow for it.
std::string Name(std::string_view label) {
    return "<nobr>" + HtmlText(label) + "</nobr>";
}

std::string Picture(std::string_view imageName) {
    return "<img src=\"" + HtmlAttributeText(imageName) + "\" transp><br>" + std::string(kLineEnd);
}

// `rows` rows of four questions from `start`; `content` gives question i's cell text.
std::string BlockTable(int count, int current, int start, int rows,
                       const std::function<std::string(int)>& content) {
    while (rows > 0 && start + rows * kPerRow - count > kOverhang) {
        --rows;
    }
    std::string table = "<table xborder=1 cellspacing=0 cellpadding=8>";
    table += kLineEnd;
    for (int row = 0; row < rows; ++row) {
        table += "<tr align=center>";
        table += kLineEnd;
        table += Cell(false, "&nbsp;");
        for (int column = 0; column < kPerRow; ++column) {
            const int i = start + row * kPerRow + column;
            table += Cell(i == current, i >= 0 && i < count ? content(i) : "&nbsp;");
        }
        const int next = start + rows * kPerRow;
        table += Cell(false, row == rows - 1 && next < count ? "..." : "&nbsp;");
        table += "</tr>";
        table += kLineEnd;
    }
    table += "</table>";
    table += kLineEnd;
    return table;
}

}  // namespace

std::string TDAXDrill::QuestionTableHtml(int stepIndex, int mode, bool answerShown) const {
    const int count = QuestionCount();
    stepIndex = std::max(stepIndex, 0);
    if (IsPairType()) {
        // A pair takes two steps; blocks of eight pairs with both pictures. The answers of the
        // pairs still to come, and of the current one until its answer is due, stay hidden:
        // naming them would give the drill away.
        const int pair = stepIndex / 2;
        return BlockTable(count, pair, pair - pair % 8, 2, [this, pair, answerShown](int i) {
            const TDAXAtom& atom = atoms_[static_cast<std::size_t>(i)];
            const bool revealed = i < pair || (i == pair && answerShown);
            return Picture(atom.First.ImageName) + Name(atom.First.Label) + "<br>" +
                   std::string(kLineEnd) +
                   (revealed ? Picture(atom.Second.ImageName) + Name(atom.Second.Label)
                             : std::string(kHiddenAnswer));
        });
    }
    int start = 0;
    int rows = 0;
    bool pictures = false;
    if (mode == question_table::kPerformance ||
        (mode == question_table::kPerformThenRead && stepIndex <= 7)) {
        start = mode == question_table::kPerformance ? stepIndex - stepIndex % 8 : 0;
        rows = 2;
        pictures = true;
    } else if (mode == question_table::kPerformThenRead) {
        start = (stepIndex - 8) / 16 * 16 + 8;
        rows = 4;
    } else {
        start = stepIndex - stepIndex % 16;
        rows = 4;
    }
    return BlockTable(count, stepIndex, start, rows, [this, pictures](int i) {
        const TDAXAtom& atom = atoms_[static_cast<std::size_t>(i)];
        return (pictures ? Picture(atom.First.ImageName) : std::string()) + Name(atom.First.Label);
    });
}

}  // namespace kelwise
