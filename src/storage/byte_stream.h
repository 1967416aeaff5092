#pragma once
// Little-endian reading and writing of the binary file formats. The reader never trusts a length
// it reads: every read checks the bytes that remain and fails instead of reading past the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelwise {

class ByteReader {
  public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return data_.size() - position_; }
    bool AtEnd() const { return position_ == data_.size(); }

    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadI16(std::int16_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI64(std::int64_t& value);
    // A view of the next `count` bytes; fails when fewer remain.
    bool ReadBytes(std::size_t count, std::string_view& bytes);
    bool Skip(std::size_t count);
    // Reads without moving on.
    bool PeekU32(std::uint32_t& value) const;

  private:
    std::string_view data_;
    std::size_t position_ = 0;
};

// Appends to a byte string owned by the caller.
class ByteWriter {
  public:
    explicit ByteWriter(std::string& out) : out_(out) {}

    void WriteU8(std::uint8_t value) { out_ += static_cast<char>(value); }
    void WriteI16(std::int16_t value);
    void WriteU16(std::uint16_t value);
    void WriteI32(std::int32_t value);
    void WriteU32(std::uint32_t value);
    void WriteBytes(std::string_view bytes) { out_ += bytes; }
    // The low `count` bytes of the value, most significant first, as MIDI files store numbers.
    void WriteBigEndian(std::uint32_t value, int count);
    // Writes a 32-bit placeholder for a length that is known only later; returns its position.
    std::size_t BeginLength();
    // Fills the placeholder with the number of bytes written since it.
    void EndLength(std::size_t placeholder);
    std::size_t Size() const { return out_.size(); }
    std::string& Buffer() { return out_; }

  private:
    std::string& out_;
};

}  // namespace kelwise
