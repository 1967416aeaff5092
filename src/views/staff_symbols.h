#pragma once
// The staff's seven symbols (whole note, double sharp, sharp, natural, flat, treble and bass
// clef), kept in the program as 1-bit bitmaps. They are drawn so that only their black pixels
// mark the picture under them. QtGui only.

#include <array>
#include <string_view>

#include <QImage>

#include "views/staff.h"

namespace kelwise {

class StaffSymbols {
  public:
    // Loads the built-in symbols.
    StaffSymbols();

    // The symbol ready for drawing (black, the rest transparent); a null picture when it could
    // not be loaded.
    const QImage& Get(StaffSymbol symbol) const;
    // 1 when every symbol loaded, else 0 (the staff then draws without the missing ones).
    int Tag() const { return tag_; }

    // A symbol from 1-bit bitmap file bytes; null for bytes that are no picture of `expected`
    // size.
    static QImage FromBitmap(std::string_view bytes, SymbolSize expected);

  private:
    std::array<QImage, 7> symbols_;
    int tag_ = 0;
};

}  // namespace kelwise
