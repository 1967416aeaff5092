/*
 * ASCII-only case folding, case-insensitive comparison and search, trimming, splitting and hex
 * digit values. The case-insensitive functions all compare through UpperChar, so bytes outside a–z
 * and A–Z, including bytes with the high bit set, only ever match themselves.
 */
#include "base/text_util.h"

namespace kelwise {

char UpperChar(char c) {
    // Only a–z move; every other byte, whatever its sign as char, comes back unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = UpperChar(c);
    }
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Different lengths never match, so no byte is compared.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Tries each window of the needle's length from `from` on. An empty needle is found at `from`
// itself when `from` is within the text; a `from` past the end gives npos because the loop never
// starts.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.size() > text.size()) {
        return std::string_view::npos;
    }
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, needle.size()), needle)) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    // Only space, tab, CR and LF are blanks; other control characters stay.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Adjacent or trailing separators give empty parts: "a,,b" gives "a", "", "b" and "a," gives "a",
// "".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// "x\r\ny\n" splits into "x\r", "y", ""; the CR is dropped and the final empty part removed,
// leaving "x", "y". Only one trailing empty line goes, so "x\n\n" gives "x", "". An empty text
// gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines = Split(text, '\n');
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace kelwise
