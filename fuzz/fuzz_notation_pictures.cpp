// Arbitrary "STAFF?" and "KEYBOARD?" picture names, and the same bytes as notes of a staff and the
// range and size of a keyboard: whatever a page names, drawing the chord in notation never crashes,
// hangs or grows without bound.
//
// Input: the first byte picks the notation and the staff's chord mode, the rest is the name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/core/notation_pictures.h"
#include "views/keyboard.h"
#include "views/staff.h"

#include "testing/gui_application.h"

namespace {

using namespace kelwise;

// A broken invariant becomes an abort, which the fuzzer records as a crash.
void Expect(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Reads the bytes in pairs, at most 200 of them: the first byte is the step, the second the
// alteration, and a second byte with its top bit set adds a spacer instead of a note.
void DriveStaff(std::string_view bytes, bool vertical) {
    TORBStaff staff;
    staff.SetSize(300, 153);
    staff.Vertical = vertical;
    for (std::size_t i = 0; i + 1 < bytes.size() && i < 400; i += 2) {
        const auto step = static_cast<unsigned char>(bytes[i]);
        const auto extra = static_cast<unsigned char>(bytes[i + 1]);
        if ((extra & 0x80) != 0) {
            staff.AddSpacer();
            continue;
        }
        TNoteObj note;
        // The step wraps to 0..79 and the alteration to -2..2; bytes 0x55 and 0x07 give step 85 %
        // 80 = 5 and alteration 7 % 5 - 2 = 0.
        note.SetStep(step % 80, extra % 5 - 2);
        staff.AddNote(note);
        // Every note also offers a text, so up to 200 texts are offered and the kMaxTexts cap
        // checked below must hold.
        staff.AddText("x", step, extra, extra % 11);
    }
    for (const TStaffNote& note : staff.Notes()) {
        for (const StaffLine& line : staff.LedgerLines(note)) {
            // Ledger lines may reach at most one line height beyond the staff's top or bottom.
            Expect(line.y >= -staff.LineH() && line.y <= staff.Height() + staff.LineH());
        }
        // The accidental shift must stay non-negative and bounded however many notes crowd
        // together.
        Expect(note.accidentalShift >= 0 && note.accidentalShift <= 400 * 10);
        (void)staff.NoteGlyphs(note);
    }
    Expect(staff.Texts().size() <= TORBStaff::kMaxTexts);
    Expect(staff.DrawnTop() <= staff.DrawnBottom());
    (void)staff.NoteAt(85, 76);
}

// Needs four bytes: a signed low end and an unsigned second range value, then width (byte times 4)
// and height; 0xF6 0x40 0x32 0x20 give SetRange(-10, 64) and 200 by 32, and keys must still lie
// within 0..127.
void DriveKeyboard(std::string_view bytes) {
    if (bytes.size() < 4) {
        return;
    }
    TVKeyboard keyboard;
    keyboard.SetRange(static_cast<signed char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
    keyboard.SetSize(static_cast<unsigned char>(bytes[2]) * 4,
                     static_cast<unsigned char>(bytes[3]));
    Expect(keyboard.KeyLow() >= 0 && keyboard.KeyHigh() <= 127);
    // Steps of 7 from one pixel left of the keyboard to its right edge, so misses and edges are
    // hit too; each hit is -1 or a key in range.
    for (int x = -1; x <= keyboard.Width(); x += 7) {
        const int key = keyboard.HitTest(x, keyboard.Height() / 2);
        Expect(key == -1 || (key >= keyboard.KeyLow() && key <= keyboard.KeyHigh()));
        keyboard.MouseMove(x, 1);
        // Only a real key gets a mark, of kind key % 3, and its areas are asked for.
        if (key >= 0) {
            keyboard.SetMark(key, key % 3);
            (void)keyboard.MarkArea(key, 12);
            (void)keyboard.KeyAreas(key);
        }
    }
}

}  // namespace

// Bits 0 and 1 of the first byte pick the notation and bit 2 makes the staff vertical; the rest is
// the name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set up before any picture is drawn.
    OffscreenGuiApplication();
    const int flags = size > 0 ? data[0] : 0;
    const std::string_view name(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                size > 0 ? size - 1 : 0);
    const auto notation = static_cast<Notation>(flags % 4);
    // The same name is tried under both prefixes; a null picture is a refused name, and any other
    // must be within 1300 by 1000.
    for (const std::string_view prefix : {kStaffPicturePrefix, kKeyboardPicturePrefix}) {
        const std::string full = std::string(prefix) + std::string(name);
        const QImage picture = NotationPicture(full, notation);
        if (!picture.isNull()) {
            Expect(picture.width() > 0 && picture.width() <= 1300);
            Expect(picture.height() > 0 && picture.height() <= 1000);
        }
    }
    DriveStaff(name, (flags & 4) != 0);
    DriveKeyboard(name);
    return 0;
}
