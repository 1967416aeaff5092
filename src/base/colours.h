#pragma once
// A colour is its red, green and blue. The stored layouts convert here and nowhere else: the
// program's files keep a colour as 0x00BBGGRR (red in the low byte), pages write it as RRGGBB
// hex digits (0xRRGGBB as a number); Qt's colours convert in base/qt_colour.h.

#include <cstdint>
#include <string>

namespace kelwise {

class Colour {
  public:
    constexpr Colour() = default;  // black
    constexpr Colour(int red, int green, int blue)
        : red_(static_cast<std::uint8_t>(red & 0xFF)),
          green_(static_cast<std::uint8_t>(green & 0xFF)),
          blue_(static_cast<std::uint8_t>(blue & 0xFF)) {}

    // 0x00BBGGRR, as the files store a colour; the top byte is ignored.
    static constexpr Colour FromStored(std::uint32_t bgr) {
        return Colour(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF));
    }
    constexpr std::uint32_t Stored() const {
        return static_cast<std::uint32_t>(red_) | static_cast<std::uint32_t>(green_) << 8 |
               static_cast<std::uint32_t>(blue_) << 16;
    }
    // 0xRRGGBB, as a page's hex digits read; the top byte is ignored.
    static constexpr Colour FromHexRgb(std::uint32_t rgb) {
        return Colour(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF));
    }
    constexpr std::uint32_t HexRgb() const {
        return static_cast<std::uint32_t>(red_) << 16 | static_cast<std::uint32_t>(green_) << 8 |
               static_cast<std::uint32_t>(blue_);
    }

    constexpr int Red() const { return red_; }
    constexpr int Green() const { return green_; }
    constexpr int Blue() const { return blue_; }

    friend constexpr bool operator==(Colour, Colour) = default;

  private:
    std::uint8_t red_ = 0;
    std::uint8_t green_ = 0;
    std::uint8_t blue_ = 0;
};

constexpr int RedOf(Colour c) {
    return c.Red();
}
constexpr int GreenOf(Colour c) {
    return c.Green();
}
constexpr int BlueOf(Colour c) {
    return c.Blue();
}
constexpr Colour MakeColour(int red, int green, int blue) {
    return Colour(red, green, blue);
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
