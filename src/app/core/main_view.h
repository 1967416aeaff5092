#pragma once
// What the application core asks of the main window. The window implements these interfaces
// with Qt widgets; the core never sees a widget, and tests implement them with fakes that
// record what they were asked.
//
// Every call comes from the UI thread.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "content/page_viewer.h"

namespace kelwise {

class TDAXChord;

// The window's HTML viewers.
enum class ViewerId {
    CourseNavBar,  // HCourseNavBar: the course's navigation bar
    CourseMain,    // HCourseMain: the course page
    Map,           // HMap: the knowledge map beside the 100 Chords page
    Hundred,       // H100: the 100 Chords page
    Archive,       // HArchive: the archive's chord list
    ArchiveHelp,   // HArchiveHelp
    ChordDrills,   // HChordDrills: the drill links of the archive chord
    Find,          // HFind: the finder page
    FinderHelp,    // HFinderHelp: the finder's help, with the selected position in detail
    PatternHelp,   // HPatternHelp
    RunDrill,      // HRunDrill: the drill panel's question, answer and rating page
    Progressions,  // HProgressions: the Progressions tab's plan of shapes
};
inline constexpr int kViewerCount = 12;
std::string_view ViewerName(ViewerId id);

// A viewer as the core uses it: the course engine's PageViewer plus the scroll position and
// anchors. Loading a page keeps the scroll position as far as the new page is long.
class PageView : public PageViewer {
  public:
    // The text last loaded.
    virtual const std::string& Html() const = 0;
    virtual int ScrollPos() const = 0;
    virtual void SetScrollPos(int y) = 0;
    // False when the page has no anchor of that name.
    virtual bool ScrollToAnchor(std::string_view name) = 0;
    virtual void ScrollToEnd() = 0;
    virtual void SetWidth(int width) = 0;
};

// The tab pages, by position; stored positions keep their meaning, so new pages come last.
enum TabPosition : int {
    kTabCourse = 0,
    kTab100 = 1,
    kTabArchive = 2,
    kTabFinder = 3,
    kTabPatterns = 4,
    kTabSetup = 5,
    kTabProgressions = 6,
};
inline constexpr int kTabCount = 7;
// "Course", "100 Chords", "Archive", "Finder", "Patterns", "Setup", "Progressions"; empty
// outside 0..6.
std::string_view TabCaption(int position);
// The tab page a --screenshot names ("course", "100", "archive", "finder", "patterns",
// "setup", "progressions"); -1 for any other name.
int TabOfName(std::string_view name);

// The archive editor's buttons "New", "Copy", "OK", "Quit".
struct ArchiveButtons {
    struct State {
        bool shown = false;
        bool enabled = false;
        bool operator==(const State&) const = default;
    };
    State newChord, copy, ok, quit;
    bool operator==(const ArchiveButtons&) const = default;
};

class MainView {
  public:
    virtual ~MainView() = default;

    virtual PageView& Viewer(ViewerId id) = 0;

    virtual void SetCaption(std::string_view caption) = 0;

    // The page control `PC`. Selecting a page from the core is silent: the window tells the core
    // only about changes the user makes.
    virtual void ArrangeTabs() = 0;
    virtual int VisibleTabCount() const = 0;
    virtual int ActiveTab() const = 0;
    virtual void SelectTab(int position) = 0;

    // The fretboard panel above the pages.
    virtual void SetFretboardVisible(bool visible) = 0;
    virtual bool FretboardVisible() const = 0;
    // The drill panel `pnlDrill` in place of the tab pages, or the tab pages back.
    virtual void SetDrillPanelVisible(bool visible) = 0;
    virtual bool DrillPanelVisible() const = 0;
    // The wood picture and colours of the fretboard (a user's wood choice).
    virtual void SetFretboardWood(int wood) = 0;

    // The archive tab: `WorkingChord`'s name in `lblName` and its big diagram `pbChordX`.
    virtual void ShowArchiveChord(const TDAXChord& chord) = 0;
    virtual void SetArchiveButtons(const ArchiveButtons& buttons) = 0;
    virtual void SetChordDrillsVisible(bool visible) = 0;
    // The editor: the name edit box `eName`, holding `name`, in place of `lblName` while editing.
    virtual void SetArchiveEditing(bool editing, std::string_view name) = 0;
    // `pmChords`, the menu of one of the user's own chords, where the pointer is; `onDelete` runs
    // when "&Delete this chord" is chosen. The call returns at once.
    virtual void PopupChordMenu(std::function<void()> onDelete) = 0;
    // The Finder tab's selected position on the staff and the keyboard; a chord that sounds no
    // string hides them. (The archive's chord goes there with ShowArchiveChord.)
    virtual void ShowFinderChord(const TDAXChord& chord) = 0;

    // The window's placement from the init store (clamped to the screen), and back into it.
    virtual void RestorePlacement() = 0;
    virtual void SavePlacement() = 0;

    // Shows the print dialog and prints the viewer's page on confirmation.
    virtual void PrintViewer(ViewerId id) = 0;
    // The busy pointer.
    virtual void SetBusy(bool busy) = 0;
};

// The splash window that covers the start-up. Every call does nothing when there is none.
class SplashScreen {
  public:
    virtual ~SplashScreen() = default;
    virtual void Show() {}
    virtual void Progress(std::string_view /*text*/) {}
    virtual void Close() {}
};

// What the desktop does for the program.
class DesktopActions {
  public:
    virtual ~DesktopActions() = default;
    // Opens an "http", "https" or "mailto" address with the desktop's handler; refuses any
    // other. False when nothing was opened.
    virtual bool OpenAddress(std::string_view address) = 0;
    // Starts the desktop's volume control. False, with a text saying what to install, when none
    // is there.
    virtual bool StartMixer(std::string& advice) = 0;
};

}  // namespace kelwise
