#pragma once
// Turns a page as the page builders write it (old-style HTML: unquoted attribute values, bare hex
// colours, form buttons, link targets and picture names that are command words rather than
// addresses) into HTML that QTextBrowser shows the way a web browser would.
//
// Tags are read the way browsers read them, and every attribute is written back quoted. Link
// targets and picture names never reach Qt as written: Qt would take them for URLs and change
// them. Each is replaced by a short reference ("kwlink:3", "kwimg:0") into tables that keep the
// texts exactly as the page wrote them (with character references decoded, as a browser reads an
// attribute). Form buttons become a picture of a button inside a link whose reference leads to
// the button's click text, and pictures side by side within <nobr> one picture. Plain C++, so
// that it can be tested and fuzzed without a screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

inline constexpr std::string_view kLinkRef = "kwlink:";
inline constexpr std::string_view kControlRef = "kwctl:";
inline constexpr std::string_view kImageRef = "kwimg:";
inline constexpr std::string_view kButtonRef = "kwbtn:";
inline constexpr std::string_view kGroupRef = "kwgrp:";

struct PageImage {
    std::string name;
    std::string alt;
    bool operator==(const PageImage&) const = default;
};

struct PageButton {
    std::string label;
    bool enabled = true;
    bool operator==(const PageButton&) const = default;
};

enum class PictureAlign : std::uint8_t { Bottom, Middle, Top };

// One picture of a group shown as one.
struct GroupPart {
    std::size_t image = 0;  // index into the images
    int width = 0;          // as the tag asks; 0 for the picture's own size
    int height = 0;
    PictureAlign align = PictureAlign::Bottom;
    bool operator==(const GroupPart&) const = default;
};

struct NormalisedHtml {
    std::string html;
    std::vector<std::string> links;     // kLinkRef + index: link targets
    std::vector<std::string> controls;  // kControlRef + index: click texts of form buttons
    std::vector<PageImage> images;      // kImageRef + index: one per distinct name and alt text
    std::vector<PageButton> buttons;    // kButtonRef + index: pictures of form buttons
    // kGroupRef + index: pictures side by side within <nobr>, left to right, shown as one
    // picture so that no line break comes between them.
    std::vector<std::vector<GroupPart>> groups;
};

NormalisedHtml NormaliseLegacyHtml(std::string_view page);

// An attribute value as a browser hands it on: "&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
// "&nbsp;" and numeric character references decoded, everything else kept as written.
std::string DecodeAttributeValue(std::string_view value);

// The table index in a reference such as "kwimg:12"; -1 when `ref` is not one of `prefix`.
long ParseReference(std::string_view ref, std::string_view prefix);

}  // namespace kelwise
