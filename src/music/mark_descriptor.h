#pragma once
// The 32-bit packed descriptor of one fretboard marker, least significant bits first:
//   0-1 shape, 2-3 translucent fill, 4-5 font style, 6 font colour, 7-10 fill colour,
//   11-13 outline colour, 14 outline width, 15-18 label modifier, 19-22 label kind, 23-26 value.
// 0 means "no marker". The label texts and the chord-tone styles live here because every chord
// display builds its markers from them.

#include <cstdint>
#include <string>

#include "music/note_names.h"

namespace kelwise {

enum class MarkShape : std::uint8_t { Ellipse = 0, Rectangle = 1, RoundedRectangle = 2 };
enum class MarkFont : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// Fill colour codes (4 bits). Codes above 11 draw white.
namespace fill {
inline constexpr int kBlack = 0, kNone = 1, kBlack2 = 2, kWhite = 3, kGray = 4, kSilver = 5,
                     kRed = 6, kOrange = 7, kYellow = 8, kLime = 9, kGreen = 10, kBlue = 11;
}
// Outline colour codes (3 bits); 0 follows the font colour.
namespace outline {
inline constexpr int kFontColour = 0, kBlack = 1, kWhite = 2, kSilver = 3, kYellow = 4, kRed = 5,
                     kLime = 6, kBlue = 7;
}
// Label kinds (4 bits). 0 and 3 draw nothing.
namespace label {
inline constexpr int kNone = 0, kCurrentNote = 1, kSymbol = 2, kHidden = 3, kEnglish = 4,
                     kGerman = 5, kItalian = 6, kFrench = 7, kRoman = 8, kRomanLower = 9,
                     kNumber = 10;
}
// Kind 2 values.
namespace symbol {
inline constexpr int kShape = 0, kOpen = 1, kCross = 3, kMuted = 4;
}
// Modifier 14: the "b" prefix of flat degrees.
inline constexpr int kFlatPrefixModifier = 14;

struct MarkDescriptor {
    int shape = 0;         // MarkShape
    int translucency = 0;  // 0 opaque, 1 50 %, 2 25 %, 3 75 %
    int fontStyle = 0;     // MarkFont
    int fontColour = 0;    // 0 black, 1 white
    int fillColour = 0;
    int outlineColour = 0;
    int outlineWidth = 0;  // 0 one pixel, 1 two pixels
    int modifier = 0;
    int kind = 0;
    int value = 0;

    // Fields are cut to their widths.
    std::uint32_t Pack() const;
    static MarkDescriptor Unpack(std::uint32_t word);
    bool operator==(const MarkDescriptor&) const = default;
};

// Kind 1 (note name in the user's notation) resolved to the kind of that notation.
int ResolveLabelKind(int kind, Notation notation);

// The label a descriptor shows; `notation` serves kind 1.
std::string LabelText(std::uint32_t word, Notation notation);
std::string LabelText(const MarkDescriptor& mark, Notation notation);

MarkDescriptor ChordToneStyle(bool isRoot);
MarkDescriptor DegreeLabelStyle(int semitones, bool isRoot);
// A note name: a spelled chord tone, or a pitch with the plain sharp-or-flat spelling.
MarkDescriptor NoteLabelStyle(Spelling spelling, bool isRoot);
MarkDescriptor NoteLabelStyle(int pitch, bool sharp, bool isRoot);
// Finger 1..4 as a number; no finger gives a plain marker.
MarkDescriptor FingerLabelStyle(int finger, bool isRoot);
MarkDescriptor OpenStringStyle();
MarkDescriptor MutedStringStyle();

}  // namespace kelwise
