#pragma once
// The window's side of a drill: launching it from a link, the drill panel, the beat clock's
// notifications, the tempo tools, stopping, the rating page, and the pattern test of the
// Patterns tab. AppCore owns one runner (made by MakeDrillRunner) and routes to it:
//   - commands 41, 51, 69, 76, 107, 108, 109, 112, 114, 121 and 125 (HandleCommand),
//   - the list drill link "CHORDDRILLX@" (LaunchDrill) and the rating link "EVAL:" (Evaluate),
//   - the drill link's "Show" switch (SetShowChoice), Esc and the rating keys (KeyDown),
//   - every 100 ms the housekeeping tick, the tab change and the close.
// The drill link "CHORDDRILL@" itself is the dispatcher's: it leaves the drill in
// ShellState::Pending and ShellState::LastDrillLink and posts 107.
//
// BasicDrillRunner is what runs until the full runner joins: it keeps the "Show" choice and
// silences the output when asked to stop, and starts no drill.

#include <memory>
#include <string_view>

namespace kelwise {

class AppCore;

class DrillRunner {
  public:
    virtual ~DrillRunner() = default;

    virtual void HandleCommand(int code, int argument) = 0;
    virtual void LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm) = 0;
    // The character after "EVAL:", empty for none: closes the rating page and records a digit.
    virtual void Evaluate(std::string_view rating) = 0;

    // StopRun(0) and a reset of the MIDI output.
    virtual void StopAll() = 0;
    virtual void CloseRatingPage(bool refresh) = 0;
    // A drill or the pattern test is playing.
    virtual bool Running() const = 0;

    // The drill panel's "Show" choice (0 fingers, 1 notes, 2 degrees), "I#" 21 in the profile.
    virtual void SetShowChoice(int choice) = 0;
    virtual int ShowChoice() const = 0;

    // FormKeyDown: the window sees keys before its controls. True when the key was used.
    enum class Key { Escape, Digit1, Digit2, Digit3, Digit4, R, X, Other };
    virtual bool KeyDown(Key key) = 0;

    // The housekeeping tick: the rating page's timeout, the pattern test's time limit.
    virtual void Housekeeping() = 0;
    // The close query: the playback thread stops before the window goes.
    virtual void Close() = 0;
};

class BasicDrillRunner final : public DrillRunner {
  public:
    explicit BasicDrillRunner(AppCore& core) : core_(core) {}

    void HandleCommand(int, int) override {}
    void LaunchDrill(int, std::string_view, bool, bool) override {}
    void Evaluate(std::string_view) override {}
    void StopAll() override;
    void CloseRatingPage(bool) override {}
    bool Running() const override { return false; }
    void SetShowChoice(int choice) override { showChoice_ = choice; }
    int ShowChoice() const override { return showChoice_; }
    bool KeyDown(Key) override { return false; }
    void Housekeeping() override {}
    void Close() override;

  private:
    AppCore& core_;
    int showChoice_ = 0;
};

// The runner AppCore owns.
std::unique_ptr<DrillRunner> MakeDrillRunner(AppCore& core);

}  // namespace kelwise
