// The fretboard driven by arbitrary operations: out-of-range strings, frets, notes, mark values,
// sizes and shapes never crash, and clearing every mark with the hover marker off always leaves
// the screen exactly as the board underneath (no mark leaves traces behind).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "storage/error_log.h"
#include "testing/manual_scheduler.h"
#include "views/fretboard_painter.h"
#include "views/show_shape.h"

#include "testing/gui_application.h"

namespace {

// Turns the fuzz input into a stream of operation codes and arguments; every read past the end
// gives 0, so an input of any length runs without failing.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return pos_ < size_; }
    // Advances only while bytes remain, so More() turns false exactly when the input is used up.
    int Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Reinterprets the byte as signed, giving -128 to 127, so negative strings, frets and sizes
    // get exercised too.
    int Signed8() { return static_cast<std::int8_t>(Byte()); }
    // Two bytes become a signed 16-bit value from -32768 to 32767, which reaches coordinates far
    // off the board on both sides.
    int Word16() { return static_cast<std::int16_t>(Byte() | (Byte() << 8)); }
    // Little-endian: bytes 01 02 00 00 give 0x201, that is 513.
    std::uint32_t Word32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        }
        return v;
    }
    // Stops at the end of the input, so the text can be shorter than n and is never padded.
    std::string Text(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n && More(); ++i) {
            s += static_cast<char>(Byte());
        }
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelwise;
    OffscreenGuiApplication();
    Reader in(data, size);
    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar(log, clock);
    FretboardPainter painter(guitar, log);
    // The width is the byte times 5, from 0 to 1275 (byte 40 gives 200); the height is the byte
    // itself, from 0 to 255, so zero sizes are among the cases.
    guitar.SetSize(in.Byte() * 5, in.Byte());
    painter.PaintAll();
    // At most 64 operations, and fewer when the input ends first; the operation byte modulo 16
    // picks the case, and 15 falls to the look change.
    for (int step = 0; step < 64 && in.More(); ++step) {
        switch (in.Byte() % 16) {
            case 0: {
                const int s = in.Signed8(), f = in.Signed8();
                guitar.SetMarkz(s, f, in.Word32());
                break;
            }
            case 1: {
                const int s = in.Signed8(), f = in.Signed8();
                guitar.SetGMark(s, f, in.Word16());
                break;
            }
            case 2: {
                const int note = static_cast<int>(in.Word32());
                guitar.SetMark(note, in.Word16());
                break;
            }
            case 3:
                guitar.ClearMarks();
                break;
            case 4:
                guitar.ClearAllMarks();
                break;
            case 5: {
                const int option = in.Signed8();
                guitar.SetOption(option, in.Byte() & 1);
                break;
            }
            case 6:
                guitar.SetFretMin(in.Signed8());
                break;
            case 7:
                guitar.SetFretMax(in.Signed8());
                break;
            case 8: {
                const int x = in.Word16(), y = in.Word16();
                guitar.MouseMove(x, y);
                break;
            }
            case 9: {
                const int x = in.Word16(), y = in.Word16();
                guitar.MouseDown(x, y, click::kLeft, false, false, true);
                guitar.MouseLeave();
                break;
            }
            case 10:
                guitar.SetHover(in.Byte() & 1);
                guitar.SetHoverStyle(in.Signed8());
                break;
            case 11: {
                const std::string frets = in.Text(6), fingers = in.Text(6), roots = in.Text(6);
                const int base = in.Signed8(), mode = in.Signed8(), flags = in.Byte();
                const std::string type = in.Text(6);
                ShowShape(frets, fingers, roots, base, guitar, flags & 1, flags & 2, mode, type);
                break;
            }
            case 12:
                painter.PaintAll();
                break;
            case 13:
                guitar.SetDotSize(in.Signed8());
                break;
            case 14: {
                const int w = in.Byte() * 5, h = in.Byte();
                guitar.SetSize(w, h);
                break;
            }
            default: {
                TVGuitar::Look look = guitar.GetLook();
                // The byte modulo 4 gives 0 to 3, cast to Notation unchecked.
                look.notation = static_cast<Notation>(in.Byte() % 4);
                // Rounded corners from 0 to 39.
                look.roundedCorner = in.Byte() % 40;
                guitar.SetLook(look);
                break;
            }
        }
    }
    // No paint follows the clearing, so the final check passes only if turning hover off and
    // clearing all marks bring the screen back to the board by themselves.
    painter.PaintAll();
    guitar.SetHover(false);
    guitar.ClearAllMarks();
    if (painter.Screen() != painter.Board()) {
        std::abort();
    }
    return 0;
}
