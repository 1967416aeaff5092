/*
 * Implements the little-endian reader and writer. Every read goes through ReadBytes, which checks
 * the remaining length before taking a view and advancing, so a failed read leaves the position
 * unchanged. LittleEndian assembles integers from a view, and AppendLittleEndian writes them.
 * Signed values pass through their unsigned bit patterns in both directions.
 */
#include "storage/byte_stream.h"

namespace kelwise {

namespace {

// Walks from the last byte to the first, shifting left each time, so the bytes 04 03 02 01 give
// 0x01020304.
std::uint64_t LittleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    // Testing i-- > 0 lets the unsigned index stop after byte 0 without wrapping around.
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// Writes the lowest `count` bytes, least significant first; any higher bytes of the value are
// dropped.
void AppendLittleEndian(std::string& out, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        out += static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

}  // namespace

bool ByteReader::ReadBytes(std::size_t count, std::string_view& bytes) {
    // Comparing against Remaining() rather than adding to the position keeps a huge count from
    // wrapping past the end.
    if (count > Remaining()) {
        return false;
    }
    // The view points into the caller's data, so it is valid only while that data lives.
    bytes = data_.substr(position_, count);
    position_ += count;
    return true;
}

bool ByteReader::Skip(std::size_t count) {
    std::string_view ignored;
    return ReadBytes(count, ignored);
}

bool ByteReader::ReadU8(std::uint8_t& value) {
    std::string_view bytes;
    if (!ReadBytes(1, bytes)) {
        return false;
    }
    value = static_cast<std::uint8_t>(bytes[0]);
    return true;
}

bool ByteReader::ReadU16(std::uint16_t& value) {
    std::string_view bytes;
    if (!ReadBytes(2, bytes)) {
        return false;
    }
    value = static_cast<std::uint16_t>(LittleEndian(bytes));
    return true;
}

bool ByteReader::ReadI16(std::int16_t& value) {
    std::uint16_t raw = 0;
    if (!ReadU16(raw)) {
        return false;
    }
    // Reinterprets the bit pattern, so 0xFFFE becomes -2.
    value = static_cast<std::int16_t>(raw);
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& value) {
    std::string_view bytes;
    if (!ReadBytes(4, bytes)) {
        return false;
    }
    value = static_cast<std::uint32_t>(LittleEndian(bytes));
    return true;
}

bool ByteReader::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::ReadI64(std::int64_t& value) {
    std::string_view bytes;
    if (!ReadBytes(8, bytes)) {
        return false;
    }
    // Reinterprets all 64 bits, so eight FF bytes read as -1.
    value = static_cast<std::int64_t>(LittleEndian(bytes));
    return true;
}

bool ByteReader::PeekU32(std::uint32_t& value) const {
    if (Remaining() < 4) {
        return false;
    }
    // Same decoding as ReadU32, but the position is left where it was.
    value = static_cast<std::uint32_t>(LittleEndian(data_.substr(position_, 4)));
    return true;
}

void ByteWriter::WriteI16(std::int16_t value) {
    AppendLittleEndian(out_, static_cast<std::uint16_t>(value), 2);
}

void ByteWriter::WriteU16(std::uint16_t value) {
    AppendLittleEndian(out_, value, 2);
}

void ByteWriter::WriteI32(std::int32_t value) {
    AppendLittleEndian(out_, static_cast<std::uint32_t>(value), 4);
}

void ByteWriter::WriteU32(std::uint32_t value) {
    AppendLittleEndian(out_, value, 4);
}

void ByteWriter::WriteBigEndian(std::uint32_t value, int count) {
    // Starts with the highest requested byte, so 0x07A120 with count 3 gives 07 A1 20.
    for (int i = count - 1; i >= 0; --i) {
        out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Returns the offset of the four zero bytes, which EndLength later overwrites.
std::size_t ByteWriter::BeginLength() {
    const std::size_t placeholder = out_.size();
    WriteU32(0);
    return placeholder;
}

void ByteWriter::EndLength(std::size_t placeholder) {
    // The length excludes the placeholder's own 4 bytes. With the placeholder at offset 2 and 300
    // bytes after it, the size is 306, and 306 - 2 - 4 = 300.
    const auto length = static_cast<std::uint32_t>(out_.size() - placeholder - 4);
    std::string bytes;
    AppendLittleEndian(bytes, length, 4);
    // Overwrites in place, so nothing before the placeholder may be removed from the buffer in
    // between.
    out_.replace(placeholder, 4, bytes);
}

}  // namespace kelwise
