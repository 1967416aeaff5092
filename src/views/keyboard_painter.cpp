/*
 * Paints a TVKeyboard with QPainter using only the model's geometry and options. It draws the
 * white background and frame, then each white key's hover fill, edge lines, name and mark, then
 * each black key on top with its own name and mark. Black keys come last so nothing belonging to a
 * white key covers them. The name font size is chosen once per paint from the model's width limit,
 * and KeyboardPicture reuses PaintKeyboard to render into an image.
 */
#include "views/keyboard_painter.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "base/qt_colour.h"
#include "views/instrument.h"

namespace kelwise {

namespace {

// Pixel sizes tried for note names, largest first.
constexpr int kLargestNameSize = 12;
constexpr int kSmallestNameSize = 7;

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QFont NameFont(const QFont& font, int size) {
    QFont names = font;
    names.setPixelSize(size);
    return names;
}

void PaintName(QPainter& painter, const TVKeyboard& keyboard, const KeyboardKey& key,
               const QFont& font) {
    const std::string name = keyboard.KeyName(key.note);
    if (name.empty()) {
        return;
    }
    const QFontMetrics metrics(font);
    const Colour fill = keyboard.FillOf(key.note);
    // The name area is filled with the key's current fill, so an old name or hover state is
    // covered before writing.
    painter.fillRect(ToQRect(keyboard.NameArea(key.note)), ToQColor(fill));
    // Text on black keys uses the white key colour; text on white keys is black.
    painter.setPen(key.black ? ToQColor(keyboard.GetColours().white) : QColor(Qt::black));
    const QString text = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    const int top = keyboard.NameTop(key.note, metrics.height());
    // Centred on the key's full width; drawText takes a baseline, hence top plus ascent.
    const int left = (key.rect.left + key.rect.right - metrics.horizontalAdvance(text)) / 2;
    painter.drawText(left, top + metrics.ascent(), text);
}

void PaintMark(QPainter& painter, const TVKeyboard& keyboard, const KeyboardKey& key,
               int nameHeight) {
    const int mark = keyboard.Mark(key.note);
    if (mark == key_mark::kNone) {
        return;
    }
    const TVKeyboard::Colours& colours = keyboard.GetColours();
    const QColor fill = ToQColor(mark == key_mark::kRoot ? colours.rootMark : colours.mark);
    const Rect area =
        keyboard.MarkArea(key.note, keyboard.KeyName(key.note).empty() ? 0 : nameHeight);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The outline is lightened on black keys and darkened on white keys so the disc's edge stands
    // out against the key.
    painter.setPen(QPen(key.black ? fill.lighter(130) : fill.darker(170), 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the one-pixel antialiased outline inside the area.
    painter.drawEllipse(
        QRectF(area.left + 0.5, area.top + 0.5, area.Width() - 1.0, area.Height() - 1.0));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

int KeyNameFontSize(const TVKeyboard& keyboard, const QFont& font) {
    const int limit = keyboard.NameWidthLimit();
    int size = kLargestNameSize;
    // "G#" is the width test text; if even size 7 is too wide, the loop stops at 6.
    while (size >= kSmallestNameSize &&
           QFontMetrics(NameFont(font, size)).horizontalAdvance("G#") > limit) {
        --size;
    }
    return size;
}

void PaintKeyboard(QPainter& painter, const TVKeyboard& keyboard, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const TVKeyboard::Colours& colours = keyboard.GetColours();
    const int width = keyboard.Width();
    const int height = keyboard.Height();
    // Everything is filled white first, then a one-pixel frame is drawn; with a pen, drawRect
    // covers one pixel more each way, hence width - 1.
    painter.fillRect(0, 0, width, height, ToQColor(colours.white));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);

    const QFont names = NameFont(font, KeyNameFontSize(keyboard, font));
    painter.setFont(names);
    const int nameHeight = QFontMetrics(names).height();
    const std::vector<KeyboardKey>& keys = keyboard.Keys();
    // The last white key is found so that its hover fill can stop one pixel short of the right
    // frame line.
    const KeyboardKey* lastWhite = nullptr;
    for (const KeyboardKey& key : keys) {
        lastWhite = key.black ? lastWhite : &key;
    }
    for (const KeyboardKey& key : keys) {
        if (key.black) {
            continue;
        }
        if (keyboard.GetOptions().hover && key.note == keyboard.HoveredKey()) {
            const int right = &key == lastWhite ? key.rect.right - 1 : key.rect.right;
            // The hover fill stays inside the top and bottom frame lines, starting at y 1 and
            // covering height - 2 rows.
            painter.fillRect(key.rect.left, 1, right - key.rect.left, height - 2,
                             ToQColor(colours.highWhite));
        }
        painter.setPen(Qt::black);
        painter.drawLine(key.rect.left, 0, key.rect.left, height - 1);
        // The last key's right edge equals the width, one past the last pixel column, so it is
        // clamped onto the frame.
        painter.drawLine(std::min(key.rect.right, width - 1), 0,
                         std::min(key.rect.right, width - 1), height - 1);
        PaintName(painter, keyboard, key, names);
        PaintMark(painter, keyboard, key, nameHeight);
    }
    for (const KeyboardKey& key : keys) {
        if (!key.black) {
            continue;
        }
        painter.setPen(Qt::black);
        painter.setBrush(ToQColor(keyboard.FillOf(key.note)));
        // Minus one because a pen-drawn rectangle covers one extra pixel, which keeps the outline
        // within the key's rect.
        painter.drawRect(key.rect.left, key.rect.top, key.rect.Width() - 1, key.rect.Height() - 1);
        painter.setBrush(Qt::NoBrush);
        PaintName(painter, keyboard, key, names);
        PaintMark(painter, keyboard, key, nameHeight);
    }
    painter.restore();
}

QImage KeyboardPicture(const TVKeyboard& keyboard, const QFont& font, int scale) {
    if (keyboard.Width() <= 0 || keyboard.Height() <= 0) {
        return {};
    }
    scale = std::max(scale, 1);
    // Format_RGB32 has no alpha; the white background fill covers every pixel.
    QImage picture(keyboard.Width() * scale, keyboard.Height() * scale, QImage::Format_RGB32);
    // With the ratio set, painting in keyboard coordinates fills scale×scale device pixels per
    // pixel, and the image shows at the keyboard's size.
    picture.setDevicePixelRatio(scale);
    QPainter painter(&picture);
    PaintKeyboard(painter, keyboard, font);
    painter.end();
    return picture;
}

}  // namespace kelwise
