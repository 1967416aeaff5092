#pragma once
// TfmORB, the main window: the fretboard panel above the page control with its six tab pages,
// and the drill panel that takes the pages' place during a drill. It owns the widgets and the
// application core, hands every viewer's events and every user action to the core, and does
// what the core asks of the screen (MainView). It decides nothing itself.

#include <ostream>

#include <array>
#include <memory>

#include <QMainWindow>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QTabWidget>

#include "app/core/app_core.h"
#include "app/core/main_view.h"
#include "app/window/drill_panel.h"
#include "app/window/html_page_view.h"
#include "app/window/new_group_window.h"
#include "app/window/patterns_page.h"
#include "app/window/progressions_page.h"
#include "app/window/setup_page.h"
#include "app/window/tab_pages.h"
#include "views/fretboard_widget.h"

namespace kelwise {

// The keys that step through the tab pages, as each tab's tooltip shows them.
inline constexpr const char* kTabKeysHint = "Ctrl+Tab: next page, Ctrl+Shift+Tab: previous page";

class CalibrationDialog;

class TfmORB final : public QMainWindow, public MainView {
  public:
    explicit TfmORB(AppContext& context);
    ~TfmORB() override;

    AppCore& Core() { return *core_; }
    FretboardWidget& Fretboard() { return *G; }
    HtmlView& View(ViewerId id) { return *views_[static_cast<std::size_t>(id)]; }
    QTabWidget& Pages() { return *PC; }
    CoursePage& Course() { return *tsCourse; }
    ArchivePage& Archive() { return *tsArchive; }
    FinderPage& Finder() { return *tsFinder; }
    PatternsPage& Patterns() { return *tsPatterns; }
    SetupPage& Setup() { return *tsSetup; }
    CalibrationDialog& Calibration() { return *calibrationDialog_; }
    ProgressionsPage& ProgressionsTabPage() { return *tsProgressions; }
    DrillPanel& Drill() { return *pnlDrill; }
    TfmNewGroup& NewGroupWindow() { return *fmNewGroup; }

    // True when the placement the core restored asks for a maximised window; the program shows
    // the window accordingly.
    bool StartsMaximised() const { return startMaximised_; }
    // A run that nobody watches: printing and the export's file dialog only say on `err` what
    // they would have done.
    void SetUnattended(std::ostream* err) { unattended_ = err; }
    // The core's start-up steps of the first show, run once the window is on screen.
    void FormShow();
    // The core's part of the window's end; the program calls it after the event loop.
    void FormDestroy();

    // MainView
    PageView& Viewer(ViewerId id) override { return *pageViews_[static_cast<std::size_t>(id)]; }
    void SetCaption(std::string_view caption) override;
    void ArrangeTabs() override;
    int VisibleTabCount() const override;
    int ActiveTab() const override;
    void SelectTab(int position) override;
    void SetFretboardVisible(bool visible) override;
    bool FretboardVisible() const override;
    void SetDrillPanelVisible(bool visible) override;
    bool DrillPanelVisible() const override;
    void SetFretboardWood(int wood) override;
    void ShowArchiveChord(const TDAXChord& chord) override;
    void SetArchiveButtons(const ArchiveButtons& buttons) override;
    void SetChordDrillsVisible(bool visible) override;
    void SetArchiveEditing(bool editing, std::string_view name) override;
    void PopupChordMenu(std::function<void()> onDelete) override;
    void ShowFinderChord(const TDAXChord& chord) override;
    void RestorePlacement() override;
    void SavePlacement() override;
    void PrintViewer(ViewerId id) override;
    void SetBusy(bool busy) override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildViewers();
    void WireViewer(ViewerId id);
    void WireControls();
    bool KeyPreview(QKeyEvent* key);
    // The chord's notes as the detail panels show them: at the concert-pitch offset, named in
    // the profile's notation.
    ChordNotation NotationOf(const TDAXChord& chord) const;
    // "Export..." of the drill panel: the last drill link into a MIDI or WAV file.
    void ExportDrill();
    // Hearing listens while the Setup tab is on screen.
    void WireHearing();
    void UpdateListening();

    AppContext& context_;
    QWidget* pnlGuitarView;
    FretboardWidget* G;
    QStackedWidget* stack_;
    QTabWidget* PC;
    CoursePage* tsCourse;
    HundredPage* ts100;
    ArchivePage* tsArchive;
    FinderPage* tsFinder;
    PatternsPage* tsPatterns;
    SetupPage* tsSetup;
    ProgressionsPage* tsProgressions;
    DrillPanel* pnlDrill;
    TfmNewGroup* fmNewGroup;
    std::array<HtmlView*, kViewerCount> views_{};
    std::array<std::unique_ptr<HtmlPageView>, kViewerCount> pageViews_;
    std::unique_ptr<AppCore> core_;
    // Readable when the listener has news (its eventfd).
    QSocketNotifier* hearingNotifier_ = nullptr;
    CalibrationDialog* calibrationDialog_ = nullptr;
    // What "&Delete this chord" of the open menu deletes.
    std::function<void()> chordMenuAction_;
    // Readable when posted commands wait (the command queue's eventfd).
    QSocketNotifier* commandNotifier_ = nullptr;
    bool selecting_ = false;  // a page chosen by the core, not by the user
    bool startMaximised_ = true;
    bool shown_ = false;
    bool destroyed_ = false;
    std::ostream* unattended_ = nullptr;
};

}  // namespace kelwise
