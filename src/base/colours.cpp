/*
 * Colour arithmetic on the red, green and blue channels; every channel a calculation produces is
 * rounded and clamped by Channel before MakeColour packs it.
 */
#include "base/colours.h"

#include <algorithm>
#include <cmath>

namespace kelwise {

namespace {

// Rounds half away from zero, so 127.5 gives 128, and a percent above 100 clamps to 0 instead of
// wrapping.
int Channel(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

Colour BlendColours(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const auto mix = [t](int x, int y) { return Channel(t * x + (1.0 - t) * y); };
    return MakeColour(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                      mix(BlueOf(a), BlueOf(b)));
}

Colour DarkenPercent(Colour c, int percent) {
    const auto darken = [percent](int x) { return Channel(x * (100.0 - percent) / 100.0); };
    return MakeColour(darken(RedOf(c)), darken(GreenOf(c)), darken(BlueOf(c)));
}

std::string HtmlColour(Colour c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int channel : {RedOf(c), GreenOf(c), BlueOf(c)}) {
        // Each channel is 0..255, so 171 gives the digits A and B.
        out += kDigits[channel >> 4];
        out += kDigits[channel & 15];
    }
    return out;
}

int GreyLevel(Colour c) {
    return (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
}

}  // namespace kelwise
