/*
 * Lays out three Qt widgets: the Patterns page, the Setup page and the drill panel. Each
 * constructor creates its children with the page as parent and keeps pointers to the containers in
 * public fields. The Patterns page puts a stretching panel beside a help viewer of fixed width
 * `kSideColumnWidth`. The Setup page stacks a panel over a left-aligned Mixer button. The drill
 * panel paints white and puts a strip of fixed height over a row made of a fixed-width left column
 * and a stretching viewer.
 */
#include "app/window/later_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/window/tab_pages.h"

namespace kelwise {

namespace {

constexpr int kBeatStripHeight = 12;
constexpr int kDrillColumnWidth = 150;

// Makes a word-wrapped, top-left aligned label with a 12-pixel margin on every side, owned by
// `parent`.
QLabel* Note(const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(12, 12, 12, 12);
    return label;
}

}  // namespace

PatternsPage::PatternsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlEG = new QWidget(this);
    auto* grid = new QVBoxLayout(pnlEG);
    grid->addWidget(Note("The grooves the drills play are edited here.", pnlEG));
    grid->addStretch();
    // Stretch factor 1 gives `pnlEG` all the width the help viewer does not take.
    layout->addWidget(pnlEG, 1);
    HPatternHelp = new HtmlView(this);
    HPatternHelp->setFixedWidth(kSideColumnWidth);
    layout->addWidget(HPatternHelp);
}

SetupPage::SetupPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    pnlSetup = new QWidget(this);
    auto* setup = new QVBoxLayout(pnlSetup);
    setup->setContentsMargins(0, 0, 0, 0);
    setup->addWidget(
        Note("Sound, instrument, tuning, display and user profiles are set here.", pnlSetup));
    layout->addWidget(pnlSetup);
    btnMixer = new QPushButton("Mixer", this);
    btnMixer->setToolTip("The desktop's volume control");
    layout->addWidget(btnMixer, 0, Qt::AlignLeft);
    layout->addStretch();
}

DrillPanel::DrillPanel(QWidget* parent) : QWidget(parent) {
    // Without auto-fill the palette's white Window colour would never be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pbMM = new QFrame(this);
    pbMM->setFixedHeight(kBeatStripHeight);
    layout->addWidget(pbMM);
    // The row is made without a parent; `addLayout` below takes ownership of it.
    auto* row = new QHBoxLayout;
    pnlDrillLeft = new QWidget(this);
    pnlDrillLeft->setFixedWidth(kDrillColumnWidth);
    row->addWidget(pnlDrillLeft);
    HRunDrill = new HtmlView(this);
    row->addWidget(HRunDrill, 1);
    layout->addLayout(row, 1);
}

}  // namespace kelwise
