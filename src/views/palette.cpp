/*
 * Maps the numeric colour codes stored in packed marks, and the fretboard wood choice, to palette
 * colours. Each function is a lookup that never fails: out-of-range input gets a fixed fallback
 * colour.
 */
#include "views/palette.h"

#include <array>

#include "base/numbers.h"

namespace kelwise {

// Code 1 is both a white table entry and the no-fill code, so *filled turns false only for it; a
// null pointer skips that report. Codes outside 0..11, such as 12 or -1, give white while filled
// stays true.
Colour PackedFillColour(int code, bool* filled) {
    static constexpr std::array<Colour, 12> kFill = {
        palette::kBlack,  palette::kWhite,  palette::kBlack, palette::kWhite,
        palette::kGray,   palette::kSilver, palette::kRed,   palette::kOrange,
        palette::kYellow, palette::kLime,   palette::kGreen, palette::kBlue};
    if (filled != nullptr) {
        *filled = code != 1;
    }
    return (code >= 0 && code < static_cast<int>(kFill.size())) ? At(kFill, code) : palette::kWhite;
}

Colour PackedOutlineColour(int code, int fontColour) {
    static constexpr std::array<Colour, 8> kOutline = {
        palette::kBlack,  palette::kBlack, palette::kWhite, palette::kSilver,
        palette::kYellow, palette::kRed,   palette::kLime,  palette::kBlue};
    // Code 0 follows the font colour: fontColour 1 gives white and any other value black. Codes
    // 1..7 index the table; negatives and 8 or more give black.
    if (code == 0) {
        return fontColour == 1 ? palette::kWhite : palette::kBlack;
    }
    return (code > 0 && code < static_cast<int>(kOutline.size())) ? At(kOutline, code)
                                                                  : palette::kBlack;
}

WoodLook WoodLookFor(int wood) {
    WoodLook look;
    // Only wood 0 counts as maple: light yellow background, gray strings, black inlays and
    // lightWood set. Woods 1 and 2 get maroon, every other value, negatives included, black.
    const bool maple = wood == 0;
    look.stringColour = maple ? palette::kGray : palette::kSilver;
    look.inlayFill = maple ? palette::kBlack : palette::kSilver;
    if (maple) {
        look.background = palette::kLightYellow;
    } else if (wood == 1 || wood == 2) {
        look.background = palette::kMaroon;
    } else {
        look.background = palette::kBlack;
    }
    look.lightWood = maple;
    return look;
}

}  // namespace kelwise
