#pragma once
// Texts from outside (device names, record keys) placed inside generated HTML attribute values.

#include <string>
#include <string_view>

namespace kelwise {

// "&", "<" and ">" as entities: text content of HTML and XML.
std::string HtmlText(std::string_view text);

// "&", double quote, "<" and ">" as entities, so that the text cannot end the attribute or start
// markup of its own; the viewer shows and delivers the original text.
std::string HtmlAttributeText(std::string_view text);

}  // namespace kelwise
