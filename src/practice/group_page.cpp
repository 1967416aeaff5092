// The "100 Chords" page and the Beginners page: every group as a table with its chords, their
// drill links and the drills over the whole group.
#include <string_view>

#include "base/html_text.h"
#include "chords/diagram_names.h"
#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/skill_records.h"

namespace kelwise {

namespace {

// The rule closes an open paragraph. It follows the short-list only when something was listed, and
// it always follows the "100 chords" section and the beginners' page.
constexpr std::string_view kRule = "<hr size=1 width=100% color=GRAY></p>";
// This background is set on a row or cell when the group key, or a chord's fret string, equals
// `drillChordKeys`.
constexpr std::string_view kHighlight = " bgcolor=FFFF70 ";
constexpr std::string_view kSmallFont = "<font size=1 face=\"verdana,arial\" >";
// On the "100 chords" page this line is written before the first added group and again at the end
// of that section.
constexpr std::string_view kAddGroupLine =
    "<p><nobr>&nbsp; &nbsp; &nbsp; &nbsp; [ <a href=\"AddGroup\"><b>Add additional chords to "
    "this list</b></a> ]</nobr></p>&nbsp;<br>";
// Where the group cell goes in the first row; the marker stays in the page.
constexpr std::string_view kInsertMarker = "<insertx>";

// Indexed by drill kind minus one; kinds run from 1 to 3.
constexpr std::string_view kChordDrillCaptions[] = {"Finger training", "Reading drill",
                                                    "Ear-training"};
constexpr std::string_view kGroupDrillCaptions[] = {"Finger training", "Reading", "Ear-training"};
// Group drills of the beginners' groups have kinds of their own.
constexpr int kBasicKindShift = 3;
// Clicking a chord's diagram opens the same target as its "Reading drill" link, which is kind 2.
constexpr int kReadingKind = 2;

// Brace heights per row of chords.
constexpr int kBraceRow = 80;
// Heights in pixels per line of diagrams. Three ordinary chords give a 240-pixel brace, or 225
// when diagrams are horizontal.
constexpr int kBasicBraceRow = 76;
constexpr int kHorizontalBraceCut = 15;

// A full-width grey bar with the title at font size 5 in `colour`.
std::string TitleBar(std::string_view title, std::string_view colour) {
    return "<p><table width=100% cellpadding=0 cellspacing=0 bgcolor=e0e0e0 x=d0d0d0><tr><td "
           "width=99%><font color=" +
           std::string(colour) + " size=5><b>&nbsp;" + std::string(title) +
           "</b></font></td></tr></table></p>";
}

// Which section of the "100 Chords" page shows a group.
bool OnPairSection(const TGroup& group) {
    // Basic groups appear in neither section of the "100 chords" page, only on the beginners'
    // page.
    return group.IsPair() && !group.IsBasic();
}
bool OnAddedSection(const TGroup& group) {
    return group.IsAdded() && !group.IsPair() && !group.IsBasic();
}

// Holds a reference to the context, so it must not outlive it. Each Render builds one group's
// table independently.
class GroupRenderer {
  public:
    explicit GroupRenderer(const GroupPageContext& context) : context_(context) {}

    // With `drillLinks`, the group-drill link targets of the group are stored there.
    std::string Render(const TGroup& group, bool shortList,
                       TGroups::BeginnerLinks* drillLinks = nullptr) const {
        const bool basic = group.IsBasic();
        const int count = group.Count();
        const std::string& key = group.GroupKey();
        const bool groupMarked = Marked(key);
        const std::string_view groupBackground = groupMarked ? kHighlight : "";
        // A basic group is one table row of diagrams wrapped into lines of `Columns()`. `rows`
        // counts those lines, so 6 chords in 3 columns span 2 lines. An ordinary group has one row
        // per chord.
        const int rows = basic ? count / group.Columns() : count;

        std::string out = "<p><table  border=0 cellspacing=0 cellpadding=5>";
        const std::string firstRowCells = FirstRowCells(basic, rows, groupBackground);
        if (basic) {
            out += "<tr" + std::string(groupBackground) + "><td valign=top><nobr>";
            const int columns = group.Columns();
            for (int j = 0; j < count; ++j) {
                // A break goes before every `columns`-th diagram except the last one, so a lone
                // final diagram stays on the line before. With 3 columns, 4 chords sit on one
                // line, and 7 chords wrap after the third.
                if (j > 0 && j % columns == 0 && j != count - 1) {
                    out += "<br>";
                }
                out += "<img src=\"" +
                       Attribute(PlainDiagramName(*group.Get(j), context_.diagrams)) +
                       "\" transp border=0> ";
            }
            out += "</nobr></td>" + firstRowCells + "</tr>";
        } else {
            // Only the first chord row carries the spanning cells, so they cover every chord row
            // through their rowspan.
            for (int i = 0; i < count; ++i) {
                out += ChordRow(group, *group.Get(i), shortList, groupMarked) +
                       (i == 0 ? firstRowCells : std::string()) + "</tr>";
            }
        }
        out += "</table><br>&nbsp;";

        // The group cell is inserted just before the marker that FirstRowCells wrote into the last
        // spanning cell. That is the only place where `drillLinks` gets filled.
        const std::size_t marker = out.find(kInsertMarker);
        if (marker != std::string::npos) {
            out.insert(marker, GroupCell(group, shortList, drillLinks));
        }
        return out;
    }

  private:
    // An empty key never counts as marked, even when `drillChordKeys` is also empty.
    bool Marked(std::string_view key) const {
        return !key.empty() && key == context_.drillChordKeys;
    }

    static std::string Attribute(std::string_view text) { return HtmlAttributeText(text); }

    // The link shows the skill image for `skillKey`, then the caption. The caption is bold and
    // underlined when that skill is the running drill.
    std::string DrillLink(const std::string& target, const std::string& skillKey,
                          std::string_view caption) const {
        std::string text(caption);
        if (!context_.runningDrillKey.empty() && skillKey == context_.runningDrillKey) {
            text = "<b><u>" + text + "</u></b>";
        }
        return "<a href=\"" + Attribute(target) + "\">" +
               SkillImage(context_.user, skillKey, context_.clock) + std::string(kTallLinkSpace) +
               text + "</a>";
    }

    // Four cells, each spanning `rows` rows: a spacer, the brace picture, another spacer and the
    // wide cell that receives the group cell.
    std::string FirstRowCells(bool basic, int rows, std::string_view background) const {
        const std::string open =
            "<td" + std::string(background) + " rowspan=" + std::to_string(rows);
        int braceHeight = (basic ? kBasicBraceRow : kBraceRow) * rows;
        if (!context_.diagrams.vertical) {
            braceHeight -= kHorizontalBraceCut;
        }
        return open + " valign=top width=1%>&nbsp;</td>" + open +
               " valign=top width=1%><img src=\"braces.bmp\" width=10 height=" +
               std::to_string(braceHeight) + " transp ></td>" + open +
               " valign=top width=1%>&nbsp;</td>" + open + " valign=middle width=95%>" +
               std::string(kInsertMarker) + "</td>";
    }

    // Colours are checked in priority order: short-list red beats repeat grey, which beats navy
    // for added groups.
    std::string NumberColour(const TDAXChord& chord, const TGroup& group, bool shortList) const {
        if (shortList) {
            return "C00000";
        }
        if (chord.Repeat > 0) {
            return "gray";
        }
        return OnAddedSection(group) ? "navy" : "black";
    }

    // The row is left open; Render appends the first-row cells, where they apply, and the closing
    // tag.
    std::string ChordRow(const TGroup& group, const TDAXChord& chord, bool shortList,
                         bool groupMarked) const {
        const std::string frets = chord.FretString();
        const std::string background(groupMarked || Marked(frets) ? kHighlight : "");
        const std::string record = chord.ToText();
        std::string row = "<tr valign=top>";
        // The number shown is one-based, from `ChordNumber` as set by NumberChords in Page.
        row += "<td" + background + " valign=top width=1%><font size=6><b><font color=" +
               NumberColour(chord, group, shortList) + ">" + std::to_string(chord.ChordNumber + 1) +
               "</font></b></font></td>";
        row += "<td" + background + " width=1%><a href=\"" +
               Attribute("ChordDrill@" + std::to_string(kReadingKind) + record) + "\"><img src=\"" +
               Attribute(PlainDiagramName(chord, context_.diagrams)) +
               "\" transp border=0></a></td>";
        row += "<td" + background + " width=1% valign=top><font size=3><nobr>&nbsp;";
        // Kinds 1 to 3 target "ChordDrill@" + kind + record, and their skill key is kind + fret
        // string, so each kind of a chord keeps its own skill.
        for (int k = 1; k <= 3; ++k) {
            if (k > 1) {
                row += "<br>&nbsp;";
            }
            const std::string kind = std::to_string(k);
            row +=
                DrillLink("ChordDrill@" + kind + record, kind + frets, kChordDrillCaptions[k - 1]);
        }
        row += "</font></td>";
        return row;
    }

    // The group drills list every chord record followed by a comma, and their skill key is kind +
    // group key. A single-chord group gets no group drills and leaves `drillLinks` as it was.
    std::string GroupCell(const TGroup& group, bool shortList,
                          TGroups::BeginnerLinks* drillLinks) const {
        const bool basic = group.IsBasic();
        const std::string& key = group.GroupKey();
        std::string cell = "<nobr>";
        if (group.Count() > 1) {
            std::string records;
            for (int i = 0; i < group.Count(); ++i) {
                records += group.Get(i)->ToText() + ",";
            }
            cell += std::to_string(group.Count()) + " chords<br>";
            for (int k = 1; k <= 3; ++k) {
                // Basic groups shift their kinds to 4, 5 and 6 so that their skills stay apart
                // from the ordinary group drills.
                const std::string kind = std::to_string(basic ? k + kBasicKindShift : k);
                const std::string target = "ChordDrillX@" + kind + records;
                if (k > 1) {
                    cell += "<br>";
                }
                cell += DrillLink(target, kind + key, kGroupDrillCaptions[k - 1]);
                if (drillLinks != nullptr) {
                    (*drillLinks)[static_cast<std::size_t>(k - 1)] = target;
                }
            }
        }
        // Basic groups get no short-list or delete links.
        if (!basic) {
            const std::string id = std::to_string(group.Id());
            const bool listed = context_.user.InShortList(key);
            if (listed && shortList) {
                cell += "<br>&nbsp;[ <a href=\"DelShortList:" + id + "\">" +
                        std::string(kSmallFont) + "Remove from short-list</font></a> ]";
            } else if (listed) {
                cell += "<br>&nbsp;<font color=\"silver\">[ " + std::string(kSmallFont) +
                        "In short-list</font> ]</font>";
            } else {
                cell += "<br>&nbsp;[ <a href=\"AddShortList:" + id + "\">" +
                        std::string(kSmallFont) + "Include in short-list</font></a> ]";
            }
            // Delete appears only on the full "Additional chords" list, never inside the
            // short-list.
            if (OnAddedSection(group) && !shortList) {
                cell += "<br>&nbsp;[ <a href=\"DelAddGroup:" + id + "\">" +
                        std::string(kSmallFont) + "Delete</font></a> ]";
            }
        }
        cell += "</font></nobr>";
        return cell;
    }

    const GroupPageContext& context_;
};

}  // namespace

// Builds three sections in order: short-list, "100 chords" and "Additional chords". Each renders
// through the same renderer, with `context.topSection` first.
std::string TGroups::HundredPage(const GroupPageContext& context) {
    const GroupRenderer renderer(context);
    std::string page;
    // The reserve is only a size guess of about 3000 characters per group.
    page.reserve(groups_.size() * 3000);
    page += context.topSection;

    page += TitleBar("Short-list", "C00000");
    bool anyListed = false;
    // Groups follow the user's short-list order. A key that matches several groups renders each of
    // them, and empty keys are skipped.
    for (const std::string& key : context.user.ShortList()) {
        if (key.empty()) {
            continue;
        }
        for (const auto& group : groups_) {
            if ((OnPairSection(*group) || OnAddedSection(*group)) && group->GroupKey() == key) {
                page += renderer.Render(*group, true);
                anyListed = true;
            }
        }
    }
    if (anyListed) {
        page += kRule;
    }

    page += TitleBar("100 chords", "black");
    int pair = 0;
    for (const auto& group : groups_) {
        if (OnPairSection(*group)) {
            // Anchors count only pair groups, so the first one is "Group0" whatever comes before
            // it.
            page += "<a name=Group" + std::to_string(pair++) + ">";
            page += renderer.Render(*group, false);
        }
    }
    page += kRule;

    page += TitleBar("Additional chords", "navy");
    int added = 0;
    for (const auto& group : groups_) {
        if (!OnAddedSection(*group)) {
            continue;
        }
        if (added == 0) {
            page += kAddGroupLine;
        }
        // `Number` is reassigned here on every build, counting only the groups in the added
        // section.
        group->Number = added++;
        page += renderer.Render(*group, false);
    }
    // With no added groups, the note and a single add line are written.
    if (added == 0) {
        page += "<p>No additional chords listed";
    }
    page += kAddGroupLine;
    return page;
}

// `beginnerLinks_` is cleared and then filled only from the first basic group, and only when that
// group has more than one chord.
std::string TGroups::BeginnersPage(const GroupPageContext& context) {
    const GroupRenderer renderer(context);
    beginnerLinks_ = {};
    bool first = true;
    std::string page = TitleBar("Beginners' Exercises", "black");
    for (const auto& group : groups_) {
        if (group->IsBasic()) {
            page += renderer.Render(*group, false, first ? &beginnerLinks_ : nullptr);
            first = false;
        }
    }
    page += kRule;
    return page;
}

// NumberChords runs before rendering so that the shown chord numbers are current.
std::string TGroups::Page(bool beginners, const GroupPageContext& context) {
    NumberChords();
    return beginners ? BeginnersPage(context) : HundredPage(context);
}

// The page is rebuilt on every call. When it matches the last page of the same kind, the viewer is
// not reloaded and the call returns false; otherwise the page is stored and loaded with its scroll
// kept.
bool TGroups::ShowPage(GroupPageViewer& viewer, bool beginners, const GroupPageContext& context) {
    std::string page = Page(beginners, context);
    std::string& last = lastPage_[beginners ? 1 : 0];
    if (page == last) {
        return false;
    }
    last = std::move(page);
    viewer.LoadKeepingScroll(last);
    return true;
}

}  // namespace kelwise
