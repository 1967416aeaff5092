/*
 * Tests InitStore, which keeps key=value lines in one file. The tests check that a symlink or FIFO
 * in the file's place is neither read nor written through, and that keys match regardless of case
 * and surrounding blanks. They also check that values are percent-escaped, that typed reads fall
 * back to their defaults, and that each write after BeginShutdown saves at once. The fixture gives
 * each test a fresh scratch folder.
 */
#include "storage/init_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "testing/scripted_dialogs.h"

#include "base/platform.h"
#include "storage/safe_file.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

class InitStoreTest : public testing::Test {
  protected:
    ScratchFolder scratch_{"kelwise_init"};
    // A reference to the scratch folder's path, so it must be declared after scratch_; members are
    // initialised in declaration order.
    const std::filesystem::path& folder_ = scratch_.Path();
    const std::filesystem::path file_ = folder_ / "kelwise.init";

    std::string FileText() const {
        std::string text;
        ReadWholeFile(file_, text);
        return text;
    }
};

TEST_F(InitStoreTest, AStoreThatIsNoRegularFileIsNotReadAndIsReplacedAtClose) {
    const auto elsewhere = folder_ / "elsewhere";
    // The link target holds 5, so a store that read through the link would return 5 rather than
    // the default 0.
    std::ofstream(elsewhere) << "ChordsY=5\n";
    for (const bool fifo : {false, true}) {
        // Clears what the previous round left; mkfifo fails on an existing name.
        std::filesystem::remove(file_);
        if (fifo) {
            ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(elsewhere, file_);
        }
        InitStore store(file_);
        EXPECT_EQ(store.InitReadInt("ChordsY", 0), 0) << fifo;
        store.InitWriteInt("ChordsY", 7);
        ASSERT_TRUE(store.InitClose());
        EXPECT_EQ(FileText(), "ChordsY=7\n");
        // symlink_status does not follow links, so this shows the link itself was replaced by a
        // regular file.
        EXPECT_EQ(std::filesystem::symlink_status(file_).type(),
                  std::filesystem::file_type::regular);
    }
    std::string untouched;
    ReadWholeFile(elsewhere, untouched);
    // The target of the former link was never written.
    EXPECT_EQ(untouched, "ChordsY=5\n");
}

TEST_F(InitStoreTest, ValuesAreEscapedWithinTheirLineAndKeysIgnoreCaseAndBlanks) {
    InitStore store(file_);
    // The key carries blanks, and the value carries CR LF and a percent sign; all must survive
    // within one line.
    store.InitWrite("  Note ", "two\r\nlines 100%");
    EXPECT_EQ(store.InitRead("NOTE", ""), "two\r\nlines 100%");
    store.InitWrite("note", "replaced");
    store.InitWriteInt("ChordsY", -120);
    store.InitWriteBool("Maximized", true);
    // An empty key is dropped: no line for it appears below.
    store.InitWrite("", "ignored");
    ASSERT_TRUE(store.InitClose());
    // The replaced line takes the key as last written.
    EXPECT_EQ(FileText(), "note=replaced\nChordsY=-120\nMaximized=1\n");

    InitStore again(file_);
    EXPECT_EQ(again.InitReadInt("chordsy", 0), -120);
    EXPECT_TRUE(again.InitReadBool("MAXIMIZED", false));
    EXPECT_EQ(again.InitRead("missing", "fallback"), "fallback");
    EXPECT_FALSE(again.IsDirty());
}

TEST_F(InitStoreTest, TypedReadsFallBackOnOtherTexts) {
    // Holds a blank line, a blank-only line and an escaped CR LF, to check whether rewriting keeps
    // them.
    std::ofstream(file_) << "n=12x\nb=yes\nz=0\n\n   \nline=%0D%0A\n";
    InitStore store(file_);
    // "12x" is not taken as 12: the default 7 comes back.
    EXPECT_EQ(store.InitReadInt("n", 7), 7);
    EXPECT_TRUE(store.InitReadBool("b", true));
    EXPECT_FALSE(store.InitReadBool("z", true));
    EXPECT_EQ(store.InitRead("line", ""), "\r\n");
    // Reading alone saves nothing; a write saves once, without the blank lines.
    EXPECT_TRUE(store.InitClose());
    EXPECT_EQ(FileText(), "n=12x\nb=yes\nz=0\n\n   \nline=%0D%0A\n");
    store.InitWrite("n", "1");
    store.InitClose();
    // After a write the file is rewritten: the blank lines go, and the escaped value is kept as
    // stored.
    EXPECT_EQ(FileText(), "n=1\nb=yes\nz=0\nline=%0D%0A\n");
}

TEST(InitStoreEscaping, UnescapingRules) {
    struct Case {
        const char* stored;
        const char* value;
    };
    // A cut-off escape at the end is dropped, and an escape with non-hex digits empties the whole
    // value.
    const Case cases[] = {
        {"plain", "plain"}, {"50%25", "50%"},  {"%41%62", "Ab"},
        {"tail%4", "tail"}, {"tail%", "tail"}, {"bad%ZZtext", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitStore::UnescapeValue(c.stored), c.value) << c.stored;
    }
    EXPECT_EQ(InitStore::EscapeValue("a\tb%"), "a%09b%25");
}

using MessageLog = ScriptedDialogs;

TEST_F(InitStoreTest, AfterShutdownBeganEveryWriteSavesAtOnce) {
    InitStore store(file_);
    store.BeginShutdown();
    store.InitWrite("Left", "10");
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(FileText(), "Left=10\n");
    store.InitWrite("Top", "20");
    EXPECT_EQ(FileText(), "Left=10\nTop=20\n");

    MessageLog dialogs;
    // The folder does not exist, so the save at close fails and the scripted dialogs record the
    // message.
    InitStore broken(folder_ / "missing" / "kelwise.init", &dialogs);
    broken.InitWrite("a", "1");
    EXPECT_FALSE(broken.InitClose());
    // Exactly one message is shown for the failed save.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File save error"});
    EXPECT_FALSE(broken.IsOpen());
}

}  // namespace
}  // namespace kelwise
