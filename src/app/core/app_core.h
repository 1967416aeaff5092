#pragma once
// AppCore is the main window's logic without the window: it owns the working objects of the
// screen (the fretboard model, the page engines and collections, the archive's working chord,
// the tab pages' logic, the drill runner, the setup logic and its hearing), runs the window's
// sequences (FormCreate, FormShow, the close query, FormDestroy), handles the posted commands in
// posting order, takes every viewer's link clicks and picture requests, and runs the housekeeping
// tick. It reaches the screen only through MainView.
//
// UI thread only; other threads reach it through the command queue of the context.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/app_context.h"
#include "app/core/archive_tab.h"
#include "app/core/autosave.h"
#include "app/core/chord_audition.h"
#include "app/core/continuations.h"
#include "app/core/course_tab.h"
#include "app/core/drill_runner.h"
#include "app/core/finder_tab.h"
#include "app/core/hearing_setup.h"
#include "app/core/hundred_tab.h"
#include "app/core/image_answerer.h"
#include "app/core/key_notes.h"
#include "app/core/link_dispatcher.h"
#include "app/core/main_view.h"
#include "app/core/new_group_dialog.h"
#include "app/core/page_variables.h"
#include "app/core/pattern_controls.h"
#include "app/core/pattern_test.h"
#include "app/core/progressions_tab.h"
#include "app/core/setup_tab.h"
#include "app/core/shell_state.h"
#include "app/core/system_pages.h"
#include "base/busy_cursor.h"
#include "content/file_coll.h"
#include "views/guitar.h"

namespace kelwise {

// The housekeeping tick's interval, and how long the fretboard keeps an idle hover mark.
inline constexpr int kHousekeepingMs = 100;
inline constexpr int kHoverTimeoutMs = 10000;
// The first show waits this long before it arranges the tabs.
inline constexpr int kSettleMs = 2000;
inline constexpr int kSplashCloseDelay = 300;

class AppCore final : public LinkActions, public GroupLinkHost {
  public:
    AppCore(AppContext& context, MainView& view);
    ~AppCore() override;
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    // The window's sequences.
    void FormCreate();
    void FormShow();
    // True: the window may close.
    bool FormCloseQuery();
    void FormDestroy();

    // Runs the posted commands; returns how many ran.
    int DrainCommands();
    void HandleCommand(CommandCode code, int argument);

    // Events of the viewers, by viewer. The course viewers go through the course engine once it
    // has taken them over; HMap has a dispatcher of its own; every other viewer goes to
    // HHotSpotClick and HImageRequest.
    bool ViewerLinkClick(ViewerId viewer, std::string_view link);
    // A viewer's width changed.
    void ViewerResized(ViewerId viewer);
    bool ViewerControlClick(ViewerId viewer, std::string_view script);
    bool ViewerImageRequest(ViewerId viewer, std::string_view name, std::string& picture);
    void ViewerImageClick(ViewerId viewer, std::string_view alt, bool rightButton);

    bool HHotSpotClick(ViewerId viewer, std::string_view name);
    bool HImageRequest(std::string_view name, std::string& picture);
    // Device pixels a pixel for the pictures drawn from now on: the screen's (see
    // chords/picture_text.h).
    void SetPictureScale(int scale) { images_.SetPictureScale(scale); }

    // The page control.
    void PCChanging();
    void PCChange(int position);
    // The user chose another tab page.
    void TabChangedByUser(int position);
    // Another tab page, as when the user chooses it.
    void ShowTab(int position);
    // Ctrl+Tab (forward) and Ctrl+Shift+Tab: the next or previous tab page, wrapping around.
    void StepTab(bool backward);

    bool FormKeyDown(DrillRunner::Key key);
    // The detail panels show their chords again, as the concert-pitch offset or the notation
    // changed.
    void ShowChordNotation();
    // The housekeeping tick; it schedules the next one itself until the window closes.
    void LRTTimer();

    // GroupLinkHost, also used by the tabs.
    void StopAll() override;
    void RebuildHundredPage() override;
    // "AddGroup": the new group dialog for an added group, over the Archive tab.
    void OpenNewGroupDialog() override;
    // The profile changed under the tabs: the editor and the dialog let go of what the old
    // profile's user was making.
    void ProfileChanged();

    AppContext& Context() { return context_; }
    TVGuitar& Guitar() { return guitar_; }
    ShellState& State() { return state_; }
    BusyCursor& Busy() { return busy_; }
    ChordAudition& Audition() { return audition_; }
    // The notes played from the detail panels' keyboard and staff.
    KeyNotes& KeyboardNotes() { return keyNotes_; }
    CourseTab& Course() { return course_; }
    ArchiveTab& Archive() { return archive_; }
    FinderTab& Finder() { return finder_; }
    DrillRunner& Drill() { return *drill_; }
    PatternTest& Patterns() { return *patternTest_; }
    SetupTab& Setup() { return *setup_; }
    ProgressionsTab& Progressions() { return *progressions_; }
    HearingSetup& HearingPanel() { return hearing_; }
    NewGroupDialog& NewGroup() { return newGroup_; }

    // LinkActions
    void PostCommand(CommandCode code, int argument) override;
    void ShowParamChord(std::string_view text, bool play) override;
    void OpenAddress(std::string_view address) override;
    void PrintArchive() override;
    void LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm) override;
    void LaunchProgression(std::string_view link, bool ratingOnly) override;
    void SetDrillDisplay(int choice) override;
    void Evaluate(std::string_view rating) override;
    void StartMixer() override;
    void GroupLink(std::string_view link) override;
    void SetFinderKey(int keyCode) override;
    void SetFinderType(std::string_view type) override;
    void ShowFinderHelp() override;
    bool CtrlDown() const override;
    void BeginBusy() override { busy_.BeginBusy(); }
    void EndBusy() override { busy_.EndBusy(); }
    void ShowError(std::string_view text) override;

    // A message about the user's data: shown at once, or once the first show has finished.
    void ShowNotice(const std::string& text);

  private:
    void FinishFirstShow();
    void DrawingFailed();

    AppContext& context_;
    MainView& view_;
    ShellState state_;
    BusyCursor busy_;
    Continuations later_;
    TVGuitar guitar_;
    // The picture and page collections of the window.
    TFileColl ImgColl;
    TFileColl FileColl;
    SystemPages help_;
    PageVariables variables_;
    CourseTab course_;
    ImageAnswerer images_;
    ChordAudition audition_;
    KeyNotes keyNotes_;
    HundredTab hundred_;
    ArchiveTab archive_;
    FinderTab finder_;
    NewGroupDialog newGroup_;
    LinkDispatcher dispatcher_;
    PatternControls patternControls_;
    std::unique_ptr<DrillRunner> drill_;
    std::unique_ptr<PatternTest> patternTest_;
    std::unique_ptr<SetupTab> setup_;
    std::unique_ptr<ProgressionsTab> progressions_;
    HearingSetup hearing_;
    AutoSave autosave_;
    // Notices that wait for the window to be shown.
    std::vector<std::string> pendingNotices_;
    bool firstShowDone_ = false;
    bool tickRunning_ = false;
    bool imageErrorPending_ = false;
};

}  // namespace kelwise
