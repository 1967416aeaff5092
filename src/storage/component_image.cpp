/*
 * Reads and writes a tagged value stream. Each value starts with a kind byte followed by its
 * payload, and names are short strings of one length byte and up to 255 bytes. ImageReader reads
 * typed values through a ByteReader and fails rather than reading past the end. SkipValue steps
 * over a value the caller does not use, recursing into nested lists down to a fixed depth.
 * ImageWriter picks the smallest integer kind that holds a value and the short or long string kind
 * by length, and leaves a binary value's length to be filled in later.
 */
#include "storage/component_image.h"

#include <algorithm>
#include <limits>

namespace kelwise {

namespace {

// Lists inside values nest; a bound keeps a hostile image from exhausting the stack.
constexpr int kMaxValueDepth = 32;

// Any byte is taken as a kind; the callers' switch statements reject the kinds they do not handle.
bool ReadKind(ByteReader& in, ImageValue& kind) {
    std::uint8_t byte = 0;
    if (!in.ReadU8(byte)) {
        return false;
    }
    kind = static_cast<ImageValue>(byte);
    return true;
}

bool ReadLength(ByteReader& in, std::size_t& length) {
    std::int32_t value = 0;
    // A negative length fails here instead of turning into a huge size.
    if (!in.ReadI32(value) || value < 0) {
        return false;
    }
    length = static_cast<std::size_t>(value);
    return true;
}

}  // namespace

bool ImageReader::ReadSignature() {
    std::string_view signature;
    // The signature must be the very next bytes.
    return in_.ReadBytes(kImageSignature.size(), signature) && signature == kImageSignature;
}

bool ImageReader::ReadShortString(std::string& text) {
    std::uint8_t length = 0;
    std::string_view bytes;
    // The length byte allows 0 to 255 bytes; ReadBytes fails when fewer remain.
    if (!in_.ReadU8(length) || !in_.ReadBytes(length, bytes)) {
        return false;
    }
    text.assign(bytes);
    return true;
}

bool ImageReader::ReadInteger(std::int32_t& value) {
    ImageValue kind{};
    if (!ReadKind(in_, kind)) {
        return false;
    }
    switch (kind) {
        case ImageValue::kInt8: {
            std::uint8_t byte = 0;
            if (!in_.ReadU8(byte)) {
                return false;
            }
            // Sign-extends, so the byte FF gives -1.
            value = static_cast<std::int8_t>(byte);
            return true;
        }
        case ImageValue::kInt16: {
            std::int16_t word = 0;
            if (!in_.ReadI16(word)) {
                return false;
            }
            value = word;
            return true;
        }
        case ImageValue::kInt32:
            return in_.ReadI32(value);
        default:
            return false;
    }
}

bool ImageReader::ReadString(std::string& text) {
    ImageValue kind{};
    if (!ReadKind(in_, kind)) {
        return false;
    }
    std::size_t length = 0;
    switch (kind) {
        case ImageValue::kString:
            return ReadShortString(text);
        case ImageValue::kLString:
        // Both kinds share one layout, a 32-bit length and then the bytes, which are copied
        // unchanged.
        case ImageValue::kUtf8String: {
            std::string_view bytes;
            if (!ReadLength(in_, length) || !in_.ReadBytes(length, bytes)) {
                return false;
            }
            text.assign(bytes);
            return true;
        }
        default:
            return false;
    }
}

bool ImageReader::ReadBinary(std::string_view& data, bool& complete) {
    ImageValue kind{};
    std::size_t length = 0;
    if (!ReadKind(in_, kind) || kind != ImageValue::kBinary || !ReadLength(in_, length)) {
        return false;
    }
    // A length longer than the data left does not fail. For example, a length of 100 with 40 bytes
    // left returns those 40 bytes with complete set to false, and the reader is then at the end.
    complete = length <= in_.Remaining();
    return in_.ReadBytes(complete ? length : in_.Remaining(), data);
}

bool ImageReader::ReadListEnd() {
    std::uint8_t byte = 0;
    // A list ends with a single zero byte; any other byte fails.
    return in_.ReadU8(byte) && byte == 0;
}

bool ImageReader::SkipValue() {
    ImageValue kind{};
    // A top-level value starts at depth 0.
    return ReadKind(in_, kind) && SkipValueOfKind(kind, 0);
}

bool ImageReader::SkipValueOfKind(ImageValue kind, int depth) {
    // Each nested list adds one level, so the 33rd level inside a value is still read and the next
    // one fails.
    if (depth > kMaxValueDepth) {
        return false;
    }
    std::size_t length = 0;
    std::string ignored;
    switch (kind) {
        case ImageValue::kNull:
        case ImageValue::kFalse:
        case ImageValue::kTrue:
        case ImageValue::kNil:
            return true;
        case ImageValue::kInt8:
            return in_.Skip(1);
        case ImageValue::kInt16:
            return in_.Skip(2);
        case ImageValue::kInt32:
        case ImageValue::kSingle:
            return in_.Skip(4);
        case ImageValue::kCurrency:
        case ImageValue::kDate:
        case ImageValue::kInt64:
            return in_.Skip(8);
        case ImageValue::kExtended:
            return in_.Skip(10);
        case ImageValue::kString:
        case ImageValue::kIdent:
            return ReadShortString(ignored);
        case ImageValue::kLString:
        case ImageValue::kUtf8String:
        case ImageValue::kBinary:
            return ReadLength(in_, length) && in_.Skip(length);
        case ImageValue::kWString:
            // The length counts two-byte units. Comparing it against half the remainder before
            // doubling rejects an oversized length without computing the product.
            return ReadLength(in_, length) && length <= in_.Remaining() / 2 && in_.Skip(2 * length);
        case ImageValue::kSet:
            // Element names until an empty one.
            do {
                // A set ends at its first empty name.
                if (!ReadShortString(ignored)) {
                    return false;
                }
            } while (!ignored.empty());
            return true;
        case ImageValue::kList:
            // Values until a null value.
            for (;;) {
                ImageValue element{};
                if (!ReadKind(in_, element)) {
                    return false;
                }
                // A null kind ends the list without being skipped as a value.
                if (element == ImageValue::kNull) {
                    return true;
                }
                if (!SkipValueOfKind(element, depth + 1)) {
                    return false;
                }
            }
        default:
            // Collections and unknown kinds cannot be measured without knowing their content.
            return false;
    }
}

void ImageWriter::WriteShortString(std::string_view text) {
    // Names and values longer than 255 bytes are cut to their first 255 bytes.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out_.WriteU8(static_cast<std::uint8_t>(length));
    out_.WriteBytes(text.substr(0, length));
}

void ImageWriter::WriteIntegerProperty(std::string_view name, std::int32_t value) {
    WriteShortString(name);
    // Picks the smallest kind that holds the value: 100 is written as kInt8 with one byte, 1000 as
    // kInt16, and 70000 as kInt32.
    if (value >= std::numeric_limits<std::int8_t>::min() &&
        value <= std::numeric_limits<std::int8_t>::max()) {
        out_.WriteU8(static_cast<std::uint8_t>(ImageValue::kInt8));
        out_.WriteU8(static_cast<std::uint8_t>(static_cast<std::int8_t>(value)));
    } else if (value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max()) {
        out_.WriteU8(static_cast<std::uint8_t>(ImageValue::kInt16));
        out_.WriteI16(static_cast<std::int16_t>(value));
    } else {
        out_.WriteU8(static_cast<std::uint8_t>(ImageValue::kInt32));
        out_.WriteI32(value);
    }
}

void ImageWriter::WriteStringProperty(std::string_view name, std::string_view value) {
    WriteShortString(name);
    // Up to 255 bytes go out as a short string. Longer values use kLString with a 32-bit length,
    // the layout that ReadString reads back.
    if (value.size() <= 255) {
        out_.WriteU8(static_cast<std::uint8_t>(ImageValue::kString));
        WriteShortString(value);
    } else {
        out_.WriteU8(static_cast<std::uint8_t>(ImageValue::kLString));
        out_.WriteI32(static_cast<std::int32_t>(value.size()));
        out_.WriteBytes(value);
    }
}

std::size_t ImageWriter::BeginBinaryProperty(std::string_view name) {
    WriteShortString(name);
    out_.WriteU8(static_cast<std::uint8_t>(ImageValue::kBinary));
    // Returns the placeholder's position, which the underlying writer's EndLength needs once the
    // binary data has been written.
    return out_.BeginLength();
}

}  // namespace kelwise
