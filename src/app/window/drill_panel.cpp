#include "app/window/drill_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelwise {

namespace {
constexpr int kBeatStripHeight = 12;
constexpr int kDrillColumnWidth = 150;
}  // namespace

DrillPanel::DrillPanel(QWidget* parent) : QWidget(parent) {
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
    auto* row = new QHBoxLayout;
    pnlDrillLeft = new QWidget(this);
    pnlDrillLeft->setFixedWidth(kDrillColumnWidth);
    row->addWidget(pnlDrillLeft);
    HRunDrill = new HtmlView(this);
    row->addWidget(HRunDrill, 1);
    layout->addLayout(row, 1);
}

}  // namespace kelwise
