#pragma once
// Percent escaping of texts that travel inside parameter strings and HTML attributes.

#include <string>
#include <string_view>

namespace kelwise {

// Every character below code 32 and every "%" becomes "%" and two upper-case hex digits.
std::string EscapeText(std::string_view text);

// Like EscapeText, and also escapes the characters listed in `extra` (for example ";=" for a
// value that must not end a record item early or look like a key).
std::string EscapeTextAlso(std::string_view text, std::string_view extra);

// "%" with two hex digits (either case) becomes that character; a "%" without two hex digits
// after it is dropped and scanning goes on after it; other control characters become blanks.
std::string UnescapeText(std::string_view text);

}  // namespace kelwise
