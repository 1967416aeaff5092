/*
 * Rewrites old, loosely written HTML into markup that Qt's rich-text engine shows much as a
 * browser would. A Normaliser walks the page once, copying text and writing each tag again. Link,
 * image and button references become a kind prefix plus an index into side tables of the
 * NormalisedHtml result, which ParseReference reads back. Colour attributes become "#rrggbb",
 * pictures side by side inside <nobr> merge into groups, and a <br> that ends a block is dropped.
 * DecodeAttributeValue turns character references into UTF-8 for every value that is stored or
 * parsed.
 */
#include "widgets/legacy_html.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "base/text_util.h"
#include "widgets/legacy_colour.h"

namespace kelwise {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Names of tags and attributes that Qt's parser reads as one word.
bool IsPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != ':' && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

bool IsColourAttribute(std::string_view name) {
    for (const std::string_view colour :
         {"bgcolor", "color", "text", "link", "vlink", "alink", "bordercolor"}) {
        if (EqualsNoCase(name, colour)) {
            return true;
        }
    }
    return false;
}

void AppendUtf8(std::string& out, unsigned code) {
    // Zero, surrogates and values above U+10FFFF all become U+FFFD. Every other value is encoded
    // in one to four bytes; for example, 0xE9 gives C3 A9.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A numeric character reference after "&#"; returns the characters it used, 0 when none.
std::size_t ReadNumericReference(std::string_view text, std::string& out) {
    std::size_t at = 0;
    // An "x" or "X" straight after "&#" selects hexadecimal digits.
    const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
    if (hex) {
        ++at;
    }
    const std::size_t first = at;
    unsigned long code = 0;
    while (at < text.size()) {
        const int digit = hex ? HexDigitValue(text[at]) : (IsDigit(text[at]) ? text[at] - '0' : -1);
        if (digit < 0) {
            break;
        }
        // Clamping at 0x110000 keeps a long run of digits from overflowing, and any clamped value
        // is then written as U+FFFD.
        code = std::min<unsigned long>(code * (hex ? 16 : 10) + static_cast<unsigned>(digit),
                                       0x110000);
        ++at;
    }
    // "&#" or "&#x" with no digits after it uses nothing, so the caller keeps the "&" as text.
    if (at == first) {
        return 0;
    }
    // The semicolon is optional, so "&#65" still gives "A".
    if (at < text.size() && text[at] == ';') {
        ++at;
    }
    AppendUtf8(out, static_cast<unsigned>(code));
    return at;
}

// Name and value are views into the page, so they are valid only while the page text lives.
struct Attribute {
    std::string_view name;
    std::string_view value;  // as written, without its quotes
    bool hasValue = false;
};

using Attributes = std::vector<Attribute>;

// Names are compared without letter case, and the first match wins.
const Attribute* Find(const Attributes& attributes, std::string_view name) {
    for (const Attribute& a : attributes) {
        if (EqualsNoCase(a.name, name)) {
            return &a;
        }
    }
    return nullptr;
}

std::string DecodedOr(const Attribute* attribute, std::string_view fallback) {
    return attribute ? DecodeAttributeValue(attribute->value) : std::string(fallback);
}

// A width or height in pixels, at most 4096; 0 for none or a percentage.
int PixelSize(const Attribute* attribute) {
    const std::string text(Trim(DecodedOr(attribute, "")));
    // Five digits at most keeps the int from overflowing before the clamp. For example, "50%"
    // gives 0 and "99999" gives 4096.
    if (text.empty() || text.size() > 5) {
        return 0;
    }
    int pixels = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return 0;
        }
        pixels = pixels * 10 + (c - '0');
    }
    return std::min(pixels, 4096);
}

PictureAlign AlignmentOf(const Attribute* attribute) {
    const std::string align = LowerCase(Trim(DecodedOr(attribute, "")));
    if (align == "top" || align == "texttop") {
        return PictureAlign::Top;
    }
    if (align == "middle" || align == "absmiddle" || align == "center") {
        return PictureAlign::Middle;
    }
    // Anything else, a missing attribute included, aligns to the bottom.
    return PictureAlign::Bottom;
}

// Holds the page and the output being built; Run must be called at most once, because it moves the
// result out.
class Normaliser {
  public:
    // The extra room allows for tags that come out longer than they went in.
    explicit Normaliser(std::string_view page) : s_(page) { out_.html.reserve(page.size() + 64); }

    NormalisedHtml Run() {
        std::size_t at = 0;
        // Text up to each "<" is copied unchanged, and the markup reader returns where scanning
        // resumes.
        while (at < s_.size()) {
            const std::size_t lt = s_.find('<', at);
            if (lt == std::string_view::npos) {
                WriteText(s_.substr(at));
                break;
            }
            WriteText(s_.substr(at, lt - at));
            at = ReadMarkup(lt);
        }
        return std::move(out_);
    }

  private:
    void WriteText(std::string_view text) {
        // Only non-blank text ends the start of a cell; blanks between <td> and <nobr> do not.
        if (cellStart_ && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            cellStart_ = false;
        }
        out_.html.append(text);
    }

    // Inline formatting that may stand between a cell's start and its <nobr>.
    static bool IsInlineFormatting(std::string_view name) {
        for (const char* tag : {"font", "b", "i", "u", "em", "strong", "small", "big"}) {
            if (EqualsNoCase(name, tag)) {
                return true;
            }
        }
        return false;
    }

    // Returning '\0' past the end lets the lookahead skip bounds checks.
    char At(std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

    std::size_t SkipPast(std::size_t from, std::string_view end) const {
        // When the end marker is missing, the rest of the page is skipped, so an unclosed comment
        // hides everything after it.
        const std::size_t found = s_.find(end, std::min(from, s_.size()));
        return found == std::string_view::npos ? s_.size() : found + end.size();
    }

    // Everything that starts with "<"; returns where the text goes on.
    std::size_t ReadMarkup(std::size_t lt) {
        const std::size_t next = lt + 1;
        if (IsLetter(At(next))) {
            return ReadStartTag(lt);
        }
        if (At(next) == '/') {
            if (IsLetter(At(next + 1))) {
                return ReadEndTag(lt);
            }
            // A "</" at the very end of the page is shown as text.
            if (next + 1 >= s_.size()) {
                out_.html += "&lt;/";
                return s_.size();
            }
            return SkipPast(next + 1, ">");  // "</>" and other stray end tags show nothing
        }
        if (At(next) == '!') {
            if (s_.substr(next).starts_with("!--")) {
                const std::size_t body = next + 3;
                // "<!-->" and "<!--->" close at once, as empty comments.
                if (At(body) == '>') {
                    return body + 1;
                }
                if (At(body) == '-' && At(body + 1) == '>') {
                    return body + 2;
                }
                return SkipPast(body, "-->");
            }
            return SkipPast(next, ">");  // declarations such as <!DOCTYPE ...>
        }
        if (At(next) == '?') {
            return SkipPast(next, ">");
        }
        // For example, "a < b" becomes "a &lt; b", and scanning resumes right after the "<".
        out_.html += "&lt;";  // a "<" that starts no tag is text
        return next;
    }

    std::size_t TagNameEnd(std::size_t from) const {
        while (from < s_.size() && !IsSpace(s_[from]) && s_[from] != '/' && s_[from] != '>') {
            ++from;
        }
        return from;
    }

    // Reads attributes up to and including the closing ">"; false when the text ends first (a
    // browser then drops the whole tag).
    bool ReadAttributes(std::size_t& at, Attributes& attributes) const {
        const std::size_t n = s_.size();
        while (true) {
            // A "/" between attributes is skipped like a blank, so "<br/>" and "<img .../>" read
            // normally.
            while (at < n && (IsSpace(s_[at]) || s_[at] == '/')) {
                ++at;
            }
            if (at >= n) {
                return false;
            }
            if (s_[at] == '>') {
                ++at;
                return true;
            }
            const std::size_t nameStart = at++;  // the first character may even be "="
            while (at < n && !IsSpace(s_[at]) && s_[at] != '/' && s_[at] != '>' && s_[at] != '=') {
                ++at;
            }
            Attribute attribute{s_.substr(nameStart, at - nameStart), {}, false};
            std::size_t after = at;
            while (after < n && IsSpace(s_[after])) {
                ++after;
            }
            // Blanks may stand on either side of "=".
            if (after < n && s_[after] == '=') {
                at = after + 1;
                while (at < n && IsSpace(s_[at])) {
                    ++at;
                }
                if (at >= n) {
                    return false;
                }
                attribute.hasValue = true;
                const char quote = s_[at];
                if (quote == '"' || quote == '\'') {
                    const std::size_t close = s_.find(quote, at + 1);
                    if (close == std::string_view::npos) {
                        return false;
                    }
                    attribute.value = s_.substr(at + 1, close - at - 1);
                    at = close + 1;
                } else if (quote != '>') {
                    const std::size_t start = at;
                    while (at < n && !IsSpace(s_[at]) && s_[at] != '>') {
                        ++at;
                    }
                    attribute.value = s_.substr(start, at - start);
                }
            } else {
                at = after;
            }
            // The first of several attributes with the same name is kept.
            if (!Find(attributes, attribute.name)) {  // a repeated attribute is ignored
                attributes.push_back(attribute);
            }
        }
    }

    // Reads a tag's name and attributes from `nameStart`; returns where the text goes on, or
    // npos when the text ends inside the tag.
    std::size_t ReadTag(std::size_t nameStart, std::string_view& name,
                        Attributes& attributes) const {
        std::size_t at = TagNameEnd(nameStart);
        name = s_.substr(nameStart, at - nameStart);
        return ReadAttributes(at, attributes) ? at : std::string_view::npos;
    }

    std::size_t ReadEndTag(std::size_t lt) {
        std::string_view name;
        Attributes ignored;
        // The attributes of an end tag are read only to find where the tag ends.
        const std::size_t at = ReadTag(lt + 2, name, ignored);
        if (at == std::string_view::npos) {
            return s_.size();
        }
        // A </nobr> with no <nobr> open falls through and is written like any other end tag.
        if (EqualsNoCase(name, "nobr") && nobrDepth_ > 0) {
            --nobrDepth_;
            // Each </nobr> closes with the kind its <nobr> was opened as, a nowrap div or a nobr.
            const bool block = nobrBlocks_.back();
            nobrBlocks_.pop_back();
            out_.html += block ? "</div>" : "</nobr>";
            return at;
        }
        // End tags whose names Qt would not read as one word are dropped.
        if (IsPlainName(name)) {
            if (EndsBlock(name)) {
                DropTrailingBreak();
            }
            out_.html += "</";
            out_.html += name;
            out_.html += '>';
        }
        return at;
    }

    static bool EndsBlock(std::string_view name) {
        for (const char* tag : {"td", "th", "p", "div", "li"}) {
            if (EqualsNoCase(name, tag)) {
                return true;
            }
        }
        return false;
    }

    // A browser shows no empty line for a <br> that ends a block; Qt does.
    void DropTrailingBreak() {
        std::string& html = out_.html;
        // The <br> is dropped only if nothing but blanks has been written after it. A recorded end
        // past the output's length means the output has been cut back since.
        if (lastBreak_ == std::string::npos || lastBreakEnd_ > html.size() ||
            html.find_first_not_of(" \t\r\n", lastBreakEnd_) != std::string::npos) {
            return;
        }
        html.erase(lastBreak_, lastBreakEnd_ - lastBreak_);
        lastBreak_ = std::string::npos;
    }

    std::size_t ReadStartTag(std::size_t lt) {
        std::string_view name;
        Attributes attributes;
        const std::size_t at = ReadTag(lt + 1, name, attributes);
        if (at == std::string_view::npos) {
            return s_.size();
        }
        if (EqualsNoCase(name, "nobr")) {
            ++nobrDepth_;
            // Qt lays out a table as if <nobr> were not there and squeezes the cell to a letter's
            // width. A browser keeps the run on one line; so does a block that does not wrap,
            // which changes nothing at the start of a cell.
            nobrBlocks_.push_back(cellStart_);
            // For example, "<td><b><nobr>" becomes "<td><b><div style=\"white-space:nowrap\">",
            // while a <nobr> inside running text stays a <nobr>.
            out_.html += cellStart_ ? "<div style=\"white-space:nowrap\">" : "<nobr>";
            cellStart_ = false;
            return at;
        }
        if (IsPlainName(name)) {
            // The start is taken before writing, so a <br> tag's exact span can be erased later.
            const std::size_t start = out_.html.size();
            WriteStartTag(name, attributes);
            if (EqualsNoCase(name, "br")) {
                lastBreak_ = start;
                lastBreakEnd_ = out_.html.size();
            }
        }
        // A new cell opens the start of a cell; inline formatting keeps it open, and any other tag
        // closes it.
        if (EqualsNoCase(name, "td") || EqualsNoCase(name, "th")) {
            cellStart_ = true;
        } else if (!IsInlineFormatting(name)) {
            cellStart_ = false;
        }
        // Style sheets are text up to their end tag; scripts are not shown at all.
        const bool style = EqualsNoCase(name, "style");
        if (style || EqualsNoCase(name, "script")) {
            std::size_t end = at;
            // The end tag must be followed by ">", "/" or a blank, so "</styles" does not end a
            // style sheet. Without an end tag, the rest of the page belongs to it.
            while ((end = FindNoCase(s_, std::string("</") + std::string(name), end)) !=
                   std::string_view::npos) {
                const char after = At(end + 2 + name.size());
                if (after == '>' || after == '/' || IsSpace(after)) {
                    break;
                }
                ++end;
            }
            if (end == std::string_view::npos) {
                end = s_.size();
            }
            if (style) {
                // Style text is copied as written, and script text is dropped.
                out_.html.append(s_.substr(at, end - at));
            }
            return end;
        }
        return at;
    }

    void WriteStartTag(std::string_view name, const Attributes& attributes) {
        if (EqualsNoCase(name, "input") && WriteButton(attributes)) {
            return;
        }
        const bool link = EqualsNoCase(name, "a");
        const bool image = EqualsNoCase(name, "img");
        std::string& html = out_.html;
        // The tag's start is kept so JoinPicture can replace or cut off this tag.
        const std::size_t tagStart = html.size();
        std::optional<GroupPart> part;
        html += '<';
        html += name;
        for (const Attribute& a : attributes) {
            // Attributes whose names Qt would not read as one word are left out.
            if (!IsPlainName(a.name)) {
                continue;
            }
            if (link && EqualsNoCase(a.name, "href")) {
                // The href becomes a link reference, and the decoded target is stored at that
                // index in links.
                WriteReference(a.name, kLinkRef, out_.links.size());
                out_.links.push_back(DecodeAttributeValue(a.value));
                continue;
            }
            // A src counts only on <img>, but background counts on any tag. An empty name falls
            // through and is written as an ordinary attribute.
            if ((image && EqualsNoCase(a.name, "src")) || EqualsNoCase(a.name, "background")) {
                PageImage picture{DecodeAttributeValue(a.value),
                                  image ? DecodedOr(Find(attributes, "alt"), "") : ""};
                if (!picture.name.empty()) {
                    const std::size_t index = ImageIndex(std::move(picture));
                    if (image) {
                        // Only <img> yields a group part, carrying its size and alignment.
                        part = GroupPart{index, PixelSize(Find(attributes, "width")),
                                         PixelSize(Find(attributes, "height")),
                                         AlignmentOf(Find(attributes, "align"))};
                    }
                    WriteReference(a.name, kImageRef, index);
                    continue;
                }
            }
            if (IsColourAttribute(a.name)) {
                // Unreadable colours are left out, as a browser ignores them.
                if (const auto rgb = ParseLegacyColour(DecodeAttributeValue(a.value))) {
                    html += ' ';
                    html += a.name;
                    // For example, bgcolor=e0e0e0 becomes bgcolor="#e0e0e0".
                    html += "=\"" + HashColour(*rgb) + '"';
                }
                continue;
            }
            // Other attributes are always written in double quotes. Their value keeps its
            // character references, and only quotes and angle brackets are escaped; an attribute
            // with no value is written bare.
            html += ' ';
            html += a.name;
            if (a.hasValue) {
                html += "=\"";
                for (const char c : a.value) {
                    switch (c) {
                        case '"':
                            html += "&quot;";
                            break;
                        case '<':
                            html += "&lt;";
                            break;
                        case '>':
                            html += "&gt;";
                            break;
                        default:
                            html += c;
                    }
                }
                html += '"';
            }
        }
        html += '>';
        // Pictures are joined only inside <nobr>.
        if (part && nobrDepth_ > 0) {
            JoinPicture(tagStart, *part);
        }
    }

    // Qt may break a line before any picture, a browser never within <nobr>: pictures that
    // stand side by side there (a skill strip beside its chord diagram) become one picture.
    void JoinPicture(std::size_t tagStart, const GroupPart& part) {
        std::string& html = out_.html;
        // Any text or tag between two pictures starts a new run with the later picture.
        if (!lastPicture_ || lastPicture_->end != tagStart) {
            lastPicture_ = LastPicture{tagStart, html.size(), part, -1};
            return;
        }
        LastPicture& last = *lastPicture_;
        // At the second adjacent picture, the first one's tag is replaced by a single group
        // reference, and the group begins with the first picture's part.
        if (last.group < 0) {
            last.group = static_cast<long>(out_.groups.size());
            out_.groups.push_back({last.part});
            html.resize(last.start);
            html += "<img";
            WriteReference("src", kGroupRef, static_cast<std::size_t>(last.group));
            html += '>';
            last.end = html.size();
        } else {
            // Each later adjacent picture's tag is cut off, and its part joins the group. For
            // example, three adjacent <img> tags become one group reference with three parts.
            html.resize(tagStart);
        }
        out_.groups[static_cast<std::size_t>(last.group)].push_back(part);
    }

    void WriteReference(std::string_view attribute, std::string_view kind, std::size_t index) {
        out_.html += ' ';
        out_.html += attribute;
        out_.html += "=\"";
        out_.html += kind;
        // The attribute value is the kind prefix followed by the decimal index, which
        // ParseReference reads back.
        out_.html += std::to_string(index);
        out_.html += '"';
    }

    // Form buttons, which Qt does not show: a picture of the button, inside a link to its click
    // text unless it is disabled or has none.
    bool WriteButton(const Attributes& attributes) {
        const std::string type = LowerCase(Trim(DecodedOr(Find(attributes, "type"), "")));
        // Every other input type returns false and is written as an ordinary tag.
        if (type != "button" && type != "submit" && type != "reset") {
            return false;
        }
        const std::string_view fallback =
            type == "submit" ? "Submit" : (type == "reset" ? "Reset" : "");
        PageButton button{DecodedOr(Find(attributes, "value"), fallback),
                          Find(attributes, "disabled") == nullptr};
        const Attribute* click = Find(attributes, "onclick");
        const bool clickable = button.enabled && click != nullptr;
        std::size_t index = 0;
        // Buttons with the same label and enabled state share one entry in buttons.
        const auto known = buttonIndex_.find({button.label, button.enabled});
        if (known != buttonIndex_.end()) {
            index = known->second;
        } else {
            index = out_.buttons.size();
            buttonIndex_.emplace(std::make_pair(button.label, button.enabled), index);
            out_.buttons.push_back(std::move(button));
        }
        // Each clickable button gets its own controls entry, even when it shares a button picture.
        if (clickable) {
            out_.html += "<a";
            WriteReference("href", kControlRef, out_.controls.size());
            out_.html += '>';
            out_.controls.push_back(DecodeAttributeValue(click->value));
        }
        out_.html += "<img";
        WriteReference("src", kButtonRef, index);
        out_.html += " align=\"middle\">";
        if (clickable) {
            out_.html += "</a>";
        }
        return true;
    }

    std::size_t ImageIndex(PageImage picture) {
        // Images are deduplicated by name and alt text together, so the same file with different
        // alt text gets two entries.
        const auto key = std::make_pair(picture.name, picture.alt);
        const auto known = imageIndex_.find(key);
        if (known != imageIndex_.end()) {
            return known->second;
        }
        const std::size_t index = out_.images.size();
        imageIndex_.emplace(key, index);
        out_.images.push_back(std::move(picture));
        return index;
    }

    std::string_view s_;
    NormalisedHtml out_;
    std::map<std::pair<std::string, std::string>, std::size_t> imageIndex_;
    std::map<std::pair<std::string, bool>, std::size_t> buttonIndex_;
    int nobrDepth_ = 0;
    // Whether each open <nobr> was written as a block that does not wrap.
    std::vector<bool> nobrBlocks_;
    // Nothing but inline formatting has come since the start of a table cell.
    bool cellStart_ = false;
    // Where the last <br> was written.
    std::size_t lastBreak_ = std::string::npos;
    // The end of that <br> in the output; the span from lastBreak_ to here is what
    // DropTrailingBreak erases.
    std::size_t lastBreakEnd_ = 0;
    struct LastPicture {
        std::size_t start = 0;  // of its tag in the output
        std::size_t end = 0;
        GroupPart part;
        // Stays -1 until a second picture joins this one.
        long group = -1;  // the group it has become part of
    };
    std::optional<LastPicture> lastPicture_;  // the last picture written within <nobr>
};

}  // namespace

std::string DecodeAttributeValue(std::string_view value) {
    // Only these six named references are decoded, each only with its semicolon; any other name
    // keeps its "&" as text.
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp;", "&"},   {"lt;", "<"},   {"gt;", ">"},
        {"quot;", "\""}, {"apos;", "'"}, {"nbsp;", "\xC2\xA0"}};
    std::string out;
    out.reserve(value.size());
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t amp = value.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(value.substr(at));
            break;
        }
        out.append(value.substr(at, amp - at));
        at = amp + 1;
        const std::string_view rest = value.substr(at);
        if (rest.starts_with('#')) {
            // A "&#" with no digits after it falls through, and its "&" is kept.
            if (const std::size_t used = ReadNumericReference(rest.substr(1), out)) {
                at += 1 + used;
                continue;
            }
        } else {
            bool decoded = false;
            for (const auto& [name, text] : kNamed) {
                if (rest.starts_with(name)) {
                    out += text;
                    at += name.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded) {
                continue;
            }
        }
        // A "&" that starts no known reference is kept as text, and scanning resumes right after
        // it.
        out += '&';
    }
    return out;
}

long ParseReference(std::string_view ref, std::string_view prefix) {
    // The prefix is matched without letter case. At most nine digits are allowed, so the index
    // fits in a long; any other text gives -1.
    if (!StartsWithNoCase(ref, prefix)) {
        return -1;
    }
    const std::string_view digits = ref.substr(prefix.size());
    if (digits.empty() || digits.size() > 9) {
        return -1;
    }
    long index = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) {
            return -1;
        }
        index = index * 10 + (c - '0');
    }
    return index;
}

NormalisedHtml NormaliseLegacyHtml(std::string_view page) {
    // A fresh Normaliser is used for each page, since Run moves its result out.
    return Normaliser(page).Run();
}

}  // namespace kelwise
