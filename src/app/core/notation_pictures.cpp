/*
 * Builds the staff or keyboard image that a picture name asks for. NotationPicture checks the
 * name's prefix and reads the chord record that follows the '?'. It turns that record into a
 * ChordNotation at offset 0 in the requested note names, and returns a null image when the
 * notation is empty. Otherwise StaffOf or KeyboardOf draws it, each sizing its surface to fit what
 * it shows, with the same 7-point picture font.
 */
#include "app/core/notation_pictures.h"

#include <algorithm>

#include <QFontMetrics>

#include "app/core/chord_notation.h"
#include "base/text_util.h"
#include "chords/picture_text.h"
#include "views/instrument.h"
#include "views/keyboard_painter.h"
#include "views/staff_painter.h"

namespace kelwise {

namespace {

constexpr int kTextPoints = 7;
constexpr int kStaffMargin = 6;
constexpr int kMinStaffWidth = 120;
constexpr int kWideStaff = 400;
constexpr int kWhiteKeyWidth = 16;
constexpr int kKeyboardHeight = 90;

// The staff is first laid out 400 wide so that ShowOnStaff has room to place its texts. It is then
// narrowed to the right edge of the widest text plus the margin, never below 120 and never above
// 400.
QImage StaffOf(const ChordNotation& chord, int scale) {
    const QFont font = PictureFont(kTextPoints, false);
    const QFontMetrics metrics(font);
    StaffLayout layout;
    layout.textHeight = metrics.height();
    TORBStaff staff;
    // The height comes from StaffHeightFor with the font's line height, so taller chords get
    // taller staves; the width here is only provisional.
    staff.SetSize(kWideStaff, StaffHeightFor(chord, layout));
    ShowOnStaff(staff, chord, layout);
    // As wide as the texts reach.
    int right = kMinStaffWidth - kStaffMargin;
    for (const TStaffText& text : staff.Texts()) {
        const QString string =
            QString::fromUtf8(text.text.data(), static_cast<int>(text.text.size()));
        int left = 0;
        int top = 0;
        const int width = metrics.horizontalAdvance(string);
        TORBStaff::TextTopLeft(text.anchor, text.x, text.y, width, metrics.height(), left, top);
        right = std::max(right, left + width);
    }
    // Example: `right` starts at 114; a text reaching x=150 gives 156 wide, texts all ending
    // before 114 give 120, and a text reaching 398 gives min(404, 400) = 400.
    staff.SetSize(std::min(right + kStaffMargin, kWideStaff), staff.Height());
    return StaffPicture(staff, StaffSymbols(), font, scale);
}

// The surface is as wide as the white keys between KeyLow and KeyHigh, read after ShowOnKeyboard,
// at 16 pixels each plus one.
QImage KeyboardOf(const ChordNotation& chord, int scale) {
    TVKeyboard keyboard;
    ShowOnKeyboard(keyboard, chord);
    int whiteKeys = 0;
    for (int note = keyboard.KeyLow(); note <= keyboard.KeyHigh(); ++note) {
        whiteKeys += IsBlackKeyPitch(note) ? 0 : 1;
    }
    // Example: 15 white keys give 15 × 16 + 1 = 241 pixels across, 90 high.
    keyboard.SetSize(whiteKeys * kWhiteKeyWidth + 1, kKeyboardHeight);
    return KeyboardPicture(keyboard, PictureFont(kTextPoints, false), scale);
}

}  // namespace

bool IsNotationPictureName(std::string_view name) {
    return StartsWithNoCase(name, kStaffPicturePrefix) ||
           StartsWithNoCase(name, kKeyboardPicturePrefix);
}

QImage NotationPicture(std::string_view name, Notation notation, int scale) {
    const bool staff = StartsWithNoCase(name, kStaffPicturePrefix);
    if (!staff && !StartsWithNoCase(name, kKeyboardPicturePrefix)) {
        return {};
    }
    TDAXChord chord;
    // Both prefixes end in their only '?', so the first '?' found is the prefix's own and the
    // record starts right after it.
    chord.FromText(name.substr(name.find('?') + 1));
    const ChordNotation notes = ChordNotationOf(chord, 0, notation);
    // A record that yields no notation gives a null image rather than an empty staff or keyboard.
    if (notes.Empty()) {
        return {};
    }
    return staff ? StaffOf(notes, scale) : KeyboardOf(notes, scale);
}

}  // namespace kelwise
