// Reading and writing of XML node trees: the parser and the writer.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "base/html_text.h"
#include "base/text_util.h"
#include "storage/xml_node.h"

namespace kelwise {

namespace {

// Bytes requested from the source per refill; a tag or text longer than this is gathered across
// several refills by ReadUpTo.
constexpr std::size_t kReadBufferSize = 100000;
// Nesting deeper than this is not a document the program wrote; the bound keeps a hostile text
// from exhausting the stack.
constexpr int kMaxDepth = 500;

// True only for a nonempty run of ASCII digits, so a leading minus sign, which from_chars accepts
// for signed types, never parses.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parses the whole text as a non-negative number; false when any character is not a digit or the
// value overflows T, e.g. "99999999999" fails for int but fits std::int64_t.
template <typename T>
bool ParseDigits(std::string_view text, T& value) {
    if (!AllDigits(text)) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Characters of a document, read through a buffer; the position can jump over attachments.
class XmlInput {
  public:
    explicit XmlInput(std::shared_ptr<ByteSource> source)
        : source_(std::move(source)), buffer_(kReadBufferSize) {}

    // Appends characters up to and including `c`; false when the source ends first.
    bool ReadUpTo(char c, std::string& work) {
        // Each pass searches only the unread part of the buffer; on a miss all of it is appended
        // and the buffer refilled, so `work` keeps the partial text even when false is returned.
        for (;;) {
            const char* start = buffer_.data() + position_;
            const std::size_t available = length_ - position_;
            if (const void* found = std::memchr(start, c, available)) {
                const auto count =
                    static_cast<std::size_t>(static_cast<const char*>(found) - start) + 1;
                work.append(start, count);
                position_ += count;
                return true;
            }
            work.append(start, available);
            position_ = length_;
            if (!Refill()) {
                return false;
            }
        }
    }

    // Absolute offset in the source of the next unread byte; error messages and attachment
    // positions use it.
    std::int64_t Position() const { return bufferStart_ + static_cast<std::int64_t>(position_); }

    // Moves on by `count` bytes, at most to the end of the source.
    void Skip(std::int64_t count) {
        // Clamping to the bytes left keeps the position inside the source: a BINARY_SIZE of
        // 99999999999 on a short text lands at its end, where the next ReadUpTo fails.
        const std::int64_t remaining = source_->Size() - Position();
        count = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(remaining, 0));
        if (count <= static_cast<std::int64_t>(length_ - position_)) {
            position_ += static_cast<std::size_t>(count);
            return;
        }
        // A jump past the buffer empties it and moves its start to the target; with length_ 0 the
        // next Refill adds nothing to bufferStart_ and reads from exactly there.
        bufferStart_ = Position() + count;
        length_ = 0;
        position_ = 0;
    }

    const std::shared_ptr<ByteSource>& Source() const { return source_; }

  private:
    // Called only once the buffer is used up, so the next block starts length_ bytes further on;
    // zero bytes read means the source has ended.
    bool Refill() {
        bufferStart_ += static_cast<std::int64_t>(length_);
        length_ = source_->ReadAt(bufferStart_, buffer_.data(), buffer_.size());
        position_ = 0;
        return length_ > 0;
    }

    std::shared_ptr<ByteSource> source_;
    std::vector<char> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
};

// Shared by every node of one parse: the first error, which stops every level, and the nesting
// depth below the node the parse began at.
struct XmlReadState {
    std::string error;
    int depth = 0;
};

namespace {

// Only the first error is kept, with the input position appended, so the message points to where
// reading stopped and not to where an outer node noticed it.
void SetError(XmlReadState& state, XmlInput& in, std::string_view text) {
    if (state.error.empty()) {
        state.error = std::string(text) + " - Position: " + std::to_string(in.Position());
    }
}

}  // namespace

std::string EncodeXmlText(std::string_view text) {
    return HtmlText(text);
}

// A single pass that never rescans its output: "&amp;lt;" becomes "&lt;", while character
// references and other entities such as "&nbsp;" stay as written.
std::string DecodeXmlText(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            out += text[i++];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reader

void TXMLNode::ReadFromStream(XmlInput& in, const std::string* startTag, XmlReadState& state) {
    // Clearing first makes a reload drop earlier attributes, children and text; when an earlier
    // level already failed, this node is left empty.
    Clear();
    if (!state.error.empty()) {
        return;
    }
    // The update lock means children added while parsing neither notify nor draw unique ids; ids
    // come only from UNI attributes.
    BeginUpdate();
    std::string tag;
    if (startTag != nullptr) {
        ParseStartTag(*startTag, in);
    } else {
        std::string skipped;
        if (!in.ReadUpTo('<', skipped)) {
            SetError(state, in, "Missing <tag> start tag");
        } else {
            tag.assign(1, '<');
            if (!in.ReadUpTo('>', tag)) {
                SetError(state, in, "Missing > at end of tag");
            } else {
                ParseStartTag(tag, in);
            }
        }
    }

    const std::string endTag = "</" + Name + ">";
    std::string content;
    while (state.error.empty()) {
        // The position is pending only right after a start tag carrying BINARY_SIZE, so this runs
        // once per node: it records where the bytes begin and jumps over them unscanned, since
        // they may hold '<' or '>'.
        if (HasAttachment() && Attachment->Position == TXMLBinaryInfo::kPositionPending) {
            // The attachment's bytes follow the start tag directly.
            Attachment->Position = in.Position();
            in.Skip(Attachment->Size);
        }
        content.clear();
        if (!in.ReadUpTo('<', content)) {
            SetError(state, in, "Missing </tag> end tag");
            break;
        }
        // Drops the '<' that ReadUpTo included, leaving the text since the previous tag.
        content.pop_back();
        tag.assign(1, '<');
        if (!in.ReadUpTo('>', tag)) {
            SetError(state, in, "Missing > at end of tag");
            break;
        }
        if (tag == endTag) {
            // Text between tags of a node with children is discarded.
            if (children_.empty() && !HasAttachment()) {
                Text = DecodeXmlText(content);
            }
            break;
        }
        // After an attachment only the end tag may follow; this message is set directly and
        // carries no position.
        if (HasAttachment()) {
            state.error = "Binary data not followed by closing tag";
            break;
        }
        // Processing instructions, declarations and comments are skipped.
        if (tag.size() >= 2 && (tag[1] == '?' || tag[1] == '!')) {
            continue;
        }
        const std::string_view inside = std::string_view(tag).substr(1, tag.size() - 2);
        if (inside.find_first_of("<>") != std::string_view::npos) {
            continue;
        }
        // Depth counts levels below the node the parse began at, so at most kMaxDepth nested
        // children are read before the error.
        if (state.depth >= kMaxDepth) {
            SetError(state, in, "Too deeply nested");
            break;
        }
        // The child gets the start tag already read and parses its attributes after it has a
        // parent, which UNI needs to raise the parent's next id.
        if (TXMLNode* child = AddChild(inside)) {
            ++state.depth;
            child->ReadFromStream(in, &tag, state);
            --state.depth;
        }
    }
    EndUpdate();
}

// The name runs to the first byte at or below 32; the rest is read as key="value" or key='value'
// pairs, and reading stops at the first pair lacking '=', an opening quote or its matching closing
// quote, keeping the pairs before it.
void TXMLNode::ParseStartTag(const std::string& tag, XmlInput& in) {
    std::string_view inside = tag;
    if (!inside.empty() && inside.front() == '<') {
        inside.remove_prefix(1);
    }
    if (!inside.empty() && inside.back() == '>') {
        inside.remove_suffix(1);
    }
    inside = Trim(inside);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && static_cast<unsigned char>(inside[nameEnd]) > 32) {
        ++nameEnd;
    }
    Name.assign(inside.substr(0, nameEnd));
    std::string_view rest = Trim(inside.substr(nameEnd));
    while (!rest.empty()) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            break;
        }
        const std::string key(Trim(rest.substr(0, equals)));
        rest = Trim(rest.substr(equals + 1));
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) {
            break;
        }
        const std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) {
            break;
        }
        ApplyAttribute(key, std::string(rest.substr(1, close - 1)), in);
        rest = Trim(rest.substr(close + 1));
    }
}

void TXMLNode::ApplyAttribute(const std::string& key, const std::string& value, XmlInput& in) {
    // A valid id raises the parent's NextUniqueId past it, stopping at the int maximum, e.g.
    // UNI="7" under a parent at 3 sets it to 8; a non-numeric id is ignored.
    if (key == "UNI") {
        int id = 0;
        if (ParseDigits(value, id)) {
            UniqueId = id;
            if (Parent != nullptr && Parent->NextUniqueId <= id) {
                Parent->NextUniqueId = id == std::numeric_limits<int>::max() ? id : id + 1;
            }
        }
        return;
    }
    // The attachment is set on the node being read without clearing it: the writer puts the
    // other attributes first, and they must survive reading the document back.
    if (key == "BINARY_SIZE") {
        // Replaces any attachment but carries its type over, so BINARY_TYPE may come before or
        // after BINARY_SIZE; the position stays pending until ReadFromStream reaches the end of
        // the start tag.
        std::int64_t size = 0;
        if (ParseDigits(value, size)) {
            auto info = std::make_unique<TXMLBinaryInfo>();
            info->Kind = TXMLBinaryInfo::kRange;
            info->Stream = in.Source();
            info->Size = size;
            info->Position = TXMLBinaryInfo::kPositionPending;
            info->TypeText = AttachmentType();
            ReleaseAttachment();
            Attachment = std::move(info);
        }
        return;
    }
    if (key == "BINARY_TYPE") {
        // Keeps only what follows the last dot: "photo.jpg" gives "jpg", and a value without dots
        // is kept whole.
        std::string type =
            value.substr(value.rfind('.') == std::string::npos ? 0 : value.rfind('.') + 1);
        type.erase(std::remove(type.begin(), type.end(), '.'), type.end());
        // Without a size the info has Size 0, so HasAttachment stays false until BINARY_SIZE
        // arrives.
        if (!Attachment) {
            Attachment = std::make_unique<TXMLBinaryInfo>();
            Attachment->Kind = TXMLBinaryInfo::kRange;
            Attachment->Stream = in.Source();
            Attachment->Position = TXMLBinaryInfo::kSizePending;
        }
        Attachment->TypeText = std::move(type);
        return;
    }
    Attributes.emplace_back(key, value);
}

void TXMLNode::LoadFromStream(std::shared_ptr<ByteSource> source) {
    lastXmlError_.clear();
    XmlInput in(std::move(source));
    XmlReadState state;
    ReadFromStream(in, nullptr, state);
    lastXmlError_ = std::move(state.error);
}

void TXMLNode::LoadFromString(std::string_view text) {
    lastXmlError_.clear();
    if (text.empty()) {
        children_.clear();
        return;
    }
    // The text is copied into a shared source so attachments read from it stay readable after the
    // call.
    LoadFromStream(std::make_shared<MemorySource>(std::string(text)));
}

// ---------------------------------------------------------------------------------------------
// Writer

void TXMLNode::WriteToStream(std::string& out, int indent) {
    // Indentation grows with Level, which InsertChild sets from the parent, so writing a non-root
    // node indents it by its own depth.
    const std::string spaces(static_cast<std::size_t>(std::max(0, indent * Level)), ' ');
    // Read the attachment first: a start tag announcing bytes that cannot be written would make
    // the document unreadable.
    std::string attachment;
    // Bytes are written only for a leaf without text; a failed read leaves out both the bytes and
    // the BINARY attributes and writes the node empty.
    const bool withAttachment =
        children_.empty() && Text.empty() && HasAttachment() && ReadAttachment(attachment);

    out += spaces;
    out += '<';
    out += Name;
    for (const auto& [key, value] : Attributes) {
        // Double quotes unless the value contains one, then single quotes; a value holding both
        // kinds is left out entirely.
        const char quote = value.find('"') == std::string::npos    ? '"'
                           : value.find('\'') == std::string::npos ? '\''
                                                                   : '\0';
        if (quote == '\0') {
            continue;
        }
        out += ' ';
        out += key;
        out += '=';
        out += quote;
        out += value;
        out += quote;
    }
    if (UniqueId != 0) {
        out += " UNI=\"" + std::to_string(UniqueId) + "\"";
    }
    if (withAttachment) {
        // BINARY_SIZE comes from the bytes actually read, so it always matches what follows the
        // tag.
        out += " BINARY_SIZE=\"" + std::to_string(attachment.size()) + "\"";
        out += " BINARY_TYPE=\"" + Attachment->TypeText + "\"";
    }
    out += '>';

    if (!children_.empty()) {
        if (indent > 0) {
            out += '\n';
        }
        for (const auto& child : children_) {
            child->WriteToStream(out, indent);
        }
        out += spaces;
    } else if (!Text.empty()) {
        out += EncodeXmlText(Text);
    } else if (withAttachment) {
        // Raw bytes, not encoded; the reader finds their end by BINARY_SIZE, not by scanning.
        out += attachment;
    }
    out += "</";
    out += Name;
    out += '>';
    if (indent > 0) {
        out += '\n';
    }
}

std::string TXMLNode::SaveToString() {
    std::string out;
    WriteToStream(out, 0);
    return out;
}

}  // namespace kelwise
