/*
 * Renders the staff model with QPainter: PaintStaff fills the background, draws the five lines and
 * the clef, then each note's ledger lines before its glyphs, and last the texts, all at positions
 * the model computes. StaffPicture wraps this in an image of the staff's size, scaled for device
 * pixels.
 */
#include "views/staff_painter.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "base/qt_colour.h"

namespace kelwise {

namespace {

void DrawLine(QPainter& painter, const StaffLine& line) {
    painter.drawLine(line.x1, line.y, line.x2, line.y);
}

void DrawGlyph(QPainter& painter, const StaffSymbols& symbols, const StaffGlyph& glyph) {
    const QImage& picture = symbols.Get(glyph.symbol);
    // A null picture is a symbol that did not load; it is skipped and the rest still draws.
    if (!picture.isNull()) {
        painter.drawImage(glyph.x, glyph.y, picture);
    }
}

}  // namespace

void PaintStaff(QPainter& painter, const TORBStaff& staff, const StaffSymbols& symbols,
                const QFont& font) {
    // Saved here and restored at the end, so the caller's painter keeps its pen, font and hints.
    painter.save();
    // With antialiasing off, each one-pixel line covers exactly one row.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, staff.Width(), staff.Height(), ToQColor(staff.BgColor()));
    painter.setPen(QPen(Qt::black, 1));
    for (const StaffLine& line : staff.StaffLines()) {
        DrawLine(painter, line);
    }
    DrawGlyph(painter, symbols, staff.Clef());
    for (const TStaffNote& note : staff.Notes()) {
        for (const StaffLine& line : staff.LedgerLines(note)) {
            DrawLine(painter, line);
        }
        for (const StaffGlyph& glyph : staff.NoteGlyphs(note)) {
            DrawGlyph(painter, symbols, glyph);
        }
    }
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFontMetrics metrics(font);
    for (const TStaffText& text : staff.Texts()) {
        const QString string =
            QString::fromUtf8(text.text.data(), static_cast<int>(text.text.size()));
        int left = 0;
        int top = 0;
        TORBStaff::TextTopLeft(text.anchor, text.x, text.y, metrics.horizontalAdvance(string),
                               metrics.height(), left, top);
        // TextTopLeft gives the top edge, but drawText takes the baseline, so the ascent is added.
        painter.drawText(left, top + metrics.ascent(), string);
    }
    painter.restore();
}

QImage StaffPicture(const TORBStaff& staff, const StaffSymbols& symbols, const QFont& font,
                    int scale) {
    if (staff.Width() <= 0 || staff.Height() <= 0) {
        return {};
    }
    // A scale below 1 counts as 1.
    scale = std::max(scale, 1);
    QImage picture(staff.Width() * scale, staff.Height() * scale, QImage::Format_RGB32);
    // With this ratio the painter works in staff pixels, each covering scale × scale device
    // pixels.
    picture.setDevicePixelRatio(scale);
    QPainter painter(&picture);
    PaintStaff(painter, staff, symbols, font);
    painter.end();
    return picture;
}

}  // namespace kelwise
