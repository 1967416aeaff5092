#pragma once
// Lookups in parameter strings: "key=value;key=value;...".
//
// Two families exist and differ in how strictly a key must be delimited:
//  - the delimited lookup (FindParam, Param*) reads image names and link parameters, where a key
//    must follow ";", ":" or "?" or start the text;
//  - the loose lookup (GetParam*) reads stored records, where the first "KEY=" anywhere counts,
//    also as the tail of a longer key.
// Keys are compared without regard to letter case. Nothing here throws.

#include <optional>
#include <string>
#include <string_view>

namespace kelwise {

template <typename T>
struct Found {
    bool found = false;
    T value{};
};

// Parses an optionally signed decimal integer that must fill the whole text and fit an int.
std::optional<int> ParseInt(std::string_view text);

// Delimited lookup.
std::optional<std::string> FindParam(std::string_view text, std::string_view key);
Found<std::string> ParamText(std::string_view text, std::string_view key,
                             std::string_view fallback);
Found<int> ParamInt(std::string_view text, std::string_view key, int fallback);
Found<bool> ParamFlag(std::string_view text, std::string_view key, bool fallback);
// Reads the flag only when the key is present; otherwise `current` is returned unchanged.
Found<bool> ParamFlagIfPresent(std::string_view text, std::string_view key, bool current);

// Loose lookup.
inline constexpr std::size_t kMaxLooseValue = 1000;
std::string GetParam(std::string_view text, std::string_view key, std::string_view fallback);
int GetParamInt(std::string_view text, std::string_view key, int fallback);
bool GetParamBool(std::string_view text, std::string_view key, bool fallback);

}  // namespace kelwise
