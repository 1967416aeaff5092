#pragma once
// The short dialog of the input calibration: what to do, the clicks played and the strums
// heard, then the outcome. It does not block: the clicks are timer continuations, and the
// drill that waited for the calibration starts while the outcome is still shown. "Cancel"
// ends a calibration under way; afterwards the button closes the dialog.

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/core/input_calibration.h"

namespace kelwise {

class CalibrationDialog final : public QDialog {
  public:
    CalibrationDialog(InputCalibration& calibration, QWidget* parent = nullptr);
    void ShowProgress(const CalibrationProgress& progress);

    QLabel* lbMessage;
    QLabel* lbCount;
    QProgressBar* pbClicks;
    QPushButton* btnClose;

  private:
    InputCalibration& calibration_;
};

}  // namespace kelwise
