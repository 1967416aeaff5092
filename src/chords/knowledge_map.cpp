/*
 * Builds the chord knowledge map: PairGroupsOf reads a group text into shape lists, one per
 * "Group#" section; MapSkillText turns a group into skill digits through the caller's lookup;
 * KnowledgeMapPage puts those digits into the names of a grid of linked images, and
 * MapBackgroundColour turns them back into a colour.
 */
#include "chords/knowledge_map.h"

#include "base/text_util.h"
#include "chords/builtin_texts.h"
#include "chords/chord_record.h"

namespace kelwise {

namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);

}  // namespace

PairGroups PairGroupsOf(std::string_view groupText) {
    PairGroups pairs;
    bool inPair = false;
    for (const std::string& line : SplitLines(groupText)) {
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']', 1);
            // The header is the text between '[' and the first ']', or the rest of the line when
            // there is no ']'.
            const std::string_view header =
                std::string_view(line).substr(1, close == std::string::npos ? close : close - 1);
            // Any other section ends the current group, so its chord lines are skipped until the
            // next "Group#" header.
            inPair = header.find("Group#") != std::string_view::npos;
            if (inPair) {
                pairs.emplace_back();
            }
        } else if (inPair && line.find("ame=") != std::string::npos) {
            TDAXChord chord;
            chord.FromText(line);
            // pairs.back() exists here because inPair is set only after a new group has been
            // added.
            if (!chord.Name.empty()) {
                pairs.back().push_back(chord.FretString());
            }
        }
    }
    return pairs;
}

PairGroups BuiltInPairGroups() {
    return PairGroupsOf(HundredGroupText());
}

std::string MapSkillText(const PairGroups& pairs, int n, const SkillLevelLookup& skillLevel) {
    // An index out of range or a group of fewer than two chords gives empty text.
    if (n < 0 || static_cast<std::size_t>(n) >= pairs.size() ||
        pairs[static_cast<std::size_t>(n)].size() < 2) {
        return {};
    }
    const std::vector<std::string>& chords = pairs[static_cast<std::size_t>(n)];
    std::string groupKey;
    for (const std::string& frets : chords) {
        groupKey += frets + ",";
    }
    std::string text;
    // Kinds '1' to '3' go before the first chord's frets, the second's, then all frets joined: for
    // shapes 022100 and -02220 the last lookup is "3022100,-02220,"; with no lookup every level is
    // 0.
    for (const std::string& item : {chords[0], chords[1], groupKey}) {
        for (char kind : {'1', '2', '3'}) {
            text += std::to_string(skillLevel ? skillLevel(kind + item) : 0);
        }
    }
    return text;
}

std::string KnowledgeMapPage(const PairGroups& pairs, const SkillLevelLookup& skillLevel) {
    std::string html =
        "<b>Chord Knowledge Map</b> <font size=-1 color=gray>[<a href=HELP>HELP</a>]</font><br>"
        "<table cellspacing=0 cellpadding=0 bgcolor=silver><tr><td>"
        "<table cellpadding=0 cellspacing=1>";
    for (int r = 0; r < kMapRows; ++r) {
        html += "<tr>";
        for (int k = 0; k < kMapColumns; ++k) {
            // Cells are numbered row by row; a cell past the last group still gets an image, with
            // empty skill text.
            const std::string n = std::to_string(kMapColumns * r + k);
            html += "<td><a href=\"Group" + n + "\"><img src=\"Object=Map;GIndex=" + n +
                    ";Skill=" + MapSkillText(pairs, kMapColumns * r + k, skillLevel) +
                    ";\" height=\"35\" width=\"35\" border=0></a></td>";
        }
        html += "</tr>";
    }
    html += "</table></td></tr></table>";
    return html;
}

Colour MapLevelColour(char level) {
    switch (level) {
        case '1':
            return MakeColour(255, 0, 0);
        case '2':
            return MakeColour(255, 255, 0);
        case '3':
            return MakeColour(0, 255, 0);
        case '4':
            return MakeColour(0, 0, 255);
        default:
            return kWhite;
    }
}

Colour MapBackgroundColour(std::string_view skillText) {
    // Nine characters are needed because positions 2, 5 and 8, the kind '3' digit of each item,
    // are blanked next.
    if (skillText.size() <= 8) {
        return kWhite;
    }
    // The ear-training levels do not count.
    std::string levels(skillText);
    levels[2] = levels[5] = levels[8] = ' ';
    // The lowest level present decides: "121221341" blanks to "12 22 34 ", holds no '0' but a '1',
    // so it takes level 1's colour.
    for (char level : {'0', '1', '2', '3', '4'}) {
        if (levels.find(level) != std::string::npos) {
            return MapLevelColour(level);
        }
    }
    return kWhite;
}

}  // namespace kelwise
