#include "app/window/setup_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelwise {

SetupPage::SetupPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    pnlSetup = new QWidget(this);
    auto* setup = new QVBoxLayout(pnlSetup);
    setup->setContentsMargins(0, 0, 0, 0);
    auto* note =
        new QLabel("Sound, instrument, tuning, display and user profiles are set here.", pnlSetup);
    note->setWordWrap(true);
    note->setContentsMargins(12, 12, 12, 12);
    setup->addWidget(note);
    layout->addWidget(pnlSetup);
    btnMixer = new QPushButton("Mixer", this);
    btnMixer->setToolTip("The desktop's volume control");
    layout->addWidget(btnMixer, 0, Qt::AlignLeft);
    layout->addStretch();
}

}  // namespace kelwise
