#pragma once
// pnlDrill: shown instead of the tab pages while a drill or its rating page is on screen: the
// beat strip `pbMM`, the left column `pnlDrillLeft` (Stop, the tempo slider and the options) and
// the viewer `HRunDrill`. The drill runner decides; the panel shows its state and reports the
// user's changes to it.

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "app/core/drill_runner.h"
#include "widgets/html_view.h"
#include "widgets/slider.h"

namespace kelwise {

// The beat strip, drawn incrementally onto a picture that the widget shows.
class BeatStripWidget final : public QWidget, public BeatCanvas {
  public:
    explicit BeatStripWidget(QWidget* parent = nullptr);
    // The strip's model and whether the clock is stopped.
    std::function<void(BeatCanvas& canvas)> OnPaintAll;

    int Width() const override { return picture_.width(); }
    int Height() const override { return picture_.height(); }
    void Fill(bool white) override;
    void WriteReady() override;
    void DrawCell(int x, int y, int state) override;
    void DrawTimingMark(int centreX, int top, int offset, int mark) override;
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage picture_;
};

// The keys of a drill, as the panel's tooltip lists them.
inline constexpr const char* kDrillKeysHint =
    "Keys: Esc stops the drill. On the rating page: 1 Hard, 2 Medium, 3 Easy, 4 Mastered, "
    "R repeats the drill, X exits.";

class DrillPanel final : public QWidget, public DrillPanelView {
  public:
    DrillPanel(Scheduler& scheduler, QWidget* parent = nullptr);
    // Joins the runner: its state is shown, the controls report to it.
    void Attach(DrillRunner& runner);

    void ShowPanelState(const DrillPanelState& state) override;
    void PaintBeats() override;
    void RepaintStrip() override;
    void FocusRunDrill() override;

    // "Export..." asks for this.
    std::function<void()> OnExport;

    BeatStripWidget* pbMM;
    QWidget* pnlDrillLeft;
    QPushButton* btnStopDrill;
    QFrame* pnlMMHolder;
    TSlider* MM;
    QComboBox* cbDrillTime;
    QCheckBox* cbVarTime;
    QCheckBox* cbRotateTempo;
    QCheckBox* cbDoubleTime;
    QCheckBox* cbTuneLoop;
    QCheckBox* cbSpread;
    QCheckBox* cbDoubleQ;
    QCheckBox* cbDoubleA;
    QCheckBox* cbListen;
    QCheckBox* cbFollowTempo;
    QWidget* rgFbdDisplay;
    QRadioButton* rbShow[3];
    QPushButton* btnExport;
    // The status line above the questions (DrillPanelState::Status).
    QLabel* lbStatus;
    // Why nothing sounds (DrillPanelState::SoundProblem), under the status line.
    QLabel* lbSound;
    // What was heard of the last chord (DrillPanelState::Heard).
    QLabel* lbHeard;
    HtmlView* HRunDrill;

  private:
    DrillRunner* runner_ = nullptr;
    bool showing_ = false;  // controls being set from the runner's state
};

}  // namespace kelwise
