#pragma once
// Colours as the formats store them: 0x00BBGGRR, red in the low byte.

#include <cstdint>
#include <string>

namespace kelwise {

using Colour = std::uint32_t;

constexpr int RedOf(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr Colour MakeColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// Each channel becomes round(t * a + (1 - t) * b), with t clamped to 0..1.
Colour BlendColours(Colour a, Colour b, double t);
// Each channel times (100 - percent) / 100, rounded.
Colour DarkenPercent(Colour c, int percent);
// Six upper-case hex digits, red first, without "#".
std::string HtmlColour(Colour c);
// The mean of the three channels, rounded down.
int GreyLevel(Colour c);

}  // namespace kelwise
