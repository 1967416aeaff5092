#pragma once
// The Progressions tab page: the progression (a built-in one or typed chords), the key, the
// chord form, the beats per chord, the tempo to start and end at with the rise per time round,
// the voicing set, "Play" and "Save as group" above HProgressions, the plan of shapes.

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "app/core/progressions_tab.h"
#include "widgets/html_view.h"

namespace kelwise {

class ProgressionsPage final : public QWidget {
  public:
    explicit ProgressionsPage(QWidget* parent = nullptr);
    // Joins the tab's logic: the controls report their changes, and show what it sets.
    void Attach(ProgressionsTab& tab);
    void ShowControls(const ProgressionControls& controls);

    QComboBox* cbProgression;  // editable: a built-in title or typed chords
    QComboBox* cbKey;          // editable: any key the program reads
    QComboBox* cbForm;
    QSpinBox* seBeats;
    QSpinBox* seMM;
    QSpinBox* seMMEnd;
    QSpinBox* seMMStep;
    QComboBox* cbVoicings;
    QPushButton* btnPlay;
    QPushButton* btnSaveGroup;
    HtmlView* HProgressions;

  private:
    ProgressionControls Read() const;
    void Changed();

    ProgressionsTab* tab_ = nullptr;
    bool showing_ = false;
};

}  // namespace kelwise
