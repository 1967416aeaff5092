/*
 * Writes control characters, "%" and any characters the caller lists as "%" with two upper-case
 * hex digits, and reads such escapes back, turning raw control characters into blanks.
 */
#include "base/escaping.h"

#include "base/text_util.h"

namespace kelwise {

namespace {

void AppendEscape(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
}

}  // namespace

std::string EscapeTextAlso(std::string_view text, std::string_view extra) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // Escaping "%" itself keeps the round trip exact: a literal "%41" becomes "%2541", and
        // UnescapeText gives back "%41".
        if (code < 32 || c == '%' || extra.find(c) != std::string_view::npos) {
            AppendEscape(out, code);
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapeText(std::string_view text) {
    return EscapeTextAlso(text, {});
}

std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Needs two more characters, both hex digits; otherwise only the "%" is dropped.
            if (i + 2 < text.size()) {
                const int high = HexDigitValue(text[i + 1]);
                const int low = HexDigitValue(text[i + 2]);
                if (high >= 0 && low >= 0) {
                    // A decoded byte below 32 is kept as it is; only raw control characters become
                    // blanks.
                    out += static_cast<char>(high * 16 + low);
                    i += 2;
                }
            }
            continue;
        }
        out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    return out;
}

}  // namespace kelwise
