#pragma once
// The named colours of the fretboard and the colour codes of packed marks. Colours are
// 0x00BBGGRR as everywhere in the program.

#include "base/colours.h"

namespace kelwise {

namespace palette {
inline constexpr Colour kBlack = MakeColour(0, 0, 0);
inline constexpr Colour kWhite = MakeColour(255, 255, 255);
inline constexpr Colour kSilver = MakeColour(0xC0, 0xC0, 0xC0);
inline constexpr Colour kGray = MakeColour(0x80, 0x80, 0x80);
inline constexpr Colour kRed = MakeColour(255, 0, 0);
inline constexpr Colour kMaroon = MakeColour(0x80, 0, 0);
inline constexpr Colour kOrange = MakeColour(255, 204, 0);
inline constexpr Colour kYellow = MakeColour(255, 255, 0);
inline constexpr Colour kLightYellow = MakeColour(255, 255, 128);
inline constexpr Colour kLime = MakeColour(0, 255, 0);
inline constexpr Colour kGreen = MakeColour(0, 0x80, 0);
inline constexpr Colour kAqua = MakeColour(0, 255, 255);
inline constexpr Colour kBlue = MakeColour(0, 0, 255);
inline constexpr Colour kFuchsia = MakeColour(255, 0, 255);
inline constexpr Colour kPurple = MakeColour(0x80, 0, 0x80);
}  // namespace palette

// Fill colour of a packed mark's 4-bit code; `filled` is false for code 1 (no fill).
Colour PackedFillColour(int code, bool* filled);
// Outline colour of a packed mark's 3-bit code; code 0 follows the font colour (0 black, 1 white).
Colour PackedOutlineColour(int code, int fontColour);

// The colours that go with a fretboard wood choice (0 maple, then the darker woods).
struct WoodLook {
    Colour stringColour = palette::kSilver;
    Colour inlayFill = palette::kSilver;
    // Shown only when no wood picture is available.
    Colour background = palette::kBlack;
    // Light wood: the strings cast shadows on it.
    bool lightWood = false;
};
WoodLook WoodLookFor(int wood);

}  // namespace kelwise
