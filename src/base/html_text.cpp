/*
 * Turns the markup characters of a text into entities, one character at a time, for text content
 * and for attribute values. The two forms share one loop and differ only in the double quote.
 */
#include "base/html_text.h"

namespace kelwise {

namespace {

std::string Encoded(std::string_view text, bool quotes) {
    std::string out;
    // Reserves the unchanged length; each entity grows the result past it.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                // Text content keeps the quote as it is; only the attribute form turns it into an
                // entity.
                out += quotes ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string HtmlText(std::string_view text) {
    return Encoded(text, false);
}

std::string HtmlAttributeText(std::string_view text) {
    return Encoded(text, true);
}

}  // namespace kelwise
