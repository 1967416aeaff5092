/*
 * Tests for TFileColl and TFileCont: reading and writing the count-prefixed entry blob, emptying
 * the collection on any damage, name lookup, bzip2 packing and extraction, saving one entry to
 * disk, and name scrambling. Hand-built records from RawEntry pin the exact byte layout. Filled
 * builds collections through Pack and Add, so its entries are compressed. Each test makes its own
 * collection, and the two tests that write temporary files remove them.
 */
#include "content/file_coll.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/bzip2_stream.h"

namespace kelwise {
namespace {

using namespace std::string_literals;

// One entry record written out byte by byte: signature 59 0C CA 00, reserved, flags, sizes,
// name length and name, data length and data.
std::string RawEntry(std::string_view name, std::string_view data,
                     std::string_view flags = "\0\0\0\0"s) {
    // Offsets inside one record: signature 0–3, reserved 4–7, flags 8–11, unpacked size 12–15,
    // stored size 16–19, name length 20–23, name from 24. A blob puts a four-byte count in front,
    // which is why later tests read the flags at 12 and the first name byte at 28.
    std::string record = "\x59\x0C\xCA\x00"s + "\0\0\0\0"s + std::string(flags);
    record += "\x03\0\0\0"s;  // unpacked size, carried along
    record += "\x03\0\0\0"s;  // stored size, carried along
    // Lengths are little-endian 32-bit values made of one byte and three zeros, so this helper
    // only serves names and data shorter than 256 bytes.
    record += static_cast<char>(name.size()) + "\0\0\0"s + std::string(name);
    record += static_cast<char>(data.size()) + "\0\0\0"s + std::string(data);
    return record;
}

TEST(FileColl, ReadsAHandWrittenBlobAndWritesItBackUnchanged) {
    // Both data strings are three bytes long, which matches the sizes RawEntry always writes.
    // Their flags are zero, so both entries are stored uncompressed.
    const std::string blob = "\x02\0\0\0"s + RawEntry("A0.BMP", "xyz") + RawEntry("HTML", "<p>");
    TFileColl coll;
    ASSERT_TRUE(coll.ReadBlob(blob));
    ASSERT_EQ(coll.Count(), 2);
    EXPECT_EQ(coll.FileName(0), "A0.BMP");
    EXPECT_EQ(coll.FileName(1), "HTML");
    EXPECT_EQ(coll.Items(0)->UnpackedSize, 3);
    EXPECT_EQ(coll.Items(0)->Owner, &coll);
    EXPECT_EQ(coll.GetFileText("a0.bmp"), "xyz");  // stored raw: extracted unchanged
    std::string written;
    ASSERT_TRUE(coll.WriteBlob(written));
    // Byte-for-byte equality shows that WriteBlob emits exactly the layout RawEntry builds.
    EXPECT_EQ(written, blob);
}

TEST(FileColl, AnyDamageEmptiesTheWholeCollection) {
    const std::string good = RawEntry("A", "1");
    std::string badSignature = RawEntry("B", "2");
    badSignature[0] = 0x58;
    std::string negativeName = RawEntry("C", "3");
    // Sets the four name-length bytes (record offsets 20–23) to FF, which reads as a negative
    // signed 32-bit length.
    negativeName[20] = '\xFF', negativeName[21] = '\xFF', negativeName[22] = '\xFF',
    negativeName[23] = '\xFF';
    struct Case {
        const char* what;
        std::string blob;
    } cases[] = {
        {"second entry has a wrong signature", "\x02\0\0\0"s + good + badSignature},
        {"data cut short", "\x01\0\0\0"s + good.substr(0, good.size() - 1)},
        {"count larger than the entries", "\x02\0\0\0"s + good},
        {"negative name length", "\x01\0\0\0"s + negativeName},
        {"count cut short", "\x01\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFileColl coll;
        // Every case starts from a collection that already holds one good entry. Count() == 0
        // afterwards therefore shows that a failed read also discards the earlier contents.
        ASSERT_TRUE(coll.ReadBlob("\x01\0\0\0"s + good));
        EXPECT_FALSE(coll.ReadBlob(c.blob));
        EXPECT_EQ(coll.Count(), 0);
    }
}

TEST(FileColl, EmptyBlobGivesAnEmptyCollectionThatStoresNoBlob) {
    TFileColl coll;
    // A zero count is a valid blob: the read succeeds with no entries, and StoresFileBlob then
    // reports false.
    EXPECT_TRUE(coll.ReadBlob("\0\0\0\0"s));
    EXPECT_EQ(coll.Count(), 0);
    EXPECT_FALSE(coll.StoresFileBlob());
    // Indexes out of range, whether too high or negative, give a null entry and an empty name
    // instead of failing.
    EXPECT_EQ(coll.Items(0), nullptr);
    EXPECT_EQ(coll.FileName(-1), "");
}

// Adds each file as a packed entry in list order, so indexes follow the list; returns the
// collection so calls can be chained.
TFileColl& Filled(TFileColl& coll,
                  std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [name, content] : files) {
        auto entry = std::make_unique<TFileCont>();
        EXPECT_TRUE(entry->Pack(name, content));
        coll.Add(std::move(entry));
    }
    return coll;
}

TEST(FileColl, LookupReducesTheRequestToItsFileName) {
    TFileColl coll;
    // Index 2 repeats the name at index 0 in other letter case. Index 3 holds an inner space, to
    // show that only surrounding blanks are dropped.
    Filled(coll, {{"A0.BMP", "first"}, {"B0.BMP", "b"}, {"a0.bmp", "second"}, {"10 MAPLE", "m"}});
    struct Case {
        const char* request;
        int index;
    } cases[] = {
        {"A0.BMP", 0},
        {"a0.Bmp", 0},
        {"  A0.BMP \t", 0},
        {"C:A0.BMP", 0},
        {"x\\y\\A0.BMP", 0},
        {"pics/more/A0.BMP", 0},
        {"pics/more/A0.BMP ", 0},
        {"10 maple", 3},
        {"", -1},
        {"A0", -1},
        {"pics/", -1},
        {"b0.bmp/", -1},
    };
    // The cases show a request being trimmed, cut after its last ':', '\\' or '/', and compared
    // without regard to case. A request that leaves an empty name, such as "pics/" or "b0.bmp/",
    // matches nothing here because no entry has an empty name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(coll.IndexOf(c.request), c.index);
    }
    // Two names that differ only in letter case: the first stored one always wins.
    EXPECT_EQ(coll.GetFileText("A0.bmp"), "first");
}

TEST(FileColl, EmptyRequestFindsOnlyAnEntryWithAnEmptyName) {
    TFileColl coll;
    Filled(coll, {{"X", "x"}, {"", "nameless"}});
    // An entry with an empty name is found by the empty request and by an all-blank one, so blanks
    // are trimmed before matching.
    EXPECT_EQ(coll.IndexOf(""), 1);
    EXPECT_EQ(coll.IndexOf("  "), 1);
}

TEST(FileColl, PackedEntriesAreBzip2WithBlockSize100k) {
    TFileCont entry;
    ASSERT_TRUE(entry.Pack("PAGE.HTML", "<p>Hello</p>"));
    EXPECT_EQ(entry.Flags, fcCompressed);
    // "BZh" is the bzip2 stream signature. The digit after it gives the block size in units of
    // 100k, here 1.
    EXPECT_EQ(entry.Data.substr(0, 4), "BZh1");
    EXPECT_EQ(entry.UnpackedSize, 12);
    // StoredSize counts the compressed bytes; UnpackedSize counts the original ones, 12 here.
    EXPECT_EQ(entry.StoredSize, static_cast<std::int32_t>(entry.Data.size()));
    EXPECT_EQ(entry.ExtractText(), "<p>Hello</p>");
}

TEST(FileColl, ExtractionIsCompleteAroundTheReadSize) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kBzip2ReadSize - 1,
                                   kBzip2ReadSize, kBzip2ReadSize + 1, 3 * kBzip2ReadSize}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Gives varied byte values, starting with a zero byte at i = 0.
            content[i] = static_cast<char>((i * 7919) >> 3);
        }
        TFileCont entry;
        ASSERT_TRUE(entry.Pack("X", content));
        // The prefilled "kept:" shows that ExtractTo appends to the target instead of replacing
        // it.
        std::string target = "kept:";
        ASSERT_TRUE(entry.ExtractTo(target));
        EXPECT_EQ(target, "kept:" + content);
    }
}

TEST(FileColl, DamagedStreamGivesNothing) {
    TFileColl coll;
    Filled(coll, {{"A", std::string(5000, 'a')}});
    // This is a reference into the collection, so assigning Data below damages the stored entry
    // itself.
    TFileCont& entry = *coll.Items(0);
    const std::string good = entry.Data;
    for (const std::string& damaged :
         {good.substr(0, good.size() / 2), "BZh1garbage"s, std::string(),
          good.substr(0, 4) + "\xFF" + good.substr(5)}) {
        entry.Data = damaged;
        // The target starts non-empty to show that a failed GetFile clears it.
        std::string target = "old";
        EXPECT_FALSE(coll.GetFile("A", target));
        EXPECT_EQ(target, "");
        EXPECT_EQ(coll.GetFileText("A"), "");
    }
}

TEST(FileColl, MissingNamesGiveNothing) {
    TFileColl coll;
    Filled(coll, {{"A", "a"}});
    std::string target = "old";
    EXPECT_FALSE(coll.GetFile("B", target));
    EXPECT_EQ(target, "");
    EXPECT_EQ(coll.GetFileText("B"), "");
    const auto path = std::filesystem::temp_directory_path() / "kelwise_file_coll_missing";
    // Any leftover file is removed first, so the exists check proves SaveFileAs created nothing.
    std::filesystem::remove(path);
    EXPECT_FALSE(coll.SaveFileAs("B", path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileColl, SaveFileAsWritesTheContent) {
    TFileColl coll;
    // The content holds 0xFF bytes and a NUL kept by the s suffix, so the comparison checks that
    // the file holds every byte.
    Filled(coll, {{"WOOD.JPG", "\xFF\xD8 bytes \0 and more"s}});
    const auto path = std::filesystem::temp_directory_path() / "kelwise_file_coll_save";
    ASSERT_TRUE(coll.SaveFileAs("wood.jpg", path.string()));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xFF\xD8 bytes \0 and more"s);
    std::filesystem::remove(path);
}

TEST(FileColl, ScrambledNamesRoundTrip) {
    TFileColl coll;
    // MessName on the writing collection turns scrambling on.
    coll.MessName = true;
    Filled(coll, {{"A0.BMP", "a"}, {"HTML", "h"}});
    std::string blob;
    ASSERT_TRUE(coll.WriteBlob(blob));
    // Flags 0x100 | 0x200 and the name stored XOR the constant.
    EXPECT_EQ(blob.substr(12, 4), "\x00\x03\x00\x00"s);
    EXPECT_EQ(blob.find("A0.BMP"), std::string::npos);
    // Offset 28 is the blob's count (4 bytes) plus the record's name offset (24), i.e. the first
    // name byte.
    EXPECT_EQ(static_cast<unsigned char>(blob[28]), 'A' ^ kNameScramble);

    TFileColl back;
    // A fresh collection with MessName unset restores the plain names, going by the flag alone.
    ASSERT_TRUE(back.ReadBlob(blob));
    EXPECT_EQ(back.FileName(0), "A0.BMP");
    EXPECT_EQ(back.FileName(1), "HTML");
    EXPECT_EQ(back.GetFileText("html"), "h");

    // Written again by a collection that does not scramble, the names are plain once more.
    back.MessName = false;
    std::string plain;
    ASSERT_TRUE(back.WriteBlob(plain));
    EXPECT_NE(plain.find("A0.BMP"), std::string::npos);
    // Only the scramble bit leaves the flags.
    EXPECT_EQ(plain.substr(12, 4), "\x00\x01\x00\x00"s);
}

TEST(FileColl, StandAloneEntryWritesItsNamePlain) {
    TFileCont entry;
    entry.Flags = fcScrambledName;
    entry.StoredName = std::string(1, static_cast<char>('H' ^ kNameScramble));
    std::string record;
    // A default entry belongs to no collection. The expected bytes show that WriteTo then writes
    // zero flags, the name unscrambled, zero sizes and empty data.
    entry.WriteTo(record);
    EXPECT_EQ(record, RawEntry("H", "", "\0\0\0\0"s).substr(0, 12) + "\0\0\0\0\0\0\0\0"s +
                          "\x01\0\0\0H"s + "\0\0\0\0"s);
}

}  // namespace
}  // namespace kelwise
