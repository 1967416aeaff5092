#pragma once
// tsPatterns, the Patterns tab page: the groove grid `GrooveGrid` in `pnlEG` with the pattern
// tempo slider `slPtnMM`, the metre choice `rgPatterns`, "&Test", "&Stop" and "Restore
// defaults"; the pattern help beside them.

#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "app/window/midi_event_grid.h"
#include "widgets/html_view.h"
#include "widgets/slider.h"

namespace kelwise {

class AppContext;
class PatternTest;

class PatternsPage final : public QWidget {
  public:
    PatternsPage(AppContext& context, QWidget* parent = nullptr);
    // Joins the runner (the test, the tempo and the metre) and the pattern manager (the grid).
    void Attach(PatternTest& test, AppContext& context);
    // The metre and tempo as the runner holds them.
    void ShowControls(int metre, int tempo);

    QWidget* pnlEG;
    TDAXMidiEventGrid* GrooveGrid;
    TSlider* slPtnMM;
    QWidget* rgPatterns;
    QRadioButton* rbMetre[4];
    QPushButton* btnTest;
    QPushButton* btnStop;
    QPushButton* btnRestore;
    HtmlView* HPatternHelp;

  private:
    bool showing_ = false;
};

}  // namespace kelwise
