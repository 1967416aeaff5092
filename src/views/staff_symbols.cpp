/*
 * Decodes the seven symbols from BMP bytes built into the program into drawable pictures: each
 * dark pixel becomes opaque black and every other pixel fully transparent, so a symbol marks only
 * its ink. The constructor loads all seven once and sets the tag to 0 if any fails; Get looks them
 * up by enum value.
 */
#include "views/staff_symbols.h"

#include "embedded/staff_BASS.h"
#include "embedded/staff_DSHARP.h"
#include "embedded/staff_FLAT.h"
#include "embedded/staff_NATURAL.h"
#include "embedded/staff_SHARP.h"
#include "embedded/staff_TREBLE.h"
#include "embedded/staff_WHOLENOTE.h"

namespace kelwise {

namespace {

// Listed in the enum's declared order, so position i here and the index Get derives from the enum
// value name the same symbol.
constexpr std::array<StaffSymbol, 7> kSymbols = {
    StaffSymbol::WholeNote, StaffSymbol::DSharp, StaffSymbol::Sharp, StaffSymbol::Natural,
    StaffSymbol::Flat,      StaffSymbol::Treble, StaffSymbol::Bass};

std::string_view BuiltInBitmap(StaffSymbol symbol) {
    switch (symbol) {
        case StaffSymbol::WholeNote:
            return embedded::staff_WHOLENOTE();
        case StaffSymbol::DSharp:
            return embedded::staff_DSHARP();
        case StaffSymbol::Sharp:
            return embedded::staff_SHARP();
        case StaffSymbol::Natural:
            return embedded::staff_NATURAL();
        case StaffSymbol::Flat:
            return embedded::staff_FLAT();
        case StaffSymbol::Treble:
            return embedded::staff_TREBLE();
        case StaffSymbol::Bass:
            return embedded::staff_BASS();
    }
    // An enum value outside the switch yields empty bytes, which FromBitmap turns into a null
    // picture.
    return {};
}

}  // namespace

StaffSymbols::StaffSymbols() {
    tag_ = 1;
    for (std::size_t i = 0; i < kSymbols.size(); ++i) {
        symbols_[i] = FromBitmap(BuiltInBitmap(kSymbols[i]), SizeOf(kSymbols[i]));
        if (symbols_[i].isNull()) {
            tag_ = 0;
        }
    }
}

const QImage& StaffSymbols::Get(StaffSymbol symbol) const {
    return symbols_[static_cast<std::size_t>(symbol)];
}

QImage StaffSymbols::FromBitmap(std::string_view bytes, SymbolSize expected) {
    QImage image;
    if (bytes.empty() ||
        !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "BMP") ||
        image.width() != expected.width || image.height() != expected.height) {
        // Empty bytes, bytes that don't decode as BMP, or a picture of another size all give a
        // null image.
        return {};
    }
    // Black marks, everything lighter leaves the picture under it as it is.
    QImage symbol(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Gray below 128 becomes opaque black; anything lighter becomes 0, which in
            // premultiplied ARGB is fully transparent.
            symbol.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? qRgba(0, 0, 0, 255) : 0);
        }
    }
    return symbol;
}

}  // namespace kelwise
