#pragma once
// The picture of one knowledge map cell, for a name such as
// "Object=Map;GIndex=3;Skill=123123123;": the pair's chord numbers in a 5 × 7 pixel font, the
// nine skill levels as coloured squares, and the background coloured by the weakest level.
//
// One 35 × 35 picture (16 bits per pixel) is kept for the program's run and redrawn completely
// for every cell. UI thread only.

#include <string_view>

#include <QImage>

namespace kelwise {

class MapCellPainter {
  public:
    static constexpr int kSize = 35;

    MapCellPainter();

    // Draws the cell for `name` when its "Object" is "Map", at `scale` device pixels a pixel
    // (see picture_text.h); false for any other name.
    bool Paint(std::string_view name, int scale = 1);
    const QImage& Bitmap() const { return bitmap_; }

  private:
    void PaintNumber(long long number, int right, int top);

    QImage bitmap_;
};

}  // namespace kelwise
