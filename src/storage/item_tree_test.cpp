/*
 * Exercises the item-tree storage against a byte fixture built by hand from the record layout, so
 * that the reader and the writer are each checked against bytes neither of them produced. The
 * fixture and the offsets counted from it drive the load, exact re-save, truncation and
 * patched-field tests. Patched makes the corrupted variants, and the strict tests load the same
 * bytes once tolerantly and once with ItemReading::kStrict to show what only strict reading treats
 * as damage. Later tests cover TDataItem's typed variables, sibling links after edits, AssignTo,
 * CreateFromStream, and saving and loading files in a scratch folder.
 */
#include "storage/item_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include "testing/scripted_dialogs.h"

#include "base/platform.h"
#include "storage/error_log.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

using namespace std::string_view_literals;

// A tree written byte by byte from the file layout (not by the writer under test):
// a TDataItem root with Tag 300, two children (a TItem with Tag -2 and a TFileItem holding
// "a.txt" = "hi") and six variables of every stored kind. Each literal is one field; lengths of
// the blocks were counted by hand.
// clang-format off
const std::string kTreeFixture = std::string(
    "\x10\x02\xBA\xBA"                      // magic
    "\x09\x00\x00\x00" "TDataItem"          // class name
    "TPF0"                                  //
    "\x09" "TDataItem"                      // image class name
    "\x00"                                  // component name (empty)
    "\x03" "Tag" "\x03" "\x2C\x01"          // Tag = 300 as a 16-bit integer
    "\x0A" "ItemCount0" "\x0A" "\xAA\x00\x00\x00"  // binary, 170 bytes:
    "\x02\x00\x00\x00"                      //   two children
    // child 1: 52 bytes
    "\x10\x02\xBA\xBA" "\x05\x00\x00\x00" "TItem" "TPF0" "\x05" "TItem" "\x00"
    "\x03" "Tag" "\x02" "\xFE"              //   Tag = -2 as an 8-bit integer
    "\x0A" "ItemCount0" "\x0A" "\x04\x00\x00\x00" "\x00\x00\x00\x00"
    "\x00" "\x00"
    // child 2: 114 bytes
    "\x10\x02\xBA\xBA" "\x09\x00\x00\x00" "TFileItem" "TPF0" "\x09" "TFileItem" "\x00"
    "\x08" "Filename" "\x06" "\x05" "a.txt" //   published Filename as a short string
    "\x0A" "ItemCount0" "\x0A" "\x04\x00\x00\x00" "\x00\x00\x00\x00"
    "\x05" "DataX" "\x0A" "\x04\x00\x00\x00" "\x00\x00\x00\x00"
    "\x08" "FileData" "\x0A" "\x0F\x00\x00\x00"
    "\x05\x00\x00\x00" "a.txt" "\x02\x00\x00\x00" "hi"
    "\x00" "\x00"
    // root variables
    "\x05" "DataX" "\x0A" "\x66\x00\x00\x00"  // binary, 102 bytes:
    "\x06\x00\x00\x00"                      //   six variables
    "\x01" "\x00\x00\x00\x00" "\x03\x00\x00\x00" "I#3" "\x18\x00\x00\x00"
    "\x02" "\x00\x00\x00\x00" "\x03\x00\x00\x00" "B#1" "\x01\x00\x00\x00"
    "\x03" "\x05\x00\x00\x00" "\x03\x00\x00\x00" "S#1" "ADMIN"
    "\x03" "\x00\x00\x00\x00" "\x03\x00\x00\x00" "S#2"
    "\x03" "\x03\x00\x00\x00" "\x0A\x00\x00\x00" "REAL#$RD#X" "2.5"
    "\x04" "\x03\x00\x00\x00" "\x03\x00\x00\x00" "BLK" "\x01\x02\x03"
    "\x00" "\x00"sv);
// clang-format on

// Offsets in the fixture, counted from the layout above.
constexpr std::size_t kChild2Start = 4 + 13 + 4 + 10 + 1 + 7 + 16 + 4 + 52;
// The child-2 offset adds up the magic (4), class name (4+9), TPF0 (4), image class name (1+9),
// empty component name (1), Tag property (1+3+1+2), ItemCount0 header (1+10+1+4), child count (4)
// and child 1 (52), giving 111. kVar5Start instead adds ItemCount0 with its 170-byte block (186),
// the DataX header (11), the variable count (4) and variables one to four (16, 16, 17, 12), giving
// 301.
constexpr std::size_t kVar5Start = 4 + 13 + 4 + 10 + 1 + 7 + 186 + 11 + 4 + 16 + 16 + 17 + 12;

using RecordingDialogs = ScriptedDialogs;

TEST(ItemTreeFixture, HandWrittenFileLoadsWithClassesNamesAndValues) {
    // Guards the hand count: 301, plus the fifth variable (22), the sixth (15) and the two closing
    // bytes, makes 340, and every offset in the tests below depends on it.
    ASSERT_EQ(kTreeFixture.size(), 340u);
    ErrorLog log;
    TDataItem root;
    ASSERT_EQ(root.LoadFromStream(kTreeFixture, log), LoadStatus::kLoaded);
    EXPECT_TRUE(log.Empty()) << log.LogText();
    EXPECT_EQ(root.Tag, 300);

    ASSERT_EQ(root.ItemCount(), 2);
    EXPECT_EQ(root.Item(0)->ClassName(), "TItem");
    EXPECT_EQ(root.Item(0)->Tag, -2);
    const auto* file = dynamic_cast<const TFileItem*>(root.Item(1));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Filename, "a.txt");
    EXPECT_EQ(file->Content, "hi");
    EXPECT_EQ(root.Item(1)->ParentItem(), &root);
    EXPECT_EQ(root.Item(1)->Prev(), root.Item(0));
    EXPECT_EQ(root.Item(0)->Next(), root.Item(1));
    EXPECT_EQ(root.Item(1)->IndexInParent(), 1);

    // The numbered getters reach the fixture's "I#3", "B#1" and "S#1" by number alone.
    EXPECT_EQ(root.GetIntN(3), 24);
    EXPECT_TRUE(root.GetBoolN(1));
    EXPECT_EQ(root.GetStrN(1), "ADMIN");
    // "S#2" holds empty text, and GetString returns that rather than the default, so an empty
    // variable still counts as present.
    EXPECT_EQ(root.GetString("S#2", "default"), "");
    // The real is found through its stored name "REAL#$RD#X", whose value is the text "2.5".
    EXPECT_DOUBLE_EQ(root.GetReal("$RD#X", 0), 2.5);
    ASSERT_EQ(root.Vars().size(), 6u);
    // The sixth variable is kind 4, a raw block, and its bytes come back unchanged.
    EXPECT_EQ(root.Vars()[5].VarType, 4);
    EXPECT_EQ(root.Vars()[5].Block, "\x01\x02\x03");
}

TEST(ItemTreeFixture, SavingTheLoadedTreeGivesTheSameBytes) {
    ErrorLog log;
    TDataItem root;
    ASSERT_EQ(root.LoadFromStream(kTreeFixture, log), LoadStatus::kLoaded);
    // Byte equality means the writer picks the same integer and string kinds, property order and
    // block lengths as the layout the fixture was written from.
    EXPECT_EQ(root.SaveToStream(), kTreeFixture);
}

// A fresh TDataItem writes no Tag. It still writes ItemCount0 and DataX, each a 4-byte block
// holding a zero count, followed by the two closing zero bytes.
TEST(ItemTreeLayout, EmptyDataItem) {
    // clang-format off
    const std::string expected = std::string(
        "\x10\x02\xBA\xBA" "\x09\x00\x00\x00" "TDataItem" "TPF0" "\x09" "TDataItem" "\x00"
        "\x0A" "ItemCount0" "\x0A" "\x04\x00\x00\x00" "\x00\x00\x00\x00"
        "\x05" "DataX" "\x0A" "\x04\x00\x00\x00" "\x00\x00\x00\x00"
        "\x00" "\x00"sv);
    // clang-format on
    EXPECT_EQ(TDataItem().SaveToStream(), expected);
}

TEST(ItemTreeLayout, IntegerKindAndStringKindFollowTheValue) {
    struct Case {
        std::int32_t tag;
        std::string_view encoded;
    };
    // Each value takes the smallest integer kind that holds it: 127 and -128 are the ends of the
    // 8-bit kind 2, 128 is one past them and needs kind 3 (16-bit), and -32769 is one below the
    // 16-bit range and needs kind 4 (32-bit).
    const Case cases[] = {
        {127, "\x02\x7F"sv},
        {-128, "\x02\x80"sv},
        {128, "\x03\x80\x00"sv},
        {-32769, "\x04\xFF\x7F\xFF\xFF"sv},
    };
    for (const Case& c : cases) {
        TItem item;
        item.Tag = c.tag;
        const std::string bytes = item.SaveToStream();
        // Searching for the name followed by the encoding pins both the kind byte and the value
        // bytes; reloading shows that each kind is read back as a signed number.
        EXPECT_NE(bytes.find(std::string("\x03Tag"sv) + std::string(c.encoded)), std::string::npos)
            << c.tag;
        ErrorLog log;
        TItem back;
        ASSERT_EQ(back.LoadFromStream(bytes, log), LoadStatus::kLoaded);
        EXPECT_EQ(back.Tag, c.tag);
    }

    // A file name longer than 255 characters is a long string (kind 12, 32-bit length).
    TFileItem file;
    // 300 characters exceed what a short string's one-byte length can hold, so the writer switches
    // to kind 12 with a 32-bit length of 300.
    file.Filename = std::string(300, 'f');
    const std::string bytes = file.SaveToStream();
    // clang-format off
    EXPECT_NE(bytes.find("\x08" "Filename" "\x0C" "\x2C\x01\x00\x00"sv), std::string::npos);
    // clang-format on
    ErrorLog log;
    TFileItem back;
    ASSERT_EQ(back.LoadFromStream(bytes, log), LoadStatus::kLoaded);
    EXPECT_EQ(back.Filename, file.Filename);
}

TEST(ItemTreeLoad, CutAtEveryPositionKeepsWhatCameBeforeTheCut) {
    // Every prefix is loaded, from the empty one to one byte short of the whole fixture: 340
    // loads.
    for (std::size_t cut = 0; cut < kTreeFixture.size(); ++cut) {
        ErrorLog log;
        TDataItem root;
        const LoadStatus status = root.LoadFromStream(kTreeFixture.substr(0, cut), log);
        // Up to and including the four magic bytes there is no record to report, so the result is
        // kNotAnItem with nothing logged. From the first byte of the class-name length onward, the
        // record is damaged and logged.
        if (cut <= 4) {
            EXPECT_EQ(status, LoadStatus::kNotAnItem) << cut;
            EXPECT_TRUE(log.Empty());
            continue;
        }
        ASSERT_EQ(status, LoadStatus::kDamaged) << cut;
        EXPECT_THAT(log.LogText(), testing::HasSubstr("TItem.LoadFromStream)")) << cut;
        // Beyond offset 111 the first child is complete, so it stays in the tree with its Tag of
        // -2.
        if (cut > kChild2Start) {
            ASSERT_GE(root.ItemCount(), 1) << cut;
            EXPECT_EQ(root.Item(0)->Tag, -2) << cut;
        }
        // Once the second child's class name is there, the child is kept with what it read.
        if (cut >= kChild2Start + 17) {
            // kChild2Start + 17 = 128 is where the child's magic, its 4-byte name length and
            // "TFileItem" end.
            EXPECT_EQ(root.ItemCount(), 2) << cut;
        }
    }

    // Cut inside the fifth variable: the children and the first four variables survive.
    ErrorLog log;
    TDataItem root;
    // kVar5Start + 7 = 308 falls inside the fifth variable's name length (bytes 306 to 309), after
    // its type byte and value length.
    ASSERT_EQ(root.LoadFromStream(kTreeFixture.substr(0, kVar5Start + 7), log),
              LoadStatus::kDamaged);
    EXPECT_EQ(root.ItemCount(), 2);
    // The partial fifth variable is dropped, while the four parsed before the cut stay.
    EXPECT_EQ(root.Vars().size(), 4u);
    EXPECT_EQ(root.GetStrN(1), "ADMIN");
    EXPECT_THAT(log.LogText(), testing::HasSubstr("TDataItem.ReadVarData"));
}

// Replaces 4 bytes of the fixture at `offset`.
std::string Patched(std::size_t offset, std::string_view bytes) {
    // Overwrites bytes.size() bytes in place, so the copy keeps the fixture's 340-byte length and
    // only the patched field changes.
    std::string patched = kTreeFixture;
    patched.replace(offset, bytes.size(), bytes);
    return patched;
}

TEST(ItemTreeLoad, AbsurdCountsAndLengthsFailWithoutReadingPastTheEnd) {
    // These are the offsets of the patched fields. The root's class-name length sits right after
    // the magic (4). The 32-bit length of ItemCount0's block is at 51, after its 12-byte name and
    // kind. The child count follows it at 55. The root's variable count is at 236, found by
    // stepping back from 301 over variables one to four and the count itself.
    constexpr std::size_t kRootClassLength = 4;
    constexpr std::size_t kItemsLength = 4 + 13 + 4 + 10 + 1 + 7 + 12;
    constexpr std::size_t kChildCount = kItemsLength + 4;
    constexpr std::size_t kVarCount = kVar5Start - 16 - 16 - 17 - 12 - 4;
    struct Case {
        const char* what;
        std::size_t offset;
        std::string_view bytes;
        const char* tag;
    };
    // Each case writes a count or length, positive or negative, that no 340-byte file can satisfy.
    // The load must end with kDamaged, and the log names the routine that read the field.
    const Case cases[] = {
        {"class-name length", kRootClassLength, "\xFF\xFF\xFF\x7F"sv, "TItem.LoadFromStream)"},
        {"negative class-name length", kRootClassLength, "\xFF\xFF\xFF\xFF"sv,
         "TItem.LoadFromStream)"},
        {"block length", kItemsLength, "\xFF\xFF\xFF\x7F"sv, "readItemTree"},
        {"child count", kChildCount, "\xFF\xFF\xFF\x7F"sv, "readItemTree"},
        {"negative child count", kChildCount, "\x00\x00\x00\x80"sv, "readItemTree"},
        {"variable count", kVarCount, "\xFF\xFF\xFF\x7F"sv, "TDataItem.ReadVarData"},
        {"string length", kVar5Start + 1, "\xFF\xFF\xFF\x7F"sv, "TDataItem.ReadVarData"},
        {"name length", kVar5Start + 5, "\x00\x00\x00\x40"sv, "TDataItem.ReadVarData"},
    };
    for (const Case& c : cases) {
        ErrorLog log;
        TDataItem root;
        EXPECT_EQ(root.LoadFromStream(Patched(c.offset, c.bytes), log), LoadStatus::kDamaged)
            << c.what;
        EXPECT_THAT(log.LogText(), testing::HasSubstr(c.tag)) << c.what;
    }
}

TEST(ItemTreeLoad, WrongMagicLeavesTheItemEmptyAndSilent) {
    ErrorLog log;
    TDataItem root;
    root.SetIntN(1, 5);
    // One changed magic byte makes the data no item at all: the result is kNotAnItem and nothing
    // is logged, yet the variable set before the load is gone even so.
    EXPECT_EQ(root.LoadFromStream(Patched(0, "\x11\x02\xBA\xBA"sv), log), LoadStatus::kNotAnItem);
    EXPECT_TRUE(root.Vars().empty());
    EXPECT_TRUE(log.Empty());
}

TEST(ItemTreeLoad, UnknownClassStopsItsSiblingsButNotTheParentsVariables) {
    // The second child's class name becomes "TFileIten".
    std::string bytes = kTreeFixture;
    // kChild2Start + 8 steps over the child's magic and class-name length; the further 8 reaches
    // the ninth letter of "TFileItem".
    bytes[kChild2Start + 8 + 8] = 'n';
    ErrorLog log;
    RecordingDialogs dialogs;
    TDataItem root;
    // The dialogs object collects the message instead of showing it. The first child stays, and
    // the unknown child and any later siblings are not read, yet all six root variables still
    // load.
    EXPECT_EQ(root.LoadFromStream(bytes, log, &dialogs), LoadStatus::kDamaged);
    EXPECT_EQ(root.ItemCount(), 1);
    EXPECT_EQ(root.Vars().size(), 6u);
    EXPECT_THAT(dialogs.messages, testing::ElementsAre("Error creating class TFileIten"));
}

TEST(ItemTreeLoad, NestingBeyondAnyRealTreeIsRefused) {
    // Each level is a TItem whose only child is the next level.
    TItem root;
    TItem* level = &root;
    // A chain 150 levels deep saves without complaint, but the reader rejects it and logs under
    // readItemTree.
    for (int i = 0; i < 150; ++i) {
        level = level->AddItem(std::make_unique<TItem>());
    }
    ErrorLog log;
    TItem back;
    EXPECT_EQ(back.LoadFromStream(root.SaveToStream(), log), LoadStatus::kDamaged);
    EXPECT_THAT(log.LogText(), testing::HasSubstr("readItemTree"));
}

TEST(ItemTreeLoad, UnknownPropertiesAreSteppedOver) {
    // A property this version does not have ("Hint", a short string) before ItemCount0.
    std::string bytes = TItem().SaveToStream();
    // clang-format off
    const std::size_t at = bytes.find("\x0A" "ItemCount0"sv);
    // The inserted bytes are a property with a 4-letter name, kind 6 (a short string, as with the
    // fixture's Filename), a one-byte length of 2 and the text "hi".
    bytes.insert(at, "\x04" "Hint" "\x06" "\x02" "hi"sv);
    // clang-format on
    ErrorLog log;
    TItem back;
    EXPECT_EQ(back.LoadFromStream(bytes, log), LoadStatus::kLoaded);
}

// The user's file is read strictly: whatever a tolerant load steps over or cannot place is damage
// there, while other files keep being read as tolerantly as before.
TEST(ItemTreeLoad, StrictReadingTakesWhatItCannotAccountForAsDamage) {
    // rootData is 225, where the root's DataX name starts. Its 32-bit length follows the 7 bytes
    // of name length, name and kind, at 232. The variable count is at 236. kVar5Start - 12 = 289
    // is the type byte of the empty "S#2" variable.
    const std::size_t rootData = kTreeFixture.rfind(
        "\x05"
        "DataX"sv);
    const std::size_t rootDataLength = rootData + 7;
    const std::size_t varCount = rootDataLength + 4;
    const std::size_t emptyStringType = kVar5Start - 12;
    // An empty data item with its two binary properties in the wrong order.
    std::string swapped = TDataItem().SaveToStream();
    {
        const std::size_t items = swapped.find(
            "\x0A"
            "ItemCount0"sv);
        const std::size_t data = swapped.find(
            "\x05"
            "DataX"sv);
        const std::string first = swapped.substr(items, data - items);
        const std::string second = swapped.substr(data, swapped.size() - 2 - data);
        swapped.replace(items, first.size() + second.size(), second + first);
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"one letter of a property name changed", Patched(rootData + 5, "Y")},
        {"an unknown property",
         [] {
             std::string bytes = kTreeFixture;
             // rfind lands on the two closing bytes at 338, so the unknown property joins the
             // root's list just before its end.
             bytes.insert(kTreeFixture.rfind("\x00\x00"sv),
                          "\x04"
                          "Hint"
                          "\x06"
                          "\x02"
                          "hi"sv);
             return bytes;
         }()},
        {"bytes after the record", kTreeFixture + std::string(1, '\0')},
        {"a block longer than its content",
         [&] {
             // The DataX length grows from 102 to 103, and a zero byte is inserted before the
             // closing pair, so the block carries one byte that no variable uses.
             std::string bytes = Patched(rootDataLength, "\x67\x00\x00\x00"sv);
             bytes.insert(bytes.size() - 2, 1, '\x00');
             return bytes;
         }()},
        {"fewer variables counted than written", Patched(varCount, "\x05\x00\x00\x00"sv)},
        {"a variable of no known type", Patched(emptyStringType, "\x07")},
        {"properties out of order", swapped},
    };
    for (const Case& c : cases) {
        ErrorLog log;
        TDataItem tolerant;
        // Both loads share one log; only the returned status decides each case.
        EXPECT_EQ(tolerant.LoadFromStream(c.bytes, log), LoadStatus::kLoaded) << c.what;
        TDataItem strict;
        EXPECT_EQ(strict.LoadFromStream(c.bytes, log, nullptr, ItemReading::kStrict),
                  LoadStatus::kDamaged)
            << c.what;
    }
    ErrorLog log;
    TDataItem intact;
    // The untouched fixture loads strictly, so strict reading by itself rejects nothing valid.
    EXPECT_EQ(intact.LoadFromStream(kTreeFixture, log, nullptr, ItemReading::kStrict),
              LoadStatus::kLoaded);
}

TEST(ItemTreeLoad, NoSingleBitFlipLoadsStrictlyWhileLosingAByte) {
    // Whatever a flip does, a strict load either calls the file damaged or holds every byte of
    // it: saving the loaded tree gives the flipped file back. (A changed value inside a
    // variable is the checksum's to find.)
    int damaged = 0;
    // 340 bytes times 8 bits makes 2720 strict loads.
    for (std::size_t at = 0; at < kTreeFixture.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = kTreeFixture;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            ErrorLog log;
            TDataItem root;
            if (root.LoadFromStream(bytes, log, nullptr, ItemReading::kStrict) ==
                LoadStatus::kLoaded) {
                // A flip that strict reading accepts must be held entirely in the tree, so saving
                // gives back the flipped bytes exactly.
                EXPECT_EQ(root.SaveToStream(), bytes) << "byte " << at << " bit " << bit;
            } else {
                ++damaged;
            }
        }
    }
    EXPECT_GT(damaged, 0);
}

TEST(DataItemVariables, NamesAreUpperCaseAndLookupsNameATypeOrAny) {
    TDataItem item;
    item.SetIntN(3, 24);
    // Names are stored upper-cased, so "i#3" finds "I#3". Lookups are typed, so GetBool on the
    // integer's name finds nothing and returns its default of true.
    EXPECT_EQ(item.GetInt("i#3", 0), 24);
    EXPECT_TRUE(item.GetBool("I#3", true));  // no Boolean of that name
    EXPECT_EQ(item.Vars()[0].Name, "I#3");

    item.SetBool("I#3", false);  // same name, other type: a second variable
    EXPECT_EQ(item.Vars().size(), 2u);
    // With a type, FindVar returns that type's variable. kAnyVar returns the first variable
    // matching by name, here the integer at index 0.
    EXPECT_EQ(item.FindVar("I#3", TDataItem::kBoolVar), 1);
    EXPECT_EQ(item.FindVar("I#3", TDataItem::kAnyVar), 0);

    item.SetIntN(3, 25);  // updates in place
    EXPECT_EQ(item.Vars().size(), 2u);
    EXPECT_EQ(item.GetIntN(3), 25);

    item.SetString("empty", "");
    // An empty string is still a variable, with Size 0, and GetString returns its empty text
    // instead of the default.
    EXPECT_EQ(item.Vars().back().Size, 0);
    EXPECT_EQ(item.GetString("EMPTY", "x"), "");
}

TEST(DataItemVariables, PatternsMatchPrefixesOnlyInFindAndDelete) {
    TDataItem item;
    item.SetReal("$RD#1a", 46000.5);
    item.SetInt("$RD#2b", 1);
    item.SetString("$RC#1a", "keep");
    item.SetInt("$CS@x*y", 3);
    item.SetInt("$CS@xzy", 4);

    // Getters and setters name one variable: the "*" of a record key is a plain character.
    EXPECT_EQ(item.GetInt("$CS@x*y", 0), 3);
    // Getters compare whole names, so "$CS@x*" names no variable and gives 0. FindVar reads a
    // trailing "*" as a prefix and returns 3, the first integer whose name starts with "$CS@X".
    EXPECT_EQ(item.GetInt("$CS@x*", 0), 0);
    EXPECT_EQ(item.FindVar("$CS@x*", TDataItem::kIntVar), 3);
    // "*" at the first position is no pattern.
    EXPECT_EQ(item.FindVar("*", TDataItem::kAnyVar), -1);

    // The real is stored as "REAL#$RD#1A", so "$RD#*" removes only "$RD#2B". Deleting the real
    // needs "REAL#" in the pattern, and "$RC#1A" matches neither pattern.
    item.DeleteVar("$RD#*");
    EXPECT_EQ(item.FindVar("$RD#2B", TDataItem::kAnyVar), -1);
    EXPECT_DOUBLE_EQ(item.GetReal("$RD#1a", -1), 46000.5);  // stored as "REAL#$RD#1A"
    item.DeleteVar("REAL#$RD#*");
    EXPECT_DOUBLE_EQ(item.GetReal("$RD#1a", -1), -1);
    EXPECT_EQ(item.GetString("$RC#1A"), "keep");

    // Under NameMatch::kExact the "*" is a literal character, so "$CS@XZY" is not taken as a
    // match.
    item.DeleteVar("$CS@x*", TDataItem::kAnyVar, NameMatch::kExact);
    EXPECT_EQ(item.GetInt("$CS@xzy", 0), 4);
}

TEST(DataItemVariables, RealsAreShortestDecimalTextsAndReadBothSeparators) {
    TDataItem item;
    // SetReal stores the shortest decimal text of the value under "REAL#T"; 45678.125 is exact in
    // binary, so the text is "45678.125".
    item.SetReal("t", 45678.125);
    EXPECT_EQ(item.GetString("REAL#T"), "45678.125");
    EXPECT_DOUBLE_EQ(item.GetReal("T", 0), 45678.125);

    struct Case {
        const char* stored;
        double expected;
    };
    // Reading accepts "," as well as "." and spaces around the number. Trailing letters, empty
    // text, words and "nan" all yield the default of -1.
    const Case cases[] = {{"2.5", 2.5}, {"2,5", 2.5}, {" 7 ", 7},   {"1E3", 1000},
                          {"abc", -1},  {"", -1},     {"2.5x", -1}, {"nan", -1}};
    for (const Case& c : cases) {
        item.SetString("REAL#V", c.stored);
        EXPECT_DOUBLE_EQ(item.GetReal("v", -1), c.expected) << c.stored;
    }
    EXPECT_DOUBLE_EQ(item.GetReal("missing", 3.5), 3.5);
}

TEST(ItemTree, EditingKeepsLinksAndAssignCopiesOnlyIntoTheSameClass) {
    TDataItem root;
    root.AddItem(std::make_unique<TItem>());
    TItem* middle = root.AddItem(std::make_unique<TDataItem>());
    root.AddItem(std::make_unique<TFileItem>());
    // Deleting index 0 relinks the rest: the former middle item becomes first with no Prev, and
    // its Next is the file item now at index 1. An index past the end gives nullptr.
    root.DeleteItem(0);
    EXPECT_EQ(middle->IndexInParent(), 0);
    EXPECT_EQ(middle->Prev(), nullptr);
    EXPECT_EQ(middle->Next(), root.Item(1));
    EXPECT_EQ(root.Item(5), nullptr);

    ErrorLog log;
    root.SetStrN(1, "copy me");
    TDataItem copy;
    // AssignTo another TDataItem copies the variables and both children. Assigning to a TFileItem
    // returns false and logs under "assignto".
    EXPECT_TRUE(root.AssignTo(copy, log));
    EXPECT_EQ(copy.GetStrN(1), "copy me");
    EXPECT_EQ(copy.ItemCount(), 2);
    TFileItem other;
    EXPECT_FALSE(root.AssignTo(other, log));
    EXPECT_THAT(log.LogText(), testing::HasSubstr("assignto"));
}

TEST(ItemTree, CreateFromStreamMakesTheRecordsClass) {
    ErrorLog log;
    const TItem classes;
    // CreateFromStream builds an object of the class the record names, here a TDataItem with its
    // two children, and returns nullptr for bytes that are not a record.
    std::unique_ptr<TItem> item = TItem::CreateFromStream(kTreeFixture, classes, log);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ClassName(), "TDataItem");
    EXPECT_EQ(item->ItemCount(), 2);
    EXPECT_EQ(TItem::CreateFromStream("junk", classes, log), nullptr);
}

class ItemFileTest : public testing::Test {
  protected:
    ScratchFolder scratch_{"kelwise_item_file"};
    // folder_ binds to the path held by scratch_, so scratch_ must stay declared first so that it
    // is built before the reference.
    const std::filesystem::path& folder_ = scratch_.Path();
};

TEST_F(ItemFileTest, SaveKeepsThePreviousFileAsBackupAndLoadRemembersTheName) {
    const auto file = folder_ / "KEL_User.dat";
    ErrorLog log;
    TDataItem first;
    first.SetStrN(1, "first");
    ASSERT_TRUE(first.SaveToFile(file, log));
    TDataItem second;
    second.SetStrN(1, "second");
    // The second save over an existing file keeps the first version as "KEL_User.dat.bak", leaves
    // no ".new" file behind and remembers the name in FileName.
    ASSERT_TRUE(second.SaveToFile(file, log));
    EXPECT_EQ(second.FileName(), file);

    TDataItem loaded;
    EXPECT_EQ(loaded.LoadFromFile(file, log), LoadStatus::kLoaded);
    EXPECT_EQ(loaded.GetStrN(1), "second");
    EXPECT_EQ(loaded.FileName(), file);
    TDataItem backup;
    EXPECT_EQ(backup.LoadFromFile(folder_ / "KEL_User.dat.bak", log), LoadStatus::kLoaded);
    EXPECT_EQ(backup.GetStrN(1), "first");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "KEL_User.dat.new"));
    EXPECT_TRUE(log.Empty()) << log.LogText();
}

TEST_F(ItemFileTest, MissingWrongAndFailedFiles) {
    ErrorLog log;
    TDataItem item;
    item.SetIntN(1, 1);
    // A missing file gives kMissing and leaves the item's variables as they were.
    EXPECT_EQ(item.LoadFromFile(folder_ / "none.dat", log), LoadStatus::kMissing);
    EXPECT_EQ(item.GetIntN(1), 1);

    const auto junk = folder_ / "junk.dat";
    std::ofstream(junk) << "not an item file";
    // A file without the magic gives kNotAnItem without logging, clears the variables and still
    // remembers the file name.
    EXPECT_EQ(item.LoadFromFile(junk, log), LoadStatus::kNotAnItem);
    EXPECT_TRUE(item.Vars().empty());
    EXPECT_EQ(item.FileName(), junk);
    EXPECT_TRUE(log.Empty());

    // Saving into a folder that does not exist fails and logs under SaveToFile.
    EXPECT_FALSE(item.SaveToFile(folder_ / "no-such-folder" / "x.dat", log));
    EXPECT_THAT(log.LogText(), testing::HasSubstr("SaveToFile"));
}

}  // namespace
}  // namespace kelwise
