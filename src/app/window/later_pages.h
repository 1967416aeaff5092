#pragma once
// The Patterns and Setup tab pages and the drill panel, laid out with the places their controls
// go into: the groove grid, its tempo slider, metre choice and test buttons in the Patterns
// page's `pnlEG`; the settings, tuning and profile controls in the Setup page's `pnlSetup`; the
// beat strip `pbMM`, the left column `pnlDrillLeft` (Stop, the tempo slider and the options) and
// the viewer `HRunDrill` in the drill panel.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "widgets/html_view.h"

namespace kelwise {

// tsPatterns.
class PatternsPage final : public QWidget {
  public:
    explicit PatternsPage(QWidget* parent = nullptr);
    QWidget* pnlEG;
    HtmlView* HPatternHelp;
};

// tsSetup.
class SetupPage final : public QWidget {
  public:
    explicit SetupPage(QWidget* parent = nullptr);
    QWidget* pnlSetup;
    QPushButton* btnMixer;
};

// pnlDrill: shown instead of the tab pages while a drill or its rating page is on screen.
class DrillPanel final : public QWidget {
  public:
    explicit DrillPanel(QWidget* parent = nullptr);
    QFrame* pbMM;
    QWidget* pnlDrillLeft;
    HtmlView* HRunDrill;
};

}  // namespace kelwise
