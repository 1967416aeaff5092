/*
 * Checks the exact byte layout the writer produces, that the reader recovers the signed and
 * unsigned values written, and that a deferred length is filled in place.
 */
#include "storage/byte_stream.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(ByteWriter, WritesLittleEndianExceptWhereBigEndianIsAsked) {
    std::string bytes;
    ByteWriter out(bytes);
    out.WriteU16(0x0102);
    out.WriteI16(-2);
    out.WriteU32(0x01020304);
    out.WriteI32(-1);
    out.WriteBigEndian(0x07A120, 3);  // a MIDI tempo
    out.WriteBigEndian(0x01020304, 4);
    // 0x0102 becomes 02 01 and -2 becomes FE FF; the two 32-bit values follow least significant
    // first, and both big-endian values most significant first.
    EXPECT_EQ(bytes, std::string("\x02\x01\xFE\xFF"
                                 "\x04\x03\x02\x01\xFF\xFF\xFF\xFF"
                                 "\x07\xA1\x20"
                                 "\x01\x02\x03\x04"));

    ByteReader in(bytes);
    std::int16_t first = 0, second = 0;
    std::uint32_t third = 0;
    std::int32_t fourth = 0;
    // Reading the first word as signed still gives 0x0102, because that value fits in 16 signed
    // bits.
    ASSERT_TRUE(in.ReadI16(first) && in.ReadI16(second) && in.ReadU32(third) && in.ReadI32(fourth));
    EXPECT_EQ(first, 0x0102);
    EXPECT_EQ(second, -2);
    EXPECT_EQ(third, 0x01020304u);
    EXPECT_EQ(fourth, -1);
}

TEST(ByteWriter, FillsALengthKnownOnlyLater) {
    std::string bytes = "ab";
    ByteWriter out(bytes);
    const std::size_t length = out.BeginLength();
    out.WriteBytes(std::string(300, 'x'));
    out.EndLength(length);
    // 300 is 0x012C, so the placeholder after "ab" reads 2C 01 00 00, and the total is 2 + 4 + 300
    // = 306 bytes.
    EXPECT_EQ(bytes.substr(0, 6), std::string("ab\x2C\x01\0\0", 6));
    EXPECT_EQ(bytes.size(), 306u);
}

}  // namespace
}  // namespace kelwise
