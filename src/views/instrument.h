#pragma once
// TVInstrument: a note view that maps positions of an instrument to MIDI notes and screen areas,
// keeps a mark on each position and tells which note the user clicks. TVGuitar is the one
// instrument the program shows.
//
// The model is plain C++. Whatever draws it implements FretboardCanvas; the model calls the
// canvas for every change so that only the positions that change are painted again. Without a
// canvas the model keeps its state and paints nothing (practice code and tests use it so).

#include <array>
#include <cstdint>
#include <functional>

#include "base/platform.h"
#include "storage/error_log.h"
#include "views/geometry.h"

namespace kelwise {

// One (string, fret) of the instrument. Index = fret + 25 × (string − 1).
struct GuitarPosition {
    int note = 0;              // MIDI note; 0 means there is no position
    std::uint16_t mark = 0;    // TNoteMark
    std::uint32_t packed = 0;  // packed mark descriptor
    std::uint32_t faint = 0;   // packed mark of the coming shape, drawn faintly under the others
    std::uint32_t flags = 0;   // 8 open string; string << 12; fret << 16; index << 24
    Rect cell;                 // between the two fret lines, across the string's band
    Rect hit;
    Rect dot;      // the cell narrowed to about a square
    Rect painted;  // what the last painting of its marks covered
    int centreX = 0;
    int centreY = 0;
    int string = 0;
    int fret = 0;
};

inline constexpr std::uint32_t kOpenStringFlag = 0x8;

constexpr bool IsBlackKeyPitch(int pitch) {
    const int pc = ((pitch % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// Click flags passed to OnClick, besides the position bits of GuitarPosition::flags.
namespace click {
inline constexpr std::uint32_t kDisabled = 0x1, kOutsidePractice = 0x2, kOutsideRange = 0x4,
                               kBlackKeyOrOpen = 0x8, kLeft = 0x10, kMiddle = 0x20, kRight = 0x40,
                               kShift = 0x100, kCtrl = 0x400;
}

struct HitResult {
    int note = 0;  // 0: no position there
    std::uint32_t flags = 0;
};

// What the model asks of whatever shows it. All calls come from the UI thread.
class FretboardCanvas {
  public:
    virtual ~FretboardCanvas() = default;
    // Everything must be built and shown again (geometry, options or colours changed).
    virtual void Invalidate() = 0;
    // Shows `area` as the board plus whatever marks and hover marker lie in it.
    virtual void Restore(const Rect& area) = 0;
    // Paints the marks of one position over what is shown and records the painted area.
    virtual void PaintPosition(GuitarPosition& position) = 0;
    // Paints the hover marker at a position; returns the area to restore when it goes.
    virtual Rect PaintHover(const GuitarPosition& position) = 0;
};

// The error code of every fretboard log line; the tag says which step failed.
inline constexpr int kFretboardErrorCode = 49;

class TVInstrument {
  public:
    static constexpr int kPositionCount = 251;
    static constexpr int kFretsPerRow = 25;

    TVInstrument(ErrorLog& log, const Clock& clock);
    virtual ~TVInstrument() = default;
    TVInstrument(const TVInstrument&) = delete;
    TVInstrument& operator=(const TVInstrument&) = delete;

    // Requests a full repaint.
    virtual void Changed();
    // The first non-zero enumerated mark among the positions of `note`.
    virtual int GetMark(int note) const;
    virtual void SetMark(int note, int mark);
    virtual bool NoteInSet(int note) const;
    virtual void SetNoteInSet(int note, bool on);
    virtual void ClearPositionTable();
    // 0..3 note range and active range, 4 FretMin, 5 FretMax, 6 StrMin, 7 StrMax, 8 DotSize.
    virtual int GetProperty(int index) const;
    virtual void SetProperty(int index, int value);
    virtual void BuildBounds() {}
    virtual void SetDefaults();
    virtual void ClearAllMarks();
    virtual void HideHoverAfter(int ms);
    virtual HitResult HitTest(int x, int y) const;

    std::function<void(int x, int y, int midiNote, std::uint32_t flags)> OnClick;

    const GuitarPosition& Position(int index) const;
    // Attach null to detach.
    void AttachCanvas(FretboardCanvas* canvas) { canvas_ = canvas; }
    FretboardCanvas* Canvas() const { return canvas_; }
    bool GrayInactive = false;

  protected:
    void Log(const char* tag) const { log_.LogError(kFretboardErrorCode, tag); }
    static bool ValidIndex(int index) { return index >= 0 && index < kPositionCount; }

    ErrorLog& log_;
    const Clock& clock_;
    FretboardCanvas* canvas_ = nullptr;
    std::array<GuitarPosition, kPositionCount> positions_{};
    int lowestNote_ = 36;
    int highestNote_ = 72;
    int activeLow_ = 36;
    int activeHigh_ = 72;
    std::uint16_t noteSet_ = 0xFFF;
    int fretMin_ = 0;
    int fretMax_ = 19;
    int strMin_ = 1;
    int strMax_ = 6;
    int dotSize_ = 15;
    std::int64_t lastActivity_ = 0;
};

}  // namespace kelwise
