#pragma once
// Small byte-string helpers shared by the text formats. Letter case is ASCII only: the formats
// are 8-bit text whose keys are plain ASCII.

#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

char UpperChar(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// Position of the first case-insensitive occurrence of `needle`, or npos.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);
std::string_view Trim(std::string_view text);
// Splits at every occurrence of `separator`; an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator);
// The lines of a text: line feeds end lines, a carriage return before one is dropped, and the
// line break that ends the text starts no further line.
std::vector<std::string> SplitLines(std::string_view text);
// 0..15 for a hexadecimal digit of either case, -1 otherwise.
int HexDigitValue(char c);

}  // namespace kelwise
