#pragma once
// Colour attribute values read the way web browsers read them in old pages: "e0e0e0" without
// its "#", colour names in any letter case, and the odd lengths and stray characters that
// browsers still turn into some colour. The HTML view hands the result to Qt as "#rrggbb",
// because Qt takes a bare hex value for an unknown colour name and paints black.

#include <optional>
#include <string>
#include <string_view>

#include "base/colours.h"

namespace kelwise {

// The colour a browser reads from an attribute value; none for an empty value or
// "transparent" (the browser then ignores the attribute).
std::optional<Colour> ParseLegacyColour(std::string_view value);

// The colour with that CSS name, letter case ignored (Qt's colour names).
std::optional<Colour> NamedColour(std::string_view name);

// "#rrggbb" in lower case.
std::string HashColour(Colour colour);

}  // namespace kelwise
