#pragma once
// The new group dialog (TfmNewGroup) without its window: the user puts together a group of two
// to eight chords by clicking chords in the archive, puts them in order and stores the result as
// an added group of the 100 Chords page. The same dialog builds and edits studies, whose chords
// also carry a fret offset (no tab page offers studies yet).
//
// Non-modal: while it is shown, every archive chord the user opens comes here instead of into
// the archive editor. Nothing is stored before OK; OK talks back through posted commands (110,
// 111 or 117, then 118), which run after the dialog has closed.
//
// UI thread only.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "chords/diagram_settings.h"
#include "practice/chord_group.h"

namespace kelwise {

class Clock;
class CommandSink;
class TGroups;

// The dialog's window as the logic uses it.
class NewGroupView {
  public:
    virtual ~NewGroupView() = default;
    virtual void SetDialogCaption(std::string_view caption) = 0;
    // Loads the page and lays it out at once.
    virtual void LoadDialogPage(std::string_view html) = 0;
    // How much taller the laid-out page is than its viewer (0 when it fits).
    virtual int MissingPageHeight() const = 0;
    virtual int WindowHeight() const = 0;
    virtual void SetWindowHeight(int height) = 0;
    // The OK button; with `focus` it also takes the keyboard focus.
    virtual void SetOkEnabled(bool enabled, bool focus) = 0;
    virtual void ShowDialog() = 0;
    virtual void CloseDialog() = 0;
};

class NewGroupDialog {
  public:
    enum Mode : int { kNewGroup = 0, kNewStudy = 1, kEditStudy = 2 };
    static constexpr int kMinChords = 2;
    static constexpr std::array<int, 3> kLimit = {8, 8, 8};
    static constexpr int kHeightSlots = 11;
    // The caption once a chord is there (and the blinking caption's lit phase).
    static constexpr std::string_view kCaption = " Chords Group";
    static constexpr int kBlinkMs = 500;

    NewGroupDialog(TGroups& groups, CommandSink& commands, const Clock& clock,
                   std::function<DiagramSettings()> diagrams);

    // The window, once there is one; `designedHeight` is its height as designed (FormCreate).
    void Attach(NewGroupView* view, int designedHeight);

    void OpenForNew(int mode);
    void OpenForEdit(TGroup& group);
    // An archive chord clicked while the dialog is shown.
    void TakeArchiveChord(const TDAXChord& chord);
    // One step of the caption's blinking; the housekeeping tick calls it.
    void BlinkCaption();
    // The dialog viewer's links; every name counts as handled.
    bool HHotSpotClick(std::string_view name);
    void btnAddClick();
    void btnCancelClick();
    // The window was shown or closed (also by its border button, which keeps the chords).
    void FormShow() { shown_ = true; }
    void FormClose() { shown_ = false; }

    // NewGroupShown.
    bool Shown() const { return shown_; }
    int Mode() const { return mode_; }
    bool Blinking() const { return blinking_; }
    const std::string& Caption() const { return caption_; }
    const TGroup& WorkingGroup() const { return workingGroup_; }
    const std::string& Page() const { return page_; }
    bool OkEnabled() const { return okEnabled_; }

    // The page for `group` in `mode`.
    static std::string DialogPage(const TGroup& group, int mode, const TGroups& groups,
                                  const DiagramSettings& diagrams);

  private:
    void RebuildDialogPage();
    void FitHeight();
    void SetCaption(std::string_view caption);
    void Show();
    void Close();
    int Limit() const;

    TGroups& groups_;
    CommandSink& commands_;
    const Clock& clock_;
    std::function<DiagramSettings()> diagrams_;
    NewGroupView* view_ = nullptr;

    int mode_ = kNewGroup;
    TGroup workingGroup_;
    TGroup* targetGroup_ = nullptr;
    bool blinking_ = false;
    bool shown_ = false;
    bool okEnabled_ = false;
    std::string caption_;
    std::string page_;
    std::array<int, kHeightSlots> heightByCount_{};
};

}  // namespace kelwise
