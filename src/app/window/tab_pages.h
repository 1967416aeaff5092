#pragma once
// The widgets of the tab pages Course, 100 Chords, Archive and Finder. Each page only lays out
// its viewers and controls; what they show and do is the application core's.

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QWidget>

#include <memory>

#include "app/window/big_diagram_view.h"
#include "app/window/chord_notation_panel.h"
#include "widgets/html_view.h"

namespace kelwise {

// tsCourse: the navigation bar on the left, the page on the right, the four buttons above.
class CoursePage final : public QWidget {
  public:
    explicit CoursePage(QWidget* parent = nullptr);
    HtmlView* HCourseNavBar;
    HtmlView* HCourseMain;
    QPushButton* btnBack;
    QPushButton* btnFwd;
    QPushButton* btnPrev;
    QPushButton* btnNext;
};

// ts100: the knowledge map on the left, the groups' page beside it.
class HundredPage final : public QWidget {
  public:
    explicit HundredPage(QWidget* parent = nullptr);
    // Gives H100 `width` pixels where the page is wide enough.
    void SetGroupsWidth(int width);
    HtmlView* HMap;
    HtmlView* H100;

  private:
    QSplitter* splitter_;
};

// tsArchive: the chord list, and beside it the chord opened from it: its name, big diagram with
// the chord on the staff beside it, the keyboard, the editor buttons, its drill links and the
// help.
class ArchivePage final : public QWidget {
  public:
    explicit ArchivePage(QWidget* parent = nullptr);
    ~ArchivePage() override;
    HtmlView* HArchive;
    HtmlView* HArchiveHelp;
    HtmlView* HChordDrills;
    QLabel* lblName;
    BigDiagramView* pbChordX;
    std::unique_ptr<ChordNotationPanel> notation;
    QPushButton* btnChordNew;
    QPushButton* btnChordCopy;
    QPushButton* btnChordOK;
    QPushButton* btnChordCancel;
    // A click on the name.
    std::function<void()> OnNameClick;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// tsFinder: the selector and positions, and beside them the help with the selected position,
// and that position on the staff and the keyboard.
class FinderPage final : public QWidget {
  public:
    explicit FinderPage(QWidget* parent = nullptr);
    ~FinderPage() override;
    HtmlView* HFind;
    HtmlView* HFinderHelp;
    std::unique_ptr<ChordNotationPanel> notation;
};

// Width of the viewers that stand beside a tab's main page.
inline constexpr int kSideColumnWidth = 330;

}  // namespace kelwise
