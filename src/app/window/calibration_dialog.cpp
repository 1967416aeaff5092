/*
 * A non-modal dialog for the input calibration. Each progress update goes through ShowProgress,
 * which fills in the message, the click bar and the count, and shows the dialog if it is hidden.
 * One button cancels a calibration that is running, and otherwise hides the dialog.
 */
#include "app/window/calibration_dialog.h"

#include <QVBoxLayout>

#include "listening/latency_calibration.h"

namespace kelwise {

CalibrationDialog::CalibrationDialog(InputCalibration& calibration, QWidget* parent)
    : QDialog(parent), calibration_(calibration) {
    setWindowTitle("Calibrate the input");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lbMessage = new QLabel(this);
    lbMessage->setWordWrap(true);
    lbMessage->setMinimumWidth(360);
    QFont font = lbMessage->font();
    font.setPointSize(font.pointSize() + 2);
    font.setBold(true);
    lbMessage->setFont(font);
    layout->addWidget(lbMessage);
    pbClicks = new QProgressBar(this);
    // The bar reads "3 of N clicks", where N is kCalibrationClicks.
    pbClicks->setRange(0, kCalibrationClicks);
    pbClicks->setFormat("%v of %m clicks");
    layout->addWidget(pbClicks);
    lbCount = new QLabel(this);
    layout->addWidget(lbCount);
    btnClose = new QPushButton("Cancel", this);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    // The check happens at click time. Cancelling leaves the dialog open, while hiding keeps it,
    // so a later ShowProgress brings it back.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (calibration_.Running()) {
            calibration_.Cancel();
        } else {
            hide();
        }
    });
}

void CalibrationDialog::ShowProgress(const CalibrationProgress& progress) {
    lbMessage->setText(QString::fromStdString(progress.message));
    pbClicks->setValue(progress.clicks);
    // During the run it shows the strums heard; afterwards it shows the measured offset in
    // milliseconds.
    lbCount->setText(progress.running ? QString("Strums heard: %1").arg(progress.strums)
                                      : QString("Offset: %1 ms").arg(progress.offsetMs));
    btnClose->setText(progress.running ? "Cancel" : "Close");
    if (!isVisible()) {
        show();
    }
}

}  // namespace kelwise
