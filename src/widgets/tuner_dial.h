#pragma once
// TTunerDial: the tuner's half-round scale from -50 to +50 cents with a needle. A band around 0
// marks "in tune"; the needle, when there is one, is drawn in the given colour with the cents
// written below it ("+12", "-3", "0"). Without a needle the dial shows its caption instead
// (what to do to get a reading).

#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelwise {

// The needle's angle in degrees from straight up (negative: to the left) for `cents`, within
// the scale's ±60 degrees.
double TunerNeedleAngle(double cents);

class TTunerDial : public QWidget {
  public:
    static constexpr double kRangeCents = 50.0;
    static constexpr double kInTuneCents = 3.0;

    explicit TTunerDial(QWidget* parent = nullptr);

    // No value: no needle.
    void SetNeedle(std::optional<double> cents, QColor colour);
    void SetCaption(const QString& caption);
    std::optional<double> Needle() const { return cents_; }

    QSize sizeHint() const override { return {280, 150}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<double> cents_;
    QColor colour_;
    QString caption_;
};

}  // namespace kelwise
