#include "app/window/patterns_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/window/tab_pages.h"

namespace kelwise {

PatternsPage::PatternsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlEG = new QWidget(this);
    auto* grid = new QVBoxLayout(pnlEG);
    auto* note = new QLabel("The grooves the drills play are edited here.", pnlEG);
    note->setWordWrap(true);
    note->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(note);
    grid->addStretch();
    layout->addWidget(pnlEG, 1);
    HPatternHelp = new HtmlView(this);
    HPatternHelp->setFixedWidth(kSideColumnWidth);
    layout->addWidget(HPatternHelp);
}

}  // namespace kelwise
