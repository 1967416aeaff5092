/*
 * Looks up "key=value" pairs in parameter strings without regard to letter case. The delimited
 * lookups all go through FindParam and the loose ones through GetParam, and ParseInt turns values
 * into numbers for both families. Positions found in an upper-cased copy are applied to the
 * original text, so values keep their letter case.
 */
#include "storage/params.h"

#include <charconv>

#include "base/text_util.h"

namespace kelwise {

std::optional<int> ParseInt(std::string_view text) {
    // from_chars accepts a leading "-" but not "+", so one "+" is removed by hand. "+-5" must
    // still fail, because removing the "+" would leave a valid "-5".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr check rejects trailing characters such as "7x". from_chars skips no spaces, so " 7"
    // fails, and it reports values beyond int as out of range.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

namespace {

std::string_view ValueAt(std::string_view text, std::size_t valueStart) {
    std::string_view value = text.substr(valueStart);
    return value.substr(0, value.find(';'));
}

}  // namespace

std::optional<std::string> FindParam(std::string_view text, std::string_view key) {
    const std::string upperText = UpperCase(text);
    const std::string upperKey = UpperCase(key);
    // The delimiters are tried in this order, and the first one that matches anywhere wins: in
    // "x:k=1;k=2", the ";K=" match gives "2" even though ":k=" comes earlier.
    for (char delimiter : {';', ':', '?'}) {
        std::string needle;
        needle.reserve(upperKey.size() + 2);
        needle += delimiter;
        needle += upperKey;
        needle += '=';
        const std::size_t at = upperText.find(needle);
        if (at != std::string::npos) {
            return std::string(ValueAt(text, at + needle.size()));
        }
    }
    // The start of the text is checked only after the delimiters, so "k=1;k=2" gives "2", not "1".
    const std::string atStart = upperKey + "=";
    if (upperText.starts_with(atStart)) {
        return std::string(ValueAt(text, atStart.size()));
    }
    return std::nullopt;
}

Found<std::string> ParamText(std::string_view text, std::string_view key,
                             std::string_view fallback) {
    if (auto value = FindParam(text, key)) {
        return {true, std::move(*value)};
    }
    return {false, std::string(fallback)};
}

Found<int> ParamInt(std::string_view text, std::string_view key, int fallback) {
    if (auto value = FindParam(text, key)) {
        // A value that is present but not a whole integer is reported as not found, with the
        // fallback.
        if (auto number = ParseInt(*value)) {
            return {true, *number};
        }
    }
    return {false, fallback};
}

Found<bool> ParamFlag(std::string_view text, std::string_view key, bool fallback) {
    // The fallback becomes "1" or "", so a missing key reproduces it; only the exact text "1"
    // counts as true.
    Found<std::string> value = ParamText(text, key, fallback ? "1" : "");
    return {value.found, value.value == "1"};
}

Found<bool> ParamFlagIfPresent(std::string_view text, std::string_view key, bool current) {
    if (auto value = FindParam(text, key)) {
        return {true, *value == "1"};
    }
    return {false, current};
}

std::string GetParam(std::string_view text, std::string_view key, std::string_view fallback) {
    const std::string needle = UpperCase(key) + "=";
    const std::size_t at = UpperCase(text).find(needle);
    if (at == std::string::npos) {
        return std::string(fallback);
    }
    // The value is cut to at most kMaxLooseValue characters first, and only then at the next ";".
    std::string_view value = text.substr(at + needle.size(), kMaxLooseValue);
    return std::string(value.substr(0, value.find(';')));
}

int GetParamInt(std::string_view text, std::string_view key, int fallback) {
    // The fallback goes in as text, so a missing key parses back to the fallback, and a present
    // non-integer value falls back through value_or.
    return ParseInt(GetParam(text, key, std::to_string(fallback))).value_or(fallback);
}

bool GetParamBool(std::string_view text, std::string_view key, bool fallback) {
    return GetParamInt(text, key, fallback ? 1 : 0) == 1;
}

}  // namespace kelwise
