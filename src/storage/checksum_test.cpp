/*
 * Checks the SHA-256 function against fixed digests, covering empty input, short input, a 56-byte
 * message and a million bytes. Also checks the checksum file's line format, round trip, order,
 * duplicate removal and rejection of malformed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/checksum_sidecar.h"
#include "storage/sha256.h"

namespace kelwise {
namespace {

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // The input size is printed on failure, because the million-byte input is too long to
        // show.
        EXPECT_EQ(Sha256Hex(c.bytes), c.digest) << c.bytes.size();
    }
}

TEST(ChecksumSidecar, LinesAsSha256sumWritesThem) {
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    ChecksumSidecar sidecar;
    // The repeated digest is kept once, so this name gets two lines.
    sidecar.Set("KEL_User.dat", {a, b, a});
    sidecar.Set("KEL_User.dat.bak", {b});
    const std::string text = sidecar.Text();
    EXPECT_EQ(text, a + "  KEL_User.dat\n" + b + "  KEL_User.dat\n" + b + "  KEL_User.dat.bak\n");
    const std::optional<ChecksumSidecar> back = ChecksumSidecar::Parse(text);
    ASSERT_TRUE(back.has_value());
    // Lines read back keep their order per name, and a name with no lines gives an empty list.
    EXPECT_EQ(back->DigestsOf("KEL_User.dat"), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(back->DigestsOf("other").empty());
    // An empty list removes the name's lines entirely.
    sidecar.Set("KEL_User.dat", {});
    EXPECT_EQ(sidecar.Text(), b + "  KEL_User.dat.bak\n");

    EXPECT_EQ(Verdict({a, b}, b), ChecksumVerdict::kMatches);
    EXPECT_EQ(Verdict({a}, b), ChecksumVerdict::kMismatch);
    EXPECT_EQ(Verdict({}, b), ChecksumVerdict::kUnchecked);
}

TEST(ChecksumSidecar, AnythingElseIsNoChecksumFile) {
    const std::string a(64, 'a');
    // In order: no final newline, one blank, 63 digits, an empty name, upper-case digits, a slash
    // in the name, a carriage return, and text with no digest.
    for (const std::string& text :
         {a + "  KEL_User.dat", a + " KEL_User.dat\n", std::string(63, 'a') + "  x\n", a + "  \n",
          std::string(64, 'A') + "  x\n", a + "  ../x\n", a + "  x\r\n",
          std::string("garbage\n")}) {
        EXPECT_FALSE(ChecksumSidecar::Parse(text).has_value()) << text;
    }
    // Empty text is a valid, empty checksum file.
    EXPECT_TRUE(ChecksumSidecar::Parse("").has_value());
}

}  // namespace
}  // namespace kelwise
