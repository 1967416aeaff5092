#pragma once
// TVGuitar: the six-string fretboard in standard tuning. Positions, geometry for every view
// (mirrored for left-handed players, flipped for the front view), marks, hit testing and the
// hover marker. How it looks is FretboardPainter's business (views/fretboard_painter.h).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/colours.h"
#include "music/note_names.h"
#include "views/instrument.h"
#include "views/palette.h"

namespace kelwise {

// Display options of SetOption.
namespace guitar_option {
inline constexpr int kMirror = 0;           // nut on the right
inline constexpr int kFlip = 1;             // string 1 at the bottom
inline constexpr int kBassLayout = 2;       // stored only
inline constexpr int kPracticeOutline = 3;  // stored only
inline constexpr int kNylon = 4;            // nylon strings look
inline constexpr int kLightWood = 5;        // strings cast shadows on the wood
inline constexpr int kExtended = 6;         // stored only
inline constexpr int kCount = 7;
}  // namespace guitar_option

class TVGuitar : public TVInstrument {
  public:
    static constexpr int kLeftMargin = 32;
    static constexpr int kRightMargin = 20;
    static constexpr int kMarkSizeCap = 32;
    static constexpr int kHighestFret = 24;

    TVGuitar(ErrorLog& log, const Clock& clock);
    // A board with this one's look, options and frets, no marks and nothing to paint on: for
    // working out marks without showing them.
    std::unique_ptr<TVGuitar> Sketch() const;

    void SetMark(int note, int mark) override;
    void BuildBounds() override;
    void SetDefaults() override;
    void ClearAllMarks() override;
    void HideHoverAfter(int ms) override;
    HitResult HitTest(int x, int y) const override;

    // Marks by string 1..6 and fret 0..24; anything else is ignored (reads give 0).
    int GetGMark(int string, int fret) const;
    void SetGMark(int string, int fret, int mark);
    std::uint32_t GetMarkz(int string, int fret) const;
    void SetMarkz(int string, int fret, std::uint32_t packed);
    // Clears the marks of the shown frets, painting each away.
    void ClearMarks();
    // The faint layer: a coming shape shown light under the marks above, by packed marks as
    // SetMarkz takes them. ClearAllMarks clears it too.
    std::uint32_t GetFaintMarkz(int string, int fret) const;
    void SetFaintMarkz(int string, int fret, std::uint32_t packed);
    // Sets the whole layer at once, by position index.
    void SetFaintMarks(const std::array<std::uint32_t, kPositionCount>& marks);
    void ClearFaintMarks();

    void SetOption(int index, bool on);
    bool Option(int index) const;

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    int FretMin() const { return fretMin_; }
    int FretMax() const { return fretMax_; }
    // FretMax as the geometry uses it: always above FretMin.
    int ShownFretMax() const;
    void SetFretMin(int fret) { SetProperty(4, fret); }
    void SetFretMax(int fret) { SetProperty(5, fret); }
    int DotSize() const { return dotSize_; }
    void SetDotSize(int size) { SetProperty(8, size); }

    bool Hover() const { return hover_; }
    void SetHover(bool on);
    int HoverStyle() const { return hoverStyle_; }
    void SetHoverStyle(int style);
    // Index of the position under the hover marker, −1 for none.
    int HoveredPosition() const { return hovered_; }
    Rect HoverArea() const { return hoverArea_; }
    bool AllPositions = false;
    bool Transparent = false;

    // Practice range: positions outside it get click flag 2.
    void SetPracticeRange(int fretLow, int fretHigh, int stringLow, int stringHigh);
    bool InPracticeRange(int string, int fret) const;

    // Look. Every change repaints.
    struct Look {
        int roundedCorner = 12;
        int inlayRadius = 6;
        Colour inlayFill = palette::kYellow;
        Colour inlayOutline = palette::kSilver;
        Colour stringColour = palette::kSilver;
        Colour background = palette::kBlack;
        Colour labelText = palette::kWhite;
        // Note labels follow this notation.
        Notation notation = Notation::English;
        bool operator==(const Look&) const = default;
    };
    const Look& GetLook() const { return look_; }
    void SetLook(const Look& look);
    // The colours of a wood choice, and option 5 for the light wood.
    void ApplyWoodLook(int wood);

    // Geometry of the last BuildBounds. Fret lines for frets FretMin − 1 (the control's edge)
    // to 25; string lines for strings 1..6.
    int FretLine(int fret) const;
    int StringLine(int string) const;
    // Size of packed marks: the distance between strings 1 and 2 less 3, at most kMarkSizeCap.
    int PackedMarkSize() const;
    // The dot area changed to a mark of `size` (at most kMarkSizeCap), one pixel at a time.
    static Rect SizeMarkArea(const Rect& dot, int size);
    static int IndexOf(int string, int fret) { return fret + kFretsPerRow * (string - 1); }

    // Mouse input from the widget. `button` is click::kLeft, kMiddle or kRight.
    void MouseDown(int x, int y, std::uint32_t button, bool shift, bool ctrl, bool enabled);
    void MouseMove(int x, int y);
    void MouseLeave();

    // For the painter: the area a full paint covered at a position, and the hover marker shown
    // again after a full paint.
    void SetPaintedArea(int index, const Rect& area);
    void RefreshHover();

    std::function<void(int hoverNote)> OnHover;
    // Called on every mouse move before the hover logic.
    std::function<void(int x, int y)> OnMouseMove;

  private:
    static bool ValidPosition(int string, int fret);
    int FindShown(int x, int y) const;
    enum class Layer { Enumerated, Packed, Faint };
    void ChangePositionValue(int index, Layer layer, std::uint32_t value);
    void ErasePosition(GuitarPosition& p);
    void RemoveHover(bool raiseEvent);
    void ShowHover(int index);

    int width_ = 200;
    int height_ = 90;
    std::array<bool, guitar_option::kCount> options_{};
    std::array<int, 27> fretLine_{};  // [fret + 1], fret −1..25
    std::array<int, 6> stringLine_{};
    bool hover_ = false;
    int hoverStyle_ = 0;
    int hovered_ = -1;
    Rect hoverArea_;
    int practiceFretLow_ = 0;
    int practiceFretHigh_ = 24;
    int practiceStringLow_ = 1;
    int practiceStringHigh_ = 6;
    Look look_;
};

}  // namespace kelwise
