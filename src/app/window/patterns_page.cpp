/*
 * Builds the Patterns tab with, on the left, a scrollable groove grid, a tempo slider, a metre
 * group and the Test, Stop and Restore buttons, and on the right a help viewer of the side
 * column's width. The constructor only builds and labels the widgets. Attach must follow to
 * connect them to the PatternTest, the pattern manager and the groove grid model, and to fill the
 * controls from the current patterns. The showing_ flag is set while ShowControls moves the slider
 * and metre buttons, so those programmatic changes are not sent back as user input.
 */
#include "app/window/patterns_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/app_context.h"
#include "app/core/drill_runner.h"
#include "app/core/pattern_controls.h"
#include "app/core/pattern_test.h"
#include "app/window/tab_pages.h"
#include "playback/tempo.h"

namespace kelwise {

namespace {
// Each row named by what it plays; the Setup tab's instrument is the sound of the chords the
// user clicks, not of these.
constexpr const char* kRowNames[] = {"Strum", "Held",  "Bass",  "Drum1", "Drum2",
                                     "Drum3", "Drum4", "Drum5", "Drum6"};
// Both tables have nine entries and are indexed by grid row, so the constructor relies on
// InitTracks creating no more rows than that.
constexpr const char* kRowTips[] = {"The strummed chord of drills and of Test",
                                    "A held chord under the strum",
                                    "The walking bass",
                                    "Drum",
                                    "Drum",
                                    "Drum",
                                    "Drum",
                                    "Drum",
                                    "Drum"};
}  // namespace

PatternsPage::PatternsPage(AppContext& context, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlEG = new QWidget(this);
    auto* editor = new QVBoxLayout(pnlEG);
    editor->setContentsMargins(8, 8, 8, 8);

    GrooveGrid = new TDAXMidiEventGrid(context.grooveGrid.Editor(), pnlEG);
    // InitTracks creates the rows before the loop below sets their labels.
    GrooveGrid->InitTracks();
    for (int row = 0; row < GrooveGrid->ChannelCount(); ++row) {
        GrooveGrid->RowLabel(row)->setText(kRowNames[row]);
        GrooveGrid->RowLabel(row)->setToolTip(kRowTips[row]);
        QFont font = GrooveGrid->RowLabel(row)->font();
        font.setPointSize(7);
        GrooveGrid->RowLabel(row)->setFont(font);
    }
    auto* scroll = new QScrollArea(pnlEG);
    scroll->setWidget(GrooveGrid);
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area is never lower than the grid's own height plus 20 pixels.
    scroll->setMinimumHeight(GrooveGrid->height() + 20);
    editor->addWidget(scroll);

    auto* controls = new QHBoxLayout;
    slPtnMM = new TSlider(context.platform.scheduler, pnlEG);
    slPtnMM->SetPosTop(kTempoHigh);
    slPtnMM->SetPosBottom(kTempoLow);
    slPtnMM->SetDX(2);
    slPtnMM->SetDY(2);
    slPtnMM->SetKnobHeight(22);
    slPtnMM->setFixedSize(90, 200);
    // The knob caption is the drill runner's text for the position.
    slPtnMM->OnWriteKnob = [](TSlider&, int position, std::string& caption) {
        caption = DrillRunner::MMWriteKnob(position);
    };
    // This is set before Attach, when no OnSlideChange exists yet, so nothing reaches the pattern
    // test; Attach then shows the stored tempo.
    slPtnMM->SetPosition(100);
    controls->addWidget(slPtnMM);

    auto* metres = new QGroupBox(" Tempo ", pnlEG);
    rgPatterns = metres;
    auto* metreLayout = new QVBoxLayout(metres);
    const char* names[] = {"4/4", "3/4", "2/4", "6/8"};
    for (int i = 0; i < 4; ++i) {
        rbMetre[i] = new QRadioButton(names[i], metres);
        metreLayout->addWidget(rbMetre[i]);
    }
    controls->addWidget(metres, 0, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    btnTest = new QPushButton("&Test", pnlEG);
    btnStop = new QPushButton("&Stop", pnlEG);
    btnRestore = new QPushButton("Restore defaults", pnlEG);
    for (QPushButton* b : {btnTest, btnStop, btnRestore}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    controls->addLayout(buttons);
    controls->addStretch();
    editor->addLayout(controls);
    editor->addStretch();
    layout->addWidget(pnlEG, 1);
    HPatternHelp = new HtmlView(this);
    HPatternHelp->setFixedWidth(kSideColumnWidth);
    layout->addWidget(HPatternHelp);
}

void PatternsPage::Attach(PatternTest& test, AppContext& context) {
    PatternTest* r = &test;
    TPatternManager* patterns = &context.patterns;
    // Each grid edit goes to the pattern manager, and a repaint request from the grid model
    // reloads the grid's widgets.
    GrooveGrid->OnChange = [patterns] { patterns->GridChange(); };
    context.grooveGrid.OnRepaint = [this] { GrooveGrid->ShowGroove(); };
    slPtnMM->OnSlideChange = [this, r](TSlider&, int position, TSlideMode) {
        if (!showing_) {
            r->slPtnMMSlideChange(position);
        }
    };
    for (int i = 0; i < 4; ++i) {
        // toggled also fires for the button turned off; only the one turned on reports its index,
        // 0 to 3 in the order 4/4, 3/4, 2/4, 6/8.
        connect(rbMetre[i], &QRadioButton::toggled, this, [this, r, i](bool on) {
            if (on && !showing_) {
                r->rgPatternsClick(i);
            }
        });
    }
    connect(btnTest, &QPushButton::clicked, this, [r] { r->DoStart(); });
    connect(btnStop, &QPushButton::clicked, this, [r] { r->DoStop(); });
    connect(btnRestore, &QPushButton::clicked, this, [r] { r->DoRestoreDefaultPatterns(); });
    // Later pattern changes refresh the controls; the first fill happens right away below.
    test.OnPatternsChanged = [this](const PatternControls& c) { ShowControls(c.metre, c.tempo); };
    ShowControls(test.Patterns().metre, test.Patterns().tempo);
    GrooveGrid->ShowGroove();
}

void PatternsPage::ShowControls(int metre, int tempo) {
    showing_ = true;
    // A metre outside 0..3 leaves the buttons as they were.
    if (metre >= 0 && metre < 4) {
        rbMetre[metre]->setChecked(true);
    }
    // The slider is not moved while the user drags it, so an echo from the model does not pull the
    // knob from under the pointer.
    if (slPtnMM->Position() != tempo && !slPtnMM->Dragging()) {
        slPtnMM->SetPosition(tempo);
    }
    showing_ = false;
}

}  // namespace kelwise
