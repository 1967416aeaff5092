#pragma once
// The Progressions tab: a progression chosen from the built-in list or typed, its key, the chord
// form, the beats per chord, the tempo to start and end at with the rise per time round, and the
// voicing set. The plan of shapes is shown in HProgressions as a row of chord diagrams with the
// chords' numerals, names and frets; clicking a chord steps it through its alternatives while
// the rest of the plan is chosen again around it. "Play" runs the plan as a drill; "Save as
// group" adds its shapes as a chord group of the 100 Chords page.
//
// UI thread only; the window shows the controls and reports their changes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/progression_controls.h"
#include "practice/shape_choice.h"

namespace kelwise {

class AppContext;
class DrillRunner;
class MainView;

class ProgressionsTab {
  public:
    static constexpr std::string_view kAlternativeLink = "PROGALT:";
    // An added group holds at most this many chords (as the new group dialog makes them).
    static constexpr int kGroupLimit = 8;

    ProgressionsTab(AppContext& context, MainView& view, DrillRunner& runner);

    // The titles of the built-in progressions, in list order.
    static std::vector<std::string> BuiltinTitles();

    // The profile is (re)applied: the controls it keeps come back, or the first built-in
    // progression in its usual key for a profile that keeps none.
    void Start();
    // A built-in progression fills the chords, the key and the beats.
    void Choose(int choice);
    // The user changed a control: the plan is made again (alternatives forgotten).
    void SetControls(const ProgressionControls& controls);
    const ProgressionControls& Controls() const { return controls_; }

    // The link "Play" starts; empty while the controls do not make a progression.
    std::string Link() const;
    // HProgressions' links: "PROGALT:" n steps chord n to its next alternative.
    bool LinkClick(std::string_view link);
    void Play();
    // Adds the plan's shapes (each once, at most kGroupLimit) as an added group and says what
    // was done; a message when there is nothing to save.
    void SaveAsGroup();

    // The plan, when the controls make one; otherwise Problem() says why.
    const std::optional<ShapePlan>& Plan() const { return plan_; }
    const std::string& Problem() const { return problem_; }
    const std::vector<int>& Pins() const { return pins_; }
    const std::string& Page() const { return page_; }

    // The window shows the controls again (after Choose and Start).
    std::function<void(const ProgressionControls&)> OnControls;

  private:
    void Replan();
    void Store();
    void ShowPage();
    std::string PlanHtml() const;

    AppContext& context_;
    MainView& view_;
    DrillRunner& runner_;
    ProgressionControls controls_;
    std::optional<ShapePlanner> planner_;
    std::optional<ShapePlan> plan_;
    std::vector<int> pins_;
    std::string problem_;
    std::string notice_;  // what the last action did
    std::string page_;
};

}  // namespace kelwise
