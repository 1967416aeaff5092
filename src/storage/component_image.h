#pragma once
// The component image: the binary form in which an item writes its published properties and its
// binary properties. An image is the signature "TPF0", the class name and the component name as
// short strings (a length byte and the characters), then properties, each a short-string name
// followed by a typed value, ended by a 0 byte, and a 0 byte ending the (always empty) list of
// sub-components.
//
// The reader checks every length against the bytes that remain; a failed read leaves the reader
// somewhere inside the image and the image must be given up.

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/byte_stream.h"

namespace kelwise {

enum class ImageValue : std::uint8_t {
    kNull = 0,  // ends a list
    kList = 1,
    kInt8 = 2,
    kInt16 = 3,
    kInt32 = 4,
    kExtended = 5,
    kString = 6,  // short string
    kIdent = 7,
    kFalse = 8,
    kTrue = 9,
    kBinary = 10,
    kSet = 11,
    kLString = 12,  // 32-bit length
    kNil = 13,
    kCollection = 14,
    kSingle = 15,
    kCurrency = 16,
    kDate = 17,
    kWString = 18,
    kInt64 = 19,
    kUtf8String = 20,
};

inline constexpr std::string_view kImageSignature = "TPF0";

class ImageReader {
  public:
    explicit ImageReader(ByteReader& in) : in_(in) {}

    bool ReadSignature();
    bool ReadShortString(std::string& text);
    // A typed integer value (8, 16 or 32 bits).
    bool ReadInteger(std::int32_t& value);
    // A typed text value (short, long or UTF-8 string).
    bool ReadString(std::string& text);
    // A typed binary value: a 32-bit length and the bytes. When fewer bytes remain than the
    // length says, `data` is what remains, `complete` false, and the image is at its end: a
    // caller may salvage what the data holds, but the read as a whole has failed.
    bool ReadBinary(std::string_view& data, bool& complete);
    // Skips one typed value of any kind whose size can be known; fails on an unknown kind.
    bool SkipValue();
    // Reads the 0 byte that ends a list.
    bool ReadListEnd();

  private:
    bool SkipValueOfKind(ImageValue kind, int depth);

    ByteReader& in_;
};

class ImageWriter {
  public:
    explicit ImageWriter(std::string& out) : out_(out) {}

    void WriteSignature() { out_.WriteBytes(kImageSignature); }
    // Texts longer than 255 characters are cut: short strings hold names only.
    void WriteShortString(std::string_view text);
    // The smallest integer kind that holds the value.
    void WriteIntegerProperty(std::string_view name, std::int32_t value);
    // A short string up to 255 characters, a long string beyond.
    void WriteStringProperty(std::string_view name, std::string_view value);
    // Starts a binary property; write its data, then call EndBinaryProperty with the result.
    std::size_t BeginBinaryProperty(std::string_view name);
    void EndBinaryProperty(std::size_t placeholder) { out_.EndLength(placeholder); }
    void WriteListEnd() { out_.WriteU8(0); }
    ByteWriter& Bytes() { return out_; }

  private:
    ByteWriter out_;
};

}  // namespace kelwise
