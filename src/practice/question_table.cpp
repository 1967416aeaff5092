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

std::string Cell(bool current, std::string_view content, int width) {
    std::string cell = "<td width=" + std::to_string(width) + "  ";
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
// `column` is the width of a question's column.
std::string BlockTable(int count, int current, int start, int rows, int column,
                       const std::function<std::string(int)>& content) {
    while (rows > 0 && start + rows * kPerRow - count > kOverhang) {
        --rows;
    }
    std::string table = "<table xborder=1 cellspacing=0 cellpadding=8";
    if (column > question_table::kMinColumnWidth) {
        // A fixed width: the columns keep theirs from block to block whatever their names.
        table +=
            " width=" + std::to_string(kPerRow * column + 2 * question_table::kSideColumnWidth);
    }
    table += ">";
    table += kLineEnd;
    const int side = column > question_table::kMinColumnWidth ? question_table::kSideColumnWidth
                                                              : question_table::kMinColumnWidth;
    for (int row = 0; row < rows; ++row) {
        table += "<tr align=center>";
        table += kLineEnd;
        table += Cell(false, "&nbsp;", side);
        for (int c = 0; c < kPerRow; ++c) {
            const int i = start + row * kPerRow + c;
            table += Cell(i == current, i >= 0 && i < count ? content(i) : "&nbsp;", column);
        }
        const int next = start + rows * kPerRow;
        table += Cell(false, row == rows - 1 && next < count ? "..." : "&nbsp;", side);
        table += "</tr>";
        table += kLineEnd;
    }
    table += "</table>";
    table += kLineEnd;
    return table;
}

}  // namespace

int question_table::QuestionColumnWidth(int width) {
    // The page's margins and a scroll bar.
    constexpr int kViewerMargins = 40;
    return std::clamp((width - kViewerMargins - 2 * kSideColumnWidth) / kPerRow, kMinColumnWidth,
                      kMaxColumnWidth);
}

std::string TDAXDrill::QuestionTableHtml(int stepIndex, int mode, bool answerShown,
                                         int width) const {
    const int count = QuestionCount();
    const int column = question_table::QuestionColumnWidth(width);
    stepIndex = std::max(stepIndex, 0);
    if (IsPairType()) {
        // A pair takes two steps; blocks of eight pairs with both pictures. The answers of the
        // pairs still to come, and of the current one until its answer is due, stay hidden:
        // naming them would give the drill away.
        const int pair = stepIndex / 2;
        return BlockTable(
            count, pair, pair - pair % 8, 2, column, [this, pair, answerShown](int i) {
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
    return BlockTable(count, stepIndex, start, rows, column, [this, pictures](int i) {
        const TDAXAtom& atom = atoms_[static_cast<std::size_t>(i)];
        return (pictures ? Picture(atom.First.ImageName) : std::string()) + Name(atom.First.Label);
    });
}

}  // namespace kelwise
