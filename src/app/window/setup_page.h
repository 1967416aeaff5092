#pragma once
// tsSetup, the Setup tab page: the settings, tuning and profile controls go into `pnlSetup`.

#include <QPushButton>
#include <QWidget>

namespace kelwise {

class SetupPage final : public QWidget {
  public:
    explicit SetupPage(QWidget* parent = nullptr);
    QWidget* pnlSetup;
    QPushButton* btnMixer;
};

}  // namespace kelwise
