#include "widgets/legacy_colour.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QColor>
#include <QString>

#include "base/qt_colour.h"
#include "base/text_util.h"

namespace kelwise {

namespace {

// The one CSS colour name Qt does not know (it came after the SVG names Qt reads).
constexpr std::string_view kRebeccaPurple = "rebeccapurple";
constexpr Colour kRebeccaPurpleColour = Colour::FromHexRgb(0x663399);

bool AllAsciiLetters(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string_view TrimAsciiSpace(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Length of the UTF-8 sequence that starts with `lead`; a stray byte counts as one character.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    return 1;
}

}  // namespace

std::optional<Colour> NamedColour(std::string_view name) {
    // Qt would also take "light blue" or "#fff" as names; a browser reads those as hex digits.
    if (!AllAsciiLetters(name)) {
        return std::nullopt;
    }
    const std::string lower = LowerCase(name);
    if (lower == kRebeccaPurple) {
        return kRebeccaPurpleColour;
    }
    const QString qtName = QString::fromLatin1(lower.data(), static_cast<qsizetype>(lower.size()));
    if (lower == "transparent" || !QColor::isValidColorName(qtName)) {
        return std::nullopt;
    }
    return FromQColor(QColor::fromString(qtName));
}

std::string HashColour(Colour colour) {
    std::string text = "#";
    text += LowerCase(HtmlColour(colour));
    return text;
}

std::optional<Colour> ParseLegacyColour(std::string_view value) {
    value = TrimAsciiSpace(value);
    if (value.empty() || EqualsNoCase(value, "transparent")) {
        return std::nullopt;
    }
    if (const auto named = NamedColour(value)) {
        return named;
    }
    if (value.size() == 4 && value[0] == '#' && HexDigitValue(value[1]) >= 0 &&
        HexDigitValue(value[2]) >= 0 && HexDigitValue(value[3]) >= 0) {
        return MakeColour(HexDigitValue(value[1]) * 17, HexDigitValue(value[2]) * 17,
                          HexDigitValue(value[3]) * 17);
    }

    // One digit per character: characters beyond the 16-bit range count as "00", every other
    // character that is not a hex digit as "0"; at most 128 characters are read.
    std::string digits;
    for (std::size_t i = 0; i < value.size() && digits.size() < 128;) {
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(value[i])), value.size() - i);
        if (length == 1) {
            digits += HexDigitValue(value[i]) >= 0 ? value[i] : '0';
        } else {
            digits += length == 4 ? "00" : "0";
        }
        i += length;
    }
    digits.resize(std::min<std::size_t>(digits.size(), 128));
    if (!digits.empty() && value[0] == '#') {
        digits.erase(0, 1);
    }
    while (digits.empty() || digits.size() % 3 != 0) {
        digits += '0';
    }

    std::size_t length = digits.size() / 3;
    std::array<std::string, 3> parts;
    for (std::size_t i = 0; i < 3; ++i) {
        parts[i] = digits.substr(i * length, length);
    }
    if (length > 8) {
        for (auto& part : parts) {
            part.erase(0, length - 8);
        }
        length = 8;
    }
    while (length > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
        for (auto& part : parts) {
            part.erase(0, 1);
        }
        --length;
    }
    std::array<int, 3> channels{};
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < std::min<std::size_t>(length, 2); ++i) {
            channels[c] = channels[c] * 16 + HexDigitValue(parts[c][i]);
        }
    }
    return MakeColour(channels[0], channels[1], channels[2]);
}

}  // namespace kelwise
