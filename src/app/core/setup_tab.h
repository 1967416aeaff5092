#pragma once
// The Setup tab's logic: moving settings between the profile and the controls (ApplyProfile,
// SaveSettings), what each setting changes elsewhere, the single notes of the string buttons,
// and the profiles. AppCore owns one (made by MakeSetupTab) and routes to it:
//   - ApplyProfile at the first show and after profile changes, SaveSettings at exit,
//   - commands 34 (re-apply 390 ms after a change) and 210 (a MIDI device button of a page),
//   - FillLists during FormCreate, the housekeeping tick (a single note's release after 6 s).
//
// BasicSetup is what runs until the Setup tab's controls join: it applies and stores the
// settings that no control shows (the caption, the defaults of a new profile, notation,
// fretboard view and wood, transposition, the course page and the drill's "Show" choice).

#include <memory>

namespace kelwise {

class AppCore;

inline constexpr int kCmdReapplyProfile = 34;
inline constexpr int kCmdMidiDeviceButton = 210;
inline constexpr int kReapplyDelay = 390;

class SetupTab {
  public:
    virtual ~SetupTab() = default;
    // Fills the device and instrument lists and the tuning editors' ranges.
    virtual void FillLists() = 0;
    virtual void ApplyProfile() = 0;
    // With `reapply`, command 34 follows.
    virtual void SaveSettings(bool reapply) = 0;
    virtual void HandleCommand(int code, int argument) = 0;
    virtual void Housekeeping() = 0;
};

class BasicSetup : public SetupTab {
  public:
    explicit BasicSetup(AppCore& core);

    void FillLists() override {}
    void ApplyProfile() override;
    void SaveSettings(bool reapply) override;
    void HandleCommand(int code, int argument) override;
    void Housekeeping() override {}

  protected:
    // The fretboard's view options, wood and strings; only what changed since the last pass.
    void ApplyFretboardLook();

    AppCore& core_;
    // The view and wood the fretboard shows; -1 until the first pass.
    int cachedView_ = -1;
    int cachedWood_ = -1;
};

// The Setup tab AppCore owns.
std::unique_ptr<SetupTab> MakeSetupTab(AppCore& core);

}  // namespace kelwise
