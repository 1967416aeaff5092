/*
 * Escapes text for an HTML attribute by replacing &, ", < and > with entity references and copying
 * every other character, single quotes included.
 */
#include "storage/html_text.h"

namespace kelwise {

std::string HtmlAttributeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace kelwise
