/*
 * Lays out the four tab pages from HtmlView viewers, buttons and notation panels, using two shared
 * helpers. Column gives a margin-free vertical layout with 4-pixel spacing. Splitter puts a main
 * widget and a side widget side by side; by default only the left one grows and neither can be
 * collapsed. Course and 100 Chords reverse those stretch factors, so their right viewer grows
 * while their left bar keeps its start width. Archive and Finder keep the default: a growing list
 * beside a side column of kSideColumnWidth. Widgets are public members for the core to fill; the
 * notation panels are owned through unique_ptr and the rest through Qt parenting.
 */
#include "app/window/tab_pages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kelwise {

namespace {

// Start width of the course navigation bar, in pixels.
constexpr int kNavBarWidth = 250;
// Ten rows and five columns of 35-pixel cells with their borders, and a scroll bar's room.
constexpr int kMapWidth = 226;
// The drill links viewer has a fixed height and no vertical scroll bar, so its links must fit
// within these 72 pixels.
constexpr int kDrillLinksHeight = 72;

QSplitter* Splitter(QWidget* parent, QWidget* left, QWidget* right, int rightWidth) {
    auto* splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the left widget takes extra room when the splitter widens; the side widget keeps its
    // width.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // Neither pane can be dragged shut.
    splitter->setChildrenCollapsible(false);
    // The sizes act as weights when the splitter's real width differs from their sum, so the 1000
    // gives the left widget the larger share.
    splitter->setSizes({1000, rightWidth});
    return splitter;
}

QVBoxLayout* Column(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

}  // namespace

CoursePage::CoursePage(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = Column(this);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 0);
    btnBack = new QPushButton("Back", this);
    btnFwd = new QPushButton("Forward", this);
    btnPrev = new QPushButton("Previous", this);
    btnNext = new QPushButton("Next", this);
    for (QPushButton* b : {btnBack, btnFwd, btnPrev, btnNext}) {
        // NoFocus keeps keyboard focus in the viewers when a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    HCourseNavBar = new HtmlView;
    HCourseMain = new HtmlView;
    HCourseNavBar->setMinimumWidth(160);
    // Built with a right width of 0 and then corrected below, so that the navigation bar, not the
    // page, is the side that keeps its width.
    QSplitter* splitter = Splitter(this, HCourseNavBar, HCourseMain, 0);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The bar starts at kNavBarWidth; the page takes the remaining weight of 1000.
    splitter->setSizes({kNavBarWidth, 1000});
    layout->addWidget(splitter, 1);
}

HundredPage::HundredPage(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = Column(this);
    HMap = new HtmlView;
    H100 = new HtmlView;
    HMap->setMinimumWidth(120);
    splitter_ = Splitter(this, HMap, H100, 0);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // The map keeps kMapWidth as its start width and the groups page takes the rest.
    splitter_->setSizes({kMapWidth, 1000});
    layout->addWidget(splitter_, 1);
}

void HundredPage::SetGroupsWidth(int width) {
    // The map keeps its width, while H100's share follows `width`. The splitter scales both sizes
    // to the room it actually has.
    splitter_->setSizes({kMapWidth, width});
}

ArchivePage::ArchivePage(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = Column(this);
    HArchive = new HtmlView;

    auto* side = new QWidget;
    QVBoxLayout* column = Column(side);
    column->setContentsMargins(4, 4, 4, 0);
    lblName = new QLabel(side);
    QFont nameFont = lblName->font();
    nameFont.setPointSize(nameFont.pointSize() + 6);
    nameFont.setBold(true);
    lblName->setFont(nameFont);
    lblName->setCursor(Qt::PointingHandCursor);
    // The page filters the label's events itself, so a press on the name reaches eventFilter
    // below.
    lblName->installEventFilter(this);
    column->addWidget(lblName);
    pbChordX = new BigDiagramView(side);
    notation = std::make_unique<ChordNotationPanel>(side);
    auto* chordRow = new QHBoxLayout;
    chordRow->setSpacing(4);
    chordRow->addWidget(pbChordX, 0, Qt::AlignTop);
    // The staff takes the row's spare width and the diagram keeps its own size, both aligned to
    // the top.
    chordRow->addWidget(notation->staff, 1, Qt::AlignTop);
    column->addLayout(chordRow);
    column->addWidget(notation->keyboard);

    auto* buttons = new QHBoxLayout;
    btnChordNew = new QPushButton("New", side);
    btnChordCopy = new QPushButton("Copy", side);
    btnChordOK = new QPushButton("OK", side);
    btnChordCancel = new QPushButton("Quit", side);
    for (QPushButton* b : {btnChordNew, btnChordCopy, btnChordOK, btnChordCancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    column->addLayout(buttons);

    HChordDrills = new HtmlView(side);
    HChordDrills->setFixedHeight(kDrillLinksHeight);
    HChordDrills->setFrameShape(QFrame::NoFrame);
    HChordDrills->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(HChordDrills);
    HArchiveHelp = new HtmlView(side);
    // The help takes all the height left over in the side column.
    column->addWidget(HArchiveHelp, 1);

    // The archive list grows and the side column starts at kSideColumnWidth.
    layout->addWidget(Splitter(this, HArchive, side, kSideColumnWidth), 1);
}

ArchivePage::~ArchivePage() = default;

bool ArchivePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblName && event->type() == QEvent::MouseButtonPress && OnNameClick) {
        OnNameClick();
        // A handled press is consumed. With no OnNameClick set, the press passes on to the base
        // class.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

FinderPage::FinderPage(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = Column(this);
    HFind = new HtmlView;
    auto* side = new QWidget;
    QVBoxLayout* column = Column(side);
    HFinderHelp = new HtmlView(side);
    column->addWidget(HFinderHelp, 1);
    notation = std::make_unique<ChordNotationPanel>(side);
    auto* notes = new QVBoxLayout;
    notes->setContentsMargins(4, 0, 4, 4);
    notes->setSpacing(4);
    notes->addWidget(notation->staff);
    notes->addWidget(notation->keyboard);
    column->addLayout(notes);
    // The finder's staff and keyboard start hidden, so the help viewer above them fills the
    // column.
    notation->SetVisible(false);
    layout->addWidget(Splitter(this, HFind, side, kSideColumnWidth), 1);
}

FinderPage::~FinderPage() = default;

}  // namespace kelwise
