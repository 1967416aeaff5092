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

// A space inside a link that makes the link's line at least 20 pixels tall (one and a half times
// the viewer's font), so that a link of small text or a small icon is still an easy target; it
// shows as a plain space. A font size, not a style: the viewer lets an enclosing <font size>
// override a style's size.
inline constexpr std::string_view kTallLinkSpace = "<font size=5>&nbsp;</font>";

}  // namespace kelwise
