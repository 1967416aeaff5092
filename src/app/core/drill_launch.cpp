/*
 * Reads chord drill links and builds the rating page shown after a drill. ReadDrillLink matches
 * either prefix in any letter case, takes the kind digit and cuts the text to its limit.
 * FillDrillFromLink then adds the chords and sets the drill type from the digit. The fret strings
 * it returns, joined with the kind by DrillKey, are where the rating, review date and tempo are
 * stored. Small switches map kind digits, Show choices and drill types to codes. RatingPageHtml
 * reads the stored rating and its age from the profile.
 */
#include "app/core/drill_launch.h"

#include <algorithm>

#include "base/html_text.h"
#include "base/text_util.h"
#include "chords/diagram_names.h"
#include "practice/skill_records.h"

namespace kelwise {

namespace {

constexpr std::string_view kSinglePrefix = "CHORDDRILL@";
constexpr std::string_view kListPrefix = "CHORDDRILLX@";
// The text after the kind digit is cut to these lengths less one, 1000 or 9999 bytes.
constexpr std::size_t kSingleLength = 1001;
constexpr std::size_t kListLength = 10000;

// The range of frets a drill link's chords are played in.
constexpr int kRangeLow = 1;
// List chords are placed within frets 1..7, a single chord within 1..12.
constexpr int kListRangeHigh = 7;
constexpr int kSingleRangeHigh = 12;

}  // namespace

std::optional<DrillLinkParts> ReadDrillLink(std::string_view link) {
    // Only the first twelve characters are uppercased, which is enough for either prefix.
    const std::string upper = UpperCase(link.substr(0, kListPrefix.size()));
    DrillLinkParts parts;
    std::string_view argument;
    if (upper.starts_with(kListPrefix)) {
        parts.listForm = true;
        // substr stops at the end of the link, so a short link only gives a shorter argument.
        argument = link.substr(kListPrefix.size(), kListLength);
    } else if (upper.starts_with(kSinglePrefix)) {
        argument = link.substr(kSinglePrefix.size(), kSingleLength);
    } else {
        return std::nullopt;
    }
    // An empty argument, or one whose first character is not a digit, is not a drill link.
    if (argument.empty() || argument.front() < '0' || argument.front() > '9') {
        return std::nullopt;
    }
    parts.kind = argument.front() - '0';
    parts.text = std::string(argument.substr(1));
    return parts;
}

// Kind 2, 8, 9 and 0 all fall to performance then reading.
int DrillTypeOfKind(int kind) {
    switch (kind) {
        case 1:
            return drill_type::kFingerTraining;
        case 3:
            return drill_type::kSequence;
        case 4:
            return drill_type::kBasicPerformance;
        case 5:
            return drill_type::kBasicReading;
        case 6:
            return drill_type::kBasicQA;
        case 7:
            return drill_type::kFamilyTraining;
        default:
            return drill_type::kPerformanceThenReading;
    }
}

// Kinds 7, 9 and 0 are named "last".
std::string_view RatingNameOfKind(int kind) {
    switch (kind) {
        case 1:
        case 4:
            return "finger training";
        case 2:
        case 5:
            return "reading";
        case 3:
            return "ear-training";
        case 6:
            return "advanced ear-training";
        case 8:
            return "progression";
        default:
            return "last";
    }
}

int LabelCodeOfShowChoice(int choice) {
    switch (choice) {
        case 1:
            return 4;  // notes
        case 2:
            return 3;  // degrees
        default:
            return 1;  // fingers
    }
}

int QuestionTableMode(int drillType) {
    switch (drillType) {
        case drill_type::kPerformanceThenReading:
            return question_table::kPerformThenRead;
        case drill_type::kReading:
        case drill_type::kBasicReading:
            return question_table::kReading;
        default:
            return question_table::kPerformance;
    }
}

// Empty or blank pieces are not counted. For example, "a, ,b," gives 2.
int DrillLinkChordCount(const DrillLinkParts& parts) {
    if (!parts.listForm) {
        return 1;
    }
    const std::vector<std::string> pieces = Split(parts.text, ',');
    return static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(),
                      [](const std::string& piece) { return !Trim(piece).empty(); }));
}

std::string FillDrillFromLink(TDAXDrill& drill, int kind, std::string_view text, bool listForm) {
    std::string keys;
    if (listForm) {
        for (const std::string& piece : Split(text, ',')) {
            const std::string record(Trim(piece));
            if (record.empty()) {
                continue;
            }
            drill.AddChordText(record, kRangeLow, kListRangeHigh);
            // Each chord's fret string is followed by ",", giving for example "x32010,320003,".
            keys += drill.Chord(drill.ChordCount() - 1)->FretString() + ",";
        }
    } else {
        drill.AddChordText(text, kRangeLow, kSingleRangeHigh);
        keys = drill.Chord(drill.ChordCount() - 1)->FretString();
    }
    drill.DrillType = DrillTypeOfKind(kind);
    return keys;
}

std::string RatingPageHtml(const TDAXDrill& drill, int kind, std::string_view key,
                           std::string_view repeatLink, const TDataItem& profile,
                           const Clock& clock, const DiagramSettings& diagrams,
                           std::string_view score, int suggested) {
    // The row is opened explicitly: without it the viewer floats the pictures beside the text.
    std::string page = "<p><table cellspacing=0 cellpadding=0><tr>";
    for (int i = 0; i < drill.ChordCount(); ++i) {
        if (i > 0) {
            page += "<td>&nbsp;</td>";
        }
        page += "<td><img src=\"" + HtmlAttributeText(PlainDiagramName(*drill.Chord(i), diagrams)) +
                "\" transp></td>";
    }
    page += "</tr></table>";
    page += score;
    page +=
        "<p><font size=4><b>This " + std::string(RatingNameOfKind(kind)) + " drill was...</font>";

    // A rating that is due is shown under choice 3.
    int stored = GetSkill(profile, key, clock);
    if (stored == kSkillDue) {
        stored = 3;
    }
    const std::string age = UpperCase(LastPractised(profile, key, clock));
    page += "<p><table cellspacing=0 cellpadding=2><tr>";
    // Each of the four choices links to "EVAL:" plus its digit. The suggested one gets a green
    // background and a "suggested" line.
    for (int n = 1; n <= 4; ++n) {
        if (n > 1) {
            page += "<td>&nbsp; &nbsp; &nbsp;</td>";
        }
        const std::string digit = std::to_string(n);
        // The caption belongs to the link: the icon alone is too small a target.
        page += std::string("<td align=center valign=top") +
                (n == suggested ? " bgcolor=\"#c8f0c8\"" : "") + "><a href=\"EVAL:" + digit +
                "\"><img border=0 src=\"ChordSkill" + digit + "\"><br><font size=4><b><u>" + digit +
                "</u> " + std::string(kRatingLabels[n - 1]) + "</b></font></a><br>";
        // Only the stored rating shows its age; every other cell gets a blank space.
        page += n == stored ? "<font size=1>(" + age + ")</font>" : std::string("&nbsp;");
        if (n == suggested) {
            page += "<br><font size=2 color=\"#107010\"><b>suggested</b></font>";
        }
        page += "</td>";
    }
    page += "</tr></table>";
    // The repeat link is escaped for the attribute.
    page += "<p>(R) <a href=\"" + HtmlAttributeText(repeatLink) +
            "\">Repeat drill</a> &nbsp; &nbsp; &nbsp; (X) <a href=\"EVAL:\">Exit</a>";
    return page;
}

}  // namespace kelwise
