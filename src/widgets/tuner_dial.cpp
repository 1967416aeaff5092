/*
 * Draws a tuning meter: an arc scale ticked every 10 cents from -50 to +50 with a shaded in-tune
 * band, and a coloured needle above a signed cents readout. TunerNeedleAngle turns cents into
 * degrees from straight up, and it places the band, the ticks and the needle alike. SetNeedle and
 * SetCaption store their values and repaint only on change. With no cents value, the caption takes
 * the needle's place.
 */
#include "widgets/tuner_dial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

namespace kelwise {

namespace {

constexpr double kSweepDegrees = 60.0;

// A point at `radius` from `centre` in the direction `degrees` from straight up.
QPointF Polar(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // Screen y grows downward, so the cosine is subtracted: 0 degrees points up and positive
    // angles lean right.
    return {centre.x() + radius * std::sin(radians), centre.y() - radius * std::cos(radians)};
}

QString CentsText(double cents) {
    const long rounded = std::lround(cents);
    // Singular only for ±1 after rounding, so 0.4 reads "0 cents".
    const QString unit = rounded == 1 || rounded == -1 ? " cent" : " cents";
    return (rounded > 0 ? QString("+%1").arg(rounded) : QString::number(rounded)) + unit;
}

}  // namespace

double TunerNeedleAngle(double cents) {
    // NaN or infinite input leaves the needle upright.
    if (!std::isfinite(cents)) {
        return 0.0;
    }
    return std::clamp(cents, -TTunerDial::kRangeCents, TTunerDial::kRangeCents) /
           TTunerDial::kRangeCents * kSweepDegrees;
}

TTunerDial::TTunerDial(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 110);
}

void TTunerDial::SetNeedle(std::optional<double> cents, QColor colour) {
    if (cents == cents_ && colour == colour_) {
        return;
    }
    cents_ = cents;
    colour_ = colour;
    update();
}

void TTunerDial::SetCaption(const QString& caption) {
    if (caption != caption_) {
        caption_ = caption;
        update();
    }
}

void TTunerDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const double textHeight = fontMetrics().height();
    const double sweepSine = std::sin(kSweepDegrees * std::numbers::pi / 180.0);
    // Half the width, less 44 px of label room, is divided by sin 60 because the scale's ends
    // reach that far sideways. The height, less two text lines and margins, bounds the radius too,
    // and 20 is the floor. A width of 200 gives (100 - 44) / 0.866 ≈ 64.7.
    const double radius = std::max(
        20.0, std::min((width() / 2.0 - 44.0) / sweepSine, height() - 2.2 * textHeight - 14.0));
    // The arc's top touches y 6.
    const QPointF centre(width() / 2.0, 6.0 + radius);

    // The in-tune band, then the scale: a tick every 10 cents, longer at 0 and the ends.
    const double band = TunerNeedleAngle(kInTuneCents);
    QPainterPath zone;
    zone.moveTo(Polar(centre, radius * 0.72, -band));
    zone.lineTo(Polar(centre, radius, -band));
    zone.lineTo(Polar(centre, radius, band));
    zone.lineTo(Polar(centre, radius * 0.72, band));
    zone.closeSubpath();
    p.fillPath(zone, QColor(170, 230, 170));
    p.setPen(QPen(palette().text().color(), 1.0));
    for (int cents = -50; cents <= 50; cents += 10) {
        const double angle = TunerNeedleAngle(cents);
        // cents % 50 is zero at 0 and ±50, which get the longer ticks.
        const double inner = cents % 50 == 0 ? 0.78 : 0.86;
        p.drawLine(Polar(centre, radius * inner, angle), Polar(centre, radius, angle));
    }
    // The ends' numbers just outside the scale, below its last ticks.
    for (const double end : {-kSweepDegrees, kSweepDegrees}) {
        const QPointF at = Polar(centre, radius, end);
        const QRectF box(end < 0 ? at.x() - 42.0 : at.x() + 2.0, at.y(), 40.0, textHeight);
        const Qt::Alignment align = (end < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        p.drawText(box, static_cast<int>(align.toInt()), end < 0 ? "-50" : "+50");
    }

    if (!cents_) {
        // With no reading, the caption fills the space from inside the arc down to the bottom, and
        // no needle is drawn.
        const double top = centre.y() - radius * 0.55;
        p.setPen(palette().placeholderText().color());
        p.drawText(QRectF(12.0, top, width() - 24.0, height() - top),
                   Qt::AlignCenter | Qt::TextWordWrap, caption_);
        return;
    }
    const double angle = TunerNeedleAngle(*cents_);
    p.setPen(QPen(colour_, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(Polar(centre, radius * 0.15, angle), Polar(centre, radius * 0.98, angle));
    p.setBrush(colour_);
    p.drawEllipse(centre, 5.0, 5.0);
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRectF(0.0, centre.y() + 6.0, width(), height() - centre.y() - 6.0),
               Qt::AlignHCenter | Qt::AlignTop, CentsText(*cents_));
}

}  // namespace kelwise
