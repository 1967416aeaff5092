/*
 * Turns the tab's controls into a progression and a plan of chord shapes, and shows that plan as
 * an HTML page. Start, Choose and SetControls all end in Replan, which formats the controls as a
 * link and parses it back, then builds a ShapePlanner and asks it for a plan under the per-chord
 * pins. Any failed stage leaves plan_ empty and its message in problem_. LinkClick moves one
 * chord's pin and replans with the same planner, while Play and SaveAsGroup act only when a plan
 * exists. Every change ends in ShowPage, which rebuilds the whole page from plan_, problem_ and
 * notice_.
 */
#include "app/core/progressions_tab.h"

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/drill_runner.h"
#include "app/core/main_view.h"
#include "app/core/progression_launch.h"
#include "base/command_codes.h"
#include "base/html_text.h"
#include "chords/diagram_names.h"
#include "practice/builtin_progressions.h"
#include "practice/drill_atom.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

// The header of an added group, as the new group dialog writes it.
constexpr std::string_view kAddedGroupHeader = "AddG##";

// Copies the controls into a link and brings out-of-range values back into range. The end tempo is
// raised to at least the start, and the step is kept only when the end lies above the start. For
// example, mm 120, mmEnd 100 and mmStep 5 give 120, 120 and 0, which is one steady tempo. Voicings
// are clamped to 0..2 and the form to 0..3. The key is left unset for the caller to parse.
ProgressionLink LinkOf(const ProgressionControls& c) {
    ProgressionLink link;
    link.chords = c.chords;
    link.beats = c.beats;
    link.mm = c.mm;
    link.mmEnd = std::max(c.mm, c.mmEnd);
    link.mmStep = link.mmEnd > link.mm ? c.mmStep : 0;
    link.voicings = static_cast<VoicingSet>(std::clamp(c.voicings, 0, 2));
    link.form = static_cast<ChordForm>(std::clamp(c.form, 0, 3));
    return link;
}

}  // namespace

ProgressionsTab::ProgressionsTab(AppContext& context, MainView& view, DrillRunner& runner)
    : context_(context), view_(view), runner_(runner) {}

// The titles come in the same order as BuiltinProgressions, so a title's index is the choice that
// Choose takes.
std::vector<std::string> ProgressionsTab::BuiltinTitles() {
    std::vector<std::string> titles;
    for (const BuiltinProgression& p : BuiltinProgressions()) {
        titles.emplace_back(p.title);
    }
    return titles;
}

// An empty stored chord text counts as a profile that keeps no controls, and Choose(0) then also
// stores its result. Stored controls are taken as they are and not stored again. Pins and the
// notice belonged to the previous plan, so they are dropped.
void ProgressionsTab::Start() {
    const ProgressionControls stored = ReadProgressionControls(context_.CurrentUser());
    if (stored.chords.empty()) {
        Choose(0);
        return;
    }
    controls_ = stored;
    pins_.clear();
    notice_.clear();
    Replan();
    // OnControls is optional, and it lets the window show the controls that came from the profile.
    if (OnControls) {
        OnControls(controls_);
    }
}

void ProgressionsTab::Store() {
    StoreProgressionControls(context_.CurrentUser(), controls_);
}

// A choice outside the built-in list is ignored. Only the choice, chords, key and beats are
// replaced, so the tempo, voicings and form keep their current values.
void ProgressionsTab::Choose(int choice) {
    const auto builtins = BuiltinProgressions();
    if (choice < 0 || choice >= static_cast<int>(builtins.size())) {
        return;
    }
    const BuiltinProgression& chosen = builtins[static_cast<std::size_t>(choice)];
    controls_.choice = choice;
    controls_.chords = std::string(chosen.chords);
    controls_.key = std::string(chosen.key);
    controls_.beats = chosen.beats;
    pins_.clear();
    notice_.clear();
    // The choice is stored before Replan, so the profile keeps it even when it does not make a
    // plan.
    Store();
    Replan();
    if (OnControls) {
        OnControls(controls_);
    }
}

void ProgressionsTab::SetControls(const ProgressionControls& controls) {
    // Nothing is redone only when the controls are unchanged and a plan exists, so the same
    // controls are tried again after a failed attempt. OnControls is not called here because the
    // change came from the window.
    if (controls == controls_ && plan_) {
        return;
    }
    controls_ = controls;
    pins_.clear();
    notice_.clear();
    Store();
    Replan();
}

// Builds the same text that Replan checked, from the current controls. The key is filled in only
// when it parses.
std::string ProgressionsTab::Link() const {
    if (!plan_) {
        return {};
    }
    ProgressionLink link = LinkOf(controls_);
    if (const Parsed<MusicalKey> key = ParseKey(controls_.key)) {
        link.key = *key;
    }
    return FormatProgressionLink(link);
}

void ProgressionsTab::Replan() {
    // All three are reset first, so every early return below leaves no plan and only the latest
    // problem.
    plan_.reset();
    planner_.reset();
    problem_.clear();
    ProgressionLink link = LinkOf(controls_);
    const Parsed<MusicalKey> key = ParseKey(controls_.key);
    if (!key) {
        problem_ = key.error().message;
        ShowPage();
        return;
    }
    link.key = *key;
    // The link reads its own text back: what Play starts is what is shown.
    const Parsed<ProgressionLink> checked = ParseProgressionLink(FormatProgressionLink(link));
    if (!checked) {
        problem_ = checked.error().message;
        ShowPage();
        return;
    }
    const Parsed<Progression> progression = LinkProgression(*checked);
    if (!progression) {
        problem_ = progression.error().message;
        ShowPage();
        return;
    }
    // The planner's options are the checked link's voicing set and the profile's maximum fret.
    ShapeChoiceOptions options;
    options.voicings = checked->voicings;
    options.maxFret = ProgressionMaxFret(context_.CurrentUser());
    Parsed<ShapePlanner> planner = ShapePlanner::Make(*progression, context_.archive, options);
    if (!planner) {
        problem_ = planner.error().message;
        ShowPage();
        return;
    }
    planner_.emplace(std::move(planner.value()));
    // Every caller clears pins_ before replanning, so the pins are reset to kFreeChoice, one per
    // chord, unless the planner has no chords.
    if (pins_.size() != planner_->ChordCount()) {
        pins_.assign(planner_->ChordCount(), kFreeChoice);
    }
    plan_ = planner_->Plan(pins_);
    ShowPage();
}

// Returns true on every path. Only kAlternativeLink followed by decimal digits is acted on:
// "PROGALT:3" picks chord 3, while "PROGALT:3x", a bare "PROGALT:" and an index past the last
// chord are ignored.
bool ProgressionsTab::LinkClick(std::string_view link) {
    if (!link.starts_with(kAlternativeLink) || !planner_ || !plan_) {
        return true;
    }
    const std::string_view number = link.substr(kAlternativeLink.size());
    int index = 0;
    for (const char c : number) {
        // The check comes before the multiply, so the index never exceeds 1000 * 10 + 9 = 10009
        // and cannot overflow an int.
        if (c < '0' || c > '9' || index > 1000) {
            return true;
        }
        index = index * 10 + (c - '0');
    }
    if (number.empty() || index >= static_cast<int>(plan_->chords.size())) {
        return true;
    }
    const auto chord = static_cast<std::size_t>(index);
    // The chord is pinned to the planner's next alternative after the one it now uses, given the
    // other pins. The plan is then remade so that the unpinned chords follow it.
    pins_[chord] = planner_->NextAlternative(chord, plan_->chords[chord].chosen, pins_);
    plan_ = planner_->Plan(pins_);
    notice_.clear();
    ShowPage();
    return true;
}

// Without a plan this only redraws the page, which shows the problem. The pins go with the link,
// so the drill uses the shapes on show.
void ProgressionsTab::Play() {
    if (!plan_) {
        ShowPage();
        return;
    }
    runner_.LaunchProgression(Link(), false, pins_);
}

// Shape records are collected once each, in the order they first appear, using a linear search. A
// plan C G Am G C gives the three records C, G and Am. Fewer than two distinct shapes give only a
// notice. More than kGroupLimit are cut to the first ones, and the notice then says, for example,
// "its first 8 of 10 shapes".
void ProgressionsTab::SaveAsGroup() {
    if (!plan_) {
        ShowPage();
        return;
    }
    std::vector<std::string> records;
    for (const PlannedChord& chord : plan_->chords) {
        const std::string& record = chord.Shape().record;
        if (std::find(records.begin(), records.end(), record) == records.end()) {
            records.push_back(record);
        }
    }
    const std::size_t all = records.size();
    if (all < 2) {
        notice_ = "A group needs two different chords; this plan has one shape.";
        ShowPage();
        return;
    }
    records.resize(std::min<std::size_t>(all, kGroupLimit));
    TGroup group(std::string{kAddedGroupHeader});
    for (const std::string& record : records) {
        group.AddChordText(record);
    }
    // The group's comment is the chord text, then " in ", then the key text.
    group.SetComment(controls_.chords + " in " + controls_.key);
    context_.groups.CopyGroup(group);
    notice_ = "Saved as a chord group on the 100 Chords page";
    if (all > records.size()) {
        notice_ += " (its first " + std::to_string(kGroupLimit) + " of " + std::to_string(all) +
                   " shapes: a group holds " + std::to_string(kGroupLimit) + ")";
    }
    notice_ += ".";
    // The page is shown before the commands are posted, so the notice appears at once.
    ShowPage();
    // As the new group dialog does: the 100 Chords page shows the new group, and it is stored.
    context_.commands.PostCommand(CommandCode::GroupAdded, 0);
    context_.commands.PostCommand(CommandCode::SaveUserGroups, 0);
}

// Dereferences plan_, so it needs a plan, and ShowPage calls it only when one exists. Each chord
// becomes one cell holding its numeral, a diagram linked to kAlternativeLink plus its index (the
// form LinkClick parses), its name, its fret or "open", and "shape k/n" with k counted from 1.
std::string ProgressionsTab::PlanHtml() const {
    const DiagramSettings diagrams = DiagramSettingsFromProfile(context_.CurrentUser());
    std::string html = "<table cellspacing=0 cellpadding=6><tr>";
    int column = 0;
    for (std::size_t i = 0; i < plan_->chords.size(); ++i) {
        const PlannedChord& chord = plan_->chords[i];
        const PlacedShape& shape = chord.Shape();
        const AtomPart part =
            MakeAtomPart(shape.chord, PlacedAt(shape.chord, shape.position), diagrams);
        // The caption names the chord; the diagram itself carries no name, or it would be
        // read twice.
        TDAXChord placed = shape.chord;
        // The diagram is drawn at the atom part's position rather than at the shape's own fret.
        placed.Fret = part.Position;
        const std::string image = DiagramName(placed, part.RootPitch, part.Position, false, false,
                                              true, false, shape.chord.Sharp, diagrams);
        // The column is checked before it is incremented, so each row holds eight cells: ten
        // chords give a row of 8, then a row of 2.
        if (column == 8) {
            html += "</tr><tr>";
            column = 0;
        }
        ++column;
        const std::string alternatives =
            std::to_string(chord.chosen + 1) + "/" + std::to_string(chord.candidates.size());
        html += "<td align=center valign=top><font size=4><b>" + HtmlText(chord.numeral) +
                "</b></font><br><a href=\"" + std::string(kAlternativeLink) + std::to_string(i) +
                "\"><img border=0 src=\"" + HtmlAttributeText(image) +
                "\" transp></a><br><nobr><b>" + HtmlText(part.DisplayName) + "</b></nobr><br>" +
                (part.Position > 0 ? "fret " + std::to_string(part.Position) : "open") +
                "<br><font size=1 color=gray>shape " + alternatives + "</font></td>";
    }
    html += "</tr></table>";
    return html;
}

// The page is rebuilt in full on every call and kept in page_ for Page() before it goes to the
// viewer. The notice shows whether or not there is a plan.
void ProgressionsTab::ShowPage() {
    std::string page;
    if (plan_) {
        page += "<p>" + PlanHtml();
        page +=
            "<p><font color=gray>Click a chord for its next shape; the other shapes follow it. "
            "Play (Alt+P) runs the progression as a drill.</font>";
    } else {
        page += "<p><font color=C00000><b>" + HtmlText(problem_) + "</b></font>";
        page += "<p>Nothing can be played until the progression reads.";
    }
    if (!notice_.empty()) {
        page += "<p><b>" + HtmlText(notice_) + "</b>";
    }
    page_ = page;
    view_.Viewer(ViewerId::Progressions).LoadHtml(page_);
}

}  // namespace kelwise
