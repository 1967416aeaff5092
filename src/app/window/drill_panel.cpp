/*
 * Builds the drill panel's widgets and carries state between them and a DrillRunner.
 * BeatStripWidget draws the strip into an image of its own size through the BeatCanvas calls and
 * copies that image to the screen in paintEvent. Every resize makes a new, empty image, which
 * OnPaintAll (set in Attach) repaints from the runner. Attach connects each control to the runner.
 * ShowPanelState sets the controls from the runner's state with showing_ raised, so the change
 * signals that these settings cause are not reported back to the runner.
 */
#include "app/window/drill_panel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "playback/tempo.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {
constexpr int kDrillColumnWidth = 150;
constexpr int kSliderHeight = 240;
const QColor kPanelColour(0xF0, 0xF0, 0xF0);
const QColor kCellBorder(0x80, 0x80, 0x80);
}  // namespace

// --- the beat strip

BeatStripWidget::BeatStripWidget(QWidget* parent) : QWidget(parent) {
    // The height is fixed and the width follows the layout, so only the width of the picture
    // varies.
    setFixedHeight(BeatStrip::kStripHeight);
}

void BeatStripWidget::Fill(bool white) {
    picture_.fill(white ? QColor(Qt::white) : kPanelColour);
}

void BeatStripWidget::WriteReady() {
    QPainter p(&picture_);
    QFont font("Arial");
    font.setPointSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::red);
    // Nothing is cleared first: the text lands on whatever the picture already holds, usually a
    // fresh Fill.
    p.drawText(QRect(0, 0, picture_.width(), picture_.height()), Qt::AlignCenter, "...READY...");
}

void BeatStripWidget::DrawCell(int x, int y, int state) {
    QPainter p(&picture_);
    const QRect cell(x, y, BeatStrip::kCellWidth, BeatStrip::kCellHeight);
    // State 0 erases the cell to the panel colour with no border. State 2 is red, and any other
    // state is white, both with a border.
    if (state == 0) {
        p.fillRect(cell, kPanelColour);
        return;
    }
    p.fillRect(cell, state == 2 ? QColor(Qt::red) : QColor(Qt::white));
    p.setPen(kCellBorder);
    // The border is pulled in by one pixel on the right and bottom so it stays inside the cell. A
    // cell 10 wide at x = 0 gets its border on columns 0 to 9.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
}

void BeatStripWidget::DrawTimingMark(int centreX, int top, int offset, int mark) {
    QPainter p(&picture_);
    const QRect band(0, top, picture_.width(), picture_.height() - top);
    // The whole band below `top` is wiped on every call, so the previous mark disappears. With
    // kNoMark, wiping is all that happens.
    p.fillRect(band, Qt::white);
    if (mark == BeatStrip::kNoMark) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The beat itself: a thin grey tick; the strum: a small triangle beside it.
    p.fillRect(QRect(centreX, top + 1, 1, band.height() - 1), kCellBorder);
    // The triangle is 9 pixels wide at the bottom row, with its apex at top + 1. With centreX 100
    // and offset -6, the apex sits at x 94 and the base runs from 89.5 to 98.5, beside the tick at
    // 100.
    const int x = centreX + offset;
    const int bottom = picture_.height() - 1;
    const QPointF triangle[] = {
        {x - 4.5, double(bottom)}, {x + 4.5, double(bottom)}, {double(x), double(top + 1)}};
    p.setPen(Qt::NoPen);
    // Green for kOnTimeMark, orange for any other mark.
    p.setBrush(mark == BeatStrip::kOnTimeMark ? QColor(0x20, 0xA0, 0x20)
                                              : QColor(0xE0, 0x60, 0x00));
    p.drawPolygon(triangle, 3);
}

void BeatStripWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void BeatStripWidget::resizeEvent(QResizeEvent*) {
    // The old picture is dropped, not scaled. Until the first resize the picture is null, which
    // PaintBeats and RepaintStrip test for.
    picture_ = QImage(size(), QImage::Format_RGB32);
    if (OnPaintAll) {
        OnPaintAll(*this);
    } else {
        // Before Attach there is no runner to paint the strip, so it shows the plain panel colour.
        Fill(false);
    }
}

// --- the panel

DrillPanel::DrillPanel(Scheduler& scheduler, QWidget* parent) : QWidget(parent) {
    // Shown over every part of the panel that has no tip of its own.
    setToolTip(kDrillKeysHint);
    // The panel's background is white, while the strip and the cells use the grey panel colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pbMM = new BeatStripWidget(this);
    layout->addWidget(pbMM);
    // Below the strip: the fixed-width left column, then the labels and the viewer, which take the
    // rest of the width.
    auto* row = new QHBoxLayout;
    pnlDrillLeft = new QWidget(this);
    pnlDrillLeft->setFixedWidth(kDrillColumnWidth);
    auto* left = new QVBoxLayout(pnlDrillLeft);
    left->setContentsMargins(6, 6, 6, 6);
    left->setSpacing(4);

    btnStopDrill = new QPushButton("Stop", pnlDrillLeft);
    left->addWidget(btnStopDrill);
    pnlMMHolder = new QFrame(pnlDrillLeft);
    pnlMMHolder->setAutoFillBackground(true);
    auto* holder = new QHBoxLayout(pnlMMHolder);
    holder->setContentsMargins(4, 4, 4, 4);
    // The slider's top end is the highest tempo, its bottom end the lowest.
    MM = new TSlider(scheduler, pnlMMHolder);
    MM->SetPosTop(kTempoHigh);
    MM->SetPosBottom(kTempoLow);
    MM->SetDX(3);
    MM->SetDY(3);
    MM->SetKnobHeight(24);
    MM->setFixedSize(90, kSliderHeight);
    // This is the position before any runner is attached. Attach sets it again once OnWriteKnob
    // can write the caption.
    MM->SetPosition(91);
    holder->addWidget(MM, 0, Qt::AlignHCenter);
    left->addWidget(pnlMMHolder);

    cbDrillTime = new QComboBox(pnlDrillLeft);
    cbDrillTime->addItems({"4/4", "3/4", "2/4", "6/8"});
    left->addWidget(cbDrillTime);
    cbVarTime = new QCheckBox("Variable MM", pnlDrillLeft);
    cbRotateTempo = new QCheckBox("Rotate tempo", pnlDrillLeft);
    cbDoubleTime = new QCheckBox("Double time", pnlDrillLeft);
    cbTuneLoop = new QCheckBox("Loop", pnlDrillLeft);
    cbSpread = new QCheckBox("All voicings", pnlDrillLeft);
    cbDoubleQ = new QCheckBox("Double question", pnlDrillLeft);
    cbDoubleA = new QCheckBox("Double answer", pnlDrillLeft);
    cbListen = new QCheckBox("Listen", pnlDrillLeft);
    cbListen->setToolTip("Hear the guitar: each chord checked as you play it, with a score");
    cbFollowTempo = new QCheckBox("Follow my tempo", pnlDrillLeft);
    cbFollowTempo->setToolTip(
        "While listening: faster after a round with 90 % right, slower after one under 60 %");
    // The boxes are stacked in this order under the metre choice.
    for (QCheckBox* box : {cbVarTime, cbRotateTempo, cbDoubleTime, cbTuneLoop, cbSpread, cbDoubleQ,
                           cbDoubleA, cbListen, cbFollowTempo}) {
        left->addWidget(box);
    }
    auto* show = new QGroupBox("Show", pnlDrillLeft);
    rgFbdDisplay = show;
    auto* showLayout = new QVBoxLayout(show);
    // The index of each button is the Show value: 0 Fingers, 1 Notes, 2 Degrees.
    const char* choices[] = {"Fingers", "Notes", "Degrees"};
    for (int i = 0; i < 3; ++i) {
        rbShow[i] = new QRadioButton(choices[i], show);
        showLayout->addWidget(rbShow[i]);
    }
    left->addWidget(show);
    btnExport = new QPushButton("Export...", pnlDrillLeft);
    left->addWidget(btnExport);
    // The stretch keeps the controls packed at the top of the column.
    left->addStretch();
    row->addWidget(pnlDrillLeft);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    lbStatus = new QLabel(this);
    QFont statusFont = lbStatus->font();
    statusFont.setPointSize(statusFont.pointSize() + 3);
    statusFont.setBold(true);
    lbStatus->setFont(statusFont);
    lbStatus->setAlignment(Qt::AlignCenter);
    lbStatus->setContentsMargins(6, 6, 6, 6);
    lbStatus->setWordWrap(true);
    // The three labels start hidden. ShowPanelState shows each one only while its text is not
    // empty.
    lbStatus->hide();
    right->addWidget(lbStatus);
    lbSound = new QLabel(this);
    lbSound->setWordWrap(true);
    lbSound->setContentsMargins(6, 4, 6, 4);
    lbSound->setStyleSheet("color: #b00000; font-weight: bold;");
    // The text can be selected, so the user can copy the sound problem.
    lbSound->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbSound->hide();
    right->addWidget(lbSound);
    lbHeard = new QLabel(this);
    lbHeard->setAlignment(Qt::AlignCenter);
    lbHeard->setContentsMargins(6, 2, 6, 2);
    QFont heardFont = lbHeard->font();
    heardFont.setPointSize(heardFont.pointSize() + 1);
    heardFont.setBold(true);
    lbHeard->setFont(heardFont);
    lbHeard->hide();
    right->addWidget(lbHeard);
    HRunDrill = new HtmlView(this);
    // Stretch factor 1 gives the viewer all of the height that the labels leave.
    right->addWidget(HRunDrill, 1);
    row->addLayout(right, 1);
    layout->addLayout(row, 1);
}

void DrillPanel::Attach(DrillRunner& runner) {
    runner_ = &runner;
    // The lambdas keep this raw pointer, so the runner has to stay alive as long as these controls
    // can send signals.
    DrillRunner* r = &runner;
    pbMM->OnPaintAll = [r](BeatCanvas& canvas) {
        r->Strip().Paint(canvas, r->StripClockStopped());
    };
    MM->OnWriteKnob = [](TSlider&, int position, std::string& caption) {
        caption = DrillRunner::MMWriteKnob(position);
    };
    // Setting the same position again makes the slider write its caption with the runner's
    // wording.
    MM->SetPosition(MM->Position());
    MM->OnSlideChange = [this, r](TSlider&, int position, TSlideMode) {
        if (!showing_) {
            r->MMSlideChange(position);
        }
    };
    // Stop is not guarded by showing_: ShowPanelState never clicks it.
    connect(btnStopDrill, &QPushButton::clicked, this, [r] { r->btnStopDrillClick(); });
    connect(cbDrillTime, &QComboBox::currentIndexChanged, this, [this, r](int index) {
        if (!showing_) {
            r->cbDrillTimeChange(index);
        }
    });
    // Either box sends both states together, so the runner always gets the pair.
    const auto varTime = [this, r] {
        if (!showing_) {
            r->cbVarTimeClick(cbVarTime->isChecked(), cbRotateTempo->isChecked());
        }
    };
    connect(cbVarTime, &QCheckBox::toggled, this, varTime);
    connect(cbRotateTempo, &QCheckBox::toggled, this, varTime);
    const auto doubleTime = [this, r] {
        if (!showing_) {
            r->cbDoubleTimeClick(cbDoubleTime->isChecked(), cbSpread->isChecked());
        }
    };
    connect(cbDoubleTime, &QCheckBox::toggled, this, doubleTime);
    connect(cbSpread, &QCheckBox::toggled, this, doubleTime);
    connect(cbDoubleQ, &QCheckBox::toggled, this, [this, r](bool on) {
        if (!showing_) {
            r->cbDoubleQClick(on);
        }
    });
    connect(cbDoubleA, &QCheckBox::toggled, this, [this, r](bool on) {
        if (!showing_) {
            r->cbDoubleAClick(on);
        }
    });
    connect(cbTuneLoop, &QCheckBox::toggled, this, [this, r](bool on) {
        if (!showing_) {
            r->cbTuneLoopClick(on);
        }
    });
    connect(cbListen, &QCheckBox::toggled, this, [this, r](bool on) {
        if (!showing_) {
            r->cbListenClick(on);
        }
    });
    connect(cbFollowTempo, &QCheckBox::toggled, this, [this, r](bool on) {
        if (!showing_) {
            r->cbFollowTempoClick(on);
        }
    });
    for (int i = 0; i < 3; ++i) {
        // toggled also fires for the button being turned off. Only the button just turned on
        // reports.
        connect(rbShow[i], &QRadioButton::toggled, this, [this, r, i](bool on) {
            if (on && !showing_) {
                r->rgFbdDisplayClick(i);
            }
        });
    }
    // Export goes to OnExport, not to the runner. While OnExport is empty, the click does nothing.
    connect(btnExport, &QPushButton::clicked, this, [this] {
        if (OnExport) {
            OnExport();
        }
    });
    runner.SetPanelView(this);
}

void DrillPanel::ShowPanelState(const DrillPanelState& state) {
    // Everything set from here to the end would otherwise fire the handlers from Attach and report
    // the runner's own state back to it.
    showing_ = true;
    cbDrillTime->setCurrentIndex(state.DrillTime);
    cbVarTime->setChecked(state.VarTime);
    cbRotateTempo->setChecked(state.RotateTempo);
    // When double time is fixed, the box shows unchecked and disabled, whatever DoubleTime says.
    cbDoubleTime->setChecked(state.DoubleTime && !state.DoubleTimeFixed);
    cbDoubleTime->setEnabled(!state.DoubleTimeFixed);
    cbTuneLoop->setChecked(state.TuneLoop);
    cbSpread->setChecked(state.Spread);
    cbDoubleQ->setChecked(state.DoubleQ);
    cbDoubleA->setChecked(state.DoubleA);
    cbListen->setChecked(state.Listen);
    cbFollowTempo->setChecked(state.FollowTempo);
    cbFollowTempo->setEnabled(state.Listen);  // it follows what was heard
    // A value out of range falls back to the nearest end: 5 shows Degrees and -1 shows Fingers.
    rbShow[std::clamp(state.Show, 0, 2)]->setChecked(true);
    // The knob is not moved under a user who is dragging it, and not reset when it is already in
    // place.
    if (MM->Position() != state.MM && !MM->Dragging()) {
        MM->SetPosition(state.MM);
    }

    const bool running = state.Running;
    // The metre and tempo options belong to a running drill, not to its rating page.
    cbDrillTime->setVisible(running);
    cbVarTime->setVisible(running);
    cbRotateTempo->setVisible(running);
    pnlMMHolder->setVisible(running);
    pbMM->setVisible(running);
    btnStopDrill->setVisible(running);
    rgFbdDisplay->setVisible(running);
    cbDoubleTime->setVisible(running);
    // Loop, and the question and answer options, follow flags of their own, so they can stay
    // visible on the rating page.
    cbTuneLoop->setVisible(state.LoopShown);
    cbSpread->setVisible(running);
    cbDoubleQ->setVisible(state.QAShown);
    cbDoubleA->setVisible(state.QAShown);
    cbListen->setVisible(running && state.ListenShown);
    cbFollowTempo->setVisible(running && state.ListenShown);
    btnStopDrill->setEnabled(state.StopEnabled);
    lbStatus->setText(QString::fromStdString(state.Status));
    lbStatus->setVisible(!state.Status.empty());
    lbSound->setText(QString::fromStdString(state.SoundProblem));
    lbSound->setVisible(!state.SoundProblem.empty());
    lbHeard->setText(QString::fromStdString(state.Heard));
    lbHeard->setStyleSheet(state.HeardRight ? "color: #108010;" : "color: #c00000;");
    // A heard chord is shown only during a run, even if the state still carries the text.
    lbHeard->setVisible(running && !state.Heard.empty());
    QPalette palette = pnlMMHolder->palette();
    palette.setColor(QPalette::Window, state.HolderRed ? QColor(Qt::red) : QColor(Qt::white));
    pnlMMHolder->setPalette(palette);
    showing_ = false;
}

void DrillPanel::PaintBeats() {
    // This does nothing before Attach or before the first resize has given the picture a size.
    if (runner_ == nullptr || pbMM->Picture().isNull()) {
        return;
    }
    // Only the beats are redrawn here. RepaintStrip below redraws the whole strip. update() then
    // schedules the copy to the screen.
    runner_->Strip().PaintBeats(*pbMM, runner_->StripClockStopped());
    pbMM->update();
}

void DrillPanel::RepaintStrip() {
    if (runner_ == nullptr || pbMM->Picture().isNull()) {
        return;
    }
    runner_->Strip().Paint(*pbMM, runner_->StripClockStopped());
    pbMM->update();
}

void DrillPanel::FocusRunDrill() {
    HRunDrill->setFocus();
}

}  // namespace kelwise
