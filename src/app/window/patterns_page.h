#pragma once
// tsPatterns, the Patterns tab page: the groove grid, its tempo slider, metre choice and test
// buttons go into `pnlEG`; the help beside it.

#include <QWidget>

#include "widgets/html_view.h"

namespace kelwise {

class PatternsPage final : public QWidget {
  public:
    explicit PatternsPage(QWidget* parent = nullptr);
    QWidget* pnlEG;
    HtmlView* HPatternHelp;
};

}  // namespace kelwise
