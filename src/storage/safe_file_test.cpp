/*
 * Tests the atomic save, backup, leftover cleanup, keep-aside, read and piecewise-write paths
 * against files in a scratch folder. Save tests start from Reset, which empties the folder and
 * writes a known target and older backup. They then check the target, the backup, and that no
 * temporary name remains. Fault tests first run a save with FaultyFiles given -1 to get Steps().
 * They then repeat the save once for each step index, with FaultyFiles given that index. Each time
 * the target must hold only the old content or the complete new one.
 */
#include "storage/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "storage/error_log.h"
#include "storage/item_tree.h"
#include "testing/faulty_files.h"
#include "testing/file_size_limit.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

namespace fs = std::filesystem;

// Yields an empty string for a missing or unreadable file, because ReadRegularFile clears bytes on
// every failure.
std::string Read(const fs::path& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// Writes through the standard library, outside the code under test, truncating any earlier
// content.
void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SafeFileTest : public testing::Test {
  protected:
    ScratchFolder scratch_{"kelwise_safe_file"};
    // Declared after scratch_, so scratch_ already exists when Path() is called.
    const fs::path& folder_ = scratch_.Path();
    const fs::path target_ = folder_ / "KEL_User.dat";
    const fs::path backup_ = folder_ / "KEL_User.dat.bak";

    // Removes every entry, then writes old_ as the target and olderBackup_ as the backup, so each
    // iteration starts from the same two files.
    void Reset() {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            fs::remove(entry.path());
        }
        Write(target_, old_);
        Write(backup_, olderBackup_);
    }

    // Only the target and its backup are left once a save has finished.
    void ExpectNoLeftovers() {
        // Any temporary or pending backup name still present fails the check and prints its path.
        for (const auto& entry : fs::directory_iterator(folder_)) {
            EXPECT_TRUE(entry.path() == target_ || entry.path() == backup_) << entry.path();
        }
    }

    // Distinct lengths and fill characters make a half-written or mixed file differ from both old_
    // and new_.
    const std::string old_ = std::string(5000, 'o');
    const std::string new_ = std::string(7000, 'n');
    const std::string olderBackup_ = "older backup";
};

TEST_F(SafeFileTest, SaveReplacesTheTargetAndKeepsThePreviousFileAsBackup) {
    Reset();
    // {{}, backup_} leaves temporary empty, so SaveFile picks its own name, and asks for a backup.
    EXPECT_EQ(SaveFileAtomically(target_, new_, {{}, backup_}), SaveOutcome::kSaved);
    EXPECT_EQ(Read(target_), new_);
    EXPECT_EQ(Read(backup_), old_);
    ExpectNoLeftovers();
}

TEST_F(SafeFileTest, AKillAtAnyStepLeavesTheOldFileOrTheCompleteNewOne) {
    Reset();
    FaultyFiles counter(-1, false);
    ASSERT_EQ(SaveFileAtomically(target_, new_, {{}, backup_}, &counter), SaveOutcome::kSaved);
    const int steps = counter.Steps();
    // The counting run must report at least 7 steps; otherwise the loop below would exercise too
    // few.
    ASSERT_GE(steps, 7);

    for (int killAt = 0; killAt < steps; ++killAt) {
        Reset();
        FaultyFiles files(killAt, true);
        SaveFileAtomically(target_, new_, {{}, backup_}, &files);
        // Whether a rename onto the target happened decides the right content: new_ after it, old_
        // before it.
        const bool renamed = std::find(files.RenamedInto().begin(), files.RenamedInto().end(),
                                       target_) != files.RenamedInto().end();
        EXPECT_EQ(Read(target_), renamed ? new_ : old_) << "killed at step " << killAt;
        const std::string backup = Read(backup_);
        // The backup is either the one from before or the old target, never something partial.
        EXPECT_TRUE(backup == olderBackup_ || backup == old_) << "killed at step " << killAt;

        // The next run clears what the kill left behind and saves normally.
        RemoveLeftoverTemporaries(target_);
        EXPECT_EQ(SaveFileAtomically(target_, new_, {{}, backup_}), SaveOutcome::kSaved);
        EXPECT_EQ(Read(target_), new_);
        // Shows that the cleanup removed every temporary name the stopped save could leave.
        ExpectNoLeftovers();
    }
}

TEST_F(SafeFileTest, AFailedStepReportsFailureOnlyWhenTheTargetIsUnchanged) {
    Reset();
    FaultyFiles counter(-1, false);
    SaveFileAtomically(target_, new_, {{}, backup_}, &counter);
    // Each step index of the counting run is failed once.
    for (int failAt = 0; failAt < counter.Steps(); ++failAt) {
        Reset();
        FaultyFiles files(failAt, false);
        const SaveOutcome outcome = SaveFileAtomically(target_, new_, {{}, backup_}, &files);
        // kFailed must mean the target still holds old_; any other outcome must mean it holds all
        // of new_.
        if (outcome == SaveOutcome::kFailed) {
            EXPECT_EQ(Read(target_), old_) << "failed at step " << failAt;
        } else {
            EXPECT_EQ(Read(target_), new_) << "failed at step " << failAt;
        }
        if (outcome == SaveOutcome::kSaved) {
            // A failure that was not reported must not have cost the backup either, unless the
            // target was not seen at all.
            EXPECT_TRUE(Read(backup_) == old_ || Read(backup_) == olderBackup_);
        }
        // Even a failed save must remove its temporary and pending backup names.
        ExpectNoLeftovers();
    }
}

TEST_F(SafeFileTest, AFailedItemSaveIsLoggedAndTheOldFileStillLoads) {
    ErrorLog log;
    TDataItem saved;
    saved.SetStrN(1, "months of progress");
    // This first save takes no FileOps and sets the content that every failed save below must
    // leave loadable.
    ASSERT_TRUE(saved.SaveToFile(target_, log));

    for (int failAt : {1, 7}) {  // the write, the final rename
        TDataItem changed;
        changed.SetStrN(1, "this session");
        FaultyFiles files(failAt, false);
        EXPECT_FALSE(changed.SaveToFile(target_, log, &files)) << failAt;
        TDataItem loaded;
        EXPECT_EQ(loaded.LoadFromFile(target_, log), LoadStatus::kLoaded);
        EXPECT_EQ(loaded.GetStrN(1), "months of progress");
    }
    // The failed saves must also have written something naming SaveToFile into the log.
    EXPECT_THAT(log.LogText(), testing::HasSubstr("SaveToFile"));
}

// Two calls with one suffix show the second taking "-2" instead of replacing the first; the
// original keeps its content, and a missing file yields an empty path.
TEST_F(SafeFileTest, KeepFileAsideNeverReplacesAFile) {
    Write(target_, "damaged");
    const fs::path first = KeepFileAside(target_, ".damaged-20261213-0815");
    const fs::path second = KeepFileAside(target_, ".damaged-20261213-0815");
    EXPECT_EQ(first.filename(), "KEL_User.dat.damaged-20261213-0815");
    EXPECT_EQ(second.filename(), "KEL_User.dat.damaged-20261213-0815-2");
    EXPECT_EQ(Read(first), "damaged");
    EXPECT_EQ(Read(second), "damaged");
    EXPECT_EQ(Read(target_), "damaged");
    EXPECT_TRUE(KeepFileAside(folder_ / "missing", ".x").empty());
}

// Permission and special bits of the entry itself, read with lstat.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The umask can only be read by setting it, so it is set to 022 and the old mask is put back at
// once.
mode_t Umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST_F(SafeFileTest, DataFilesArePrivateAndOutputsFollowTheUmask) {
    // {{}, {}, FileAccess::kPrivate}: own temporary name, no backup, private access, so the file
    // is created 0600.
    ASSERT_TRUE(SaveFile(target_, new_, {{}, {}, FileAccess::kPrivate}).Saved());
    EXPECT_EQ(ModeOf(target_), 0600u);
    const fs::path output = folder_ / "drill.mid";
    ASSERT_TRUE(SaveFile(output, new_).Saved());
    // A shared file gets 0666 narrowed by the umask: 0644 under 022.
    EXPECT_EQ(ModeOf(output), 0666u & ~Umask());
    const fs::path aside = KeepFileAside(output, ".kept");
    // KeepFileAside always copies privately, even from a shared file.
    EXPECT_EQ(ModeOf(aside), 0600u);
}

TEST_F(SafeFileTest, TemporaryNamesAreNeverShared) {
    // The two calls differ because each takes the next counter value.
    EXPECT_NE(TemporaryNameFor(target_), TemporaryNameFor(target_));
    // Another program's save in progress under the plain name is left alone.
    Reset();
    // SaveFile never picks the plain ".new" name, since its own names carry the pid and a count,
    // so this file must come through untouched.
    const fs::path otherSave = folder_ / "KEL_User.dat.new";
    Write(otherSave, "another program's save");
    ASSERT_EQ(SaveFileAtomically(target_, new_, {{}, backup_}), SaveOutcome::kSaved);
    EXPECT_EQ(Read(otherSave), "another program's save");
    EXPECT_EQ(Read(target_), new_);
}

TEST_F(SafeFileTest, LeftoversOfKilledSavesAreRemovedAndNothingElse) {
    // Only the plain ".new" and ".new-<digits>-<digits>" names of the target or of its backup
    // count as leftovers.
    const std::vector<std::string> leftovers = {"KEL_User.dat.new", "KEL_User.dat.new-12-3",
                                                "KEL_User.dat.bak.new-4-1"};
    // Near misses: a longer suffix, a non-digit part, a single number, another file's temporary,
    // and the backup itself.
    const std::vector<std::string> kept = {"KEL_User.dat",         "KEL_User.dat.newer",
                                           "KEL_User.dat.new-x-1", "KEL_User.dat.new-1",
                                           "other.dat.new-1-2",    "KEL_User.dat.bak"};
    for (const auto& names : {leftovers, kept}) {
        for (const std::string& name : names) {
            Write(folder_ / name, "x");
        }
    }
    RemoveLeftoverTemporaries(target_);
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
    }
}

// Each case puts something other than a regular file at the target. The save must turn that entry
// into a regular file, keep the older backup and leave a link's destination unwritten.
TEST_F(SafeFileTest, OnlyARegularFileBecomesTheBackupAndNothingIsWrittenThroughALink) {
    const fs::path elsewhere = folder_ / "elsewhere";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(target_.c_str(), 0600), 0); }},
        {"link", [&] { fs::create_symlink(elsewhere, target_); }},
        {"folder link", [&] { fs::create_symlink(folder_, target_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(target_);
        Write(backup_, olderBackup_);
        // The destination of the "link" case, whose content must survive the save.
        Write(elsewhere, "not yours");
        c.plant();
        // The final rename replaces the entry at the target itself, not what a link points to, and
        // the backup step skips it because IsRegularFile does not follow links.
        EXPECT_EQ(SaveFileAtomically(target_, new_, {{}, backup_}), SaveOutcome::kSaved);
        EXPECT_EQ(Read(target_), new_);
        EXPECT_EQ(KindOfFile(target_), FileKind::kRegular);
        EXPECT_EQ(Read(backup_), olderBackup_);
        EXPECT_EQ(KindOfFile(backup_), FileKind::kRegular);
        EXPECT_EQ(Read(elsewhere), "not yours");
    }
}

TEST_F(SafeFileTest, AFileKeptAsideIsACopyThatStaysAsItWas) {
    const fs::path original = folder_ / "original";
    Write(original, "damaged");
    // The target is a link to original. The copy reads through it, so aside is a regular file, and
    // the later change to original does not reach it.
    fs::create_symlink(original, target_);
    const fs::path aside = KeepFileAside(target_, ".damaged");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(KindOfFile(aside), FileKind::kRegular);
    Write(original, "changed later");
    EXPECT_EQ(Read(aside), "damaged");
}

// O_NONBLOCK lets the FIFO case return at once; if the open blocked, this test would hang.
TEST_F(SafeFileTest, ReadingNeverBlocksOnWhatIsNoRegularFile) {
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path file = folder_ / "file";
    Write(file, "text");
    const fs::path link = folder_ / "link";
    fs::create_symlink(file, link);
    struct Case {
        fs::path path;
        Links links;
        ReadStatus status;
    };
    const Case cases[] = {
        {file, Links::kDoNotFollow, ReadStatus::kRead},
        {link, Links::kFollow, ReadStatus::kRead},
        {link, Links::kDoNotFollow, ReadStatus::kNotRegular},
        {fifo, Links::kFollow, ReadStatus::kNotRegular},
        {folder_, Links::kFollow, ReadStatus::kNotRegular},
        {folder_ / "missing", Links::kFollow, ReadStatus::kMissing},
    };
    for (const Case& c : cases) {
        // bytes starts non-empty to show that every status but kRead clears it.
        std::string bytes = "old";
        EXPECT_EQ(ReadRegularFile(c.path, bytes, c.links), c.status) << c.path;
        EXPECT_EQ(bytes, c.status == ReadStatus::kRead ? "text" : "") << c.path;
    }
}

// Three cases: a full commit, a writer dropped without Commit, and a size limit below the 50000
// bytes written.
TEST_F(SafeFileTest, AFileWrittenInPiecesAppearsWholeOrNotAtAll) {
    const fs::path output = folder_ / "drill.wav";
    const std::string block(1000, 'w');
    struct Case {
        const char* what;
        int blocks;
        bool commit;
        rlim_t room;  // bytes a file may have, 0: any
        bool written;
    };
    const Case cases[] = {
        {"committed", 50, true, 0, true},
        {"dropped unfinished", 50, false, 0, false},
        {"disk full", 50, true, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(output, "old drill");
        bool ok = true;
        {
            std::optional<FileSizeLimit> limit;
            if (c.room > 0) {
                limit.emplace(c.room);
            }
            AtomicFileWriter writer(output);
            ok = writer.Open();
            // Writing stops at the first failure; after one, Write only returns false.
            for (int i = 0; i < c.blocks && ok; ++i) {
                ok = writer.Write(block);
            }
            if (c.commit) {
                // Commit runs only if every write succeeded.
                ok = ok && writer.Commit();
            }
            if (c.room > 0) {
                // Reason() reads error_, so it must give the system's text for the over-size
                // write, which contains "large".
                EXPECT_NE(writer.Reason().find("large"), std::string::npos) << writer.Reason();
            }
        }
        // ok and commit are both true only in the first case.
        EXPECT_EQ(ok && c.commit, c.written);
        // 50 blocks of 1000 bytes give 50000 bytes when committed; otherwise the old content must
        // be untouched.
        EXPECT_EQ(Read(output), c.written ? std::string(50 * block.size(), 'w') : "old drill");
        // No temporary may remain, whether the writer committed, was dropped or failed.
        for (const auto& entry : fs::directory_iterator(folder_)) {
            EXPECT_EQ(entry.path(), output) << "left behind";
        }
    }
}

}  // namespace
}  // namespace kelwise
