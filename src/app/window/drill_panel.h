#pragma once
// pnlDrill: shown instead of the tab pages while a drill or its rating page is on screen: the
// beat strip `pbMM`, the left column `pnlDrillLeft` (Stop, the tempo slider and the options) and
// the viewer `HRunDrill`.

#include <QFrame>
#include <QWidget>

#include "widgets/html_view.h"

namespace kelwise {

class DrillPanel final : public QWidget {
  public:
    explicit DrillPanel(QWidget* parent = nullptr);
    QFrame* pbMM;
    QWidget* pnlDrillLeft;
    HtmlView* HRunDrill;
};

}  // namespace kelwise
