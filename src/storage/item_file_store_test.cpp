/*
 * Tests ItemFileStore against a scratch folder. Run plays one program run, a load followed by
 * saves, and Load plays the next start. The tests cover the checksum file's lines and the files'
 * permissions, and the backup taking over after several kinds of damage. They cover the partial
 * load when no backup is good, files the checksums do not cover, a save that writes nothing, and a
 * kill or failure at each step of a save.
 */
#include "storage/item_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "storage/error_log.h"
#include "storage/sha256.h"
#include "testing/faulty_files.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

std::string Read(const fs::path& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes as a program that keeps no checksums would: after them.
void WriteAfterChecksums(const fs::path& path, std::string_view bytes) {
    Write(path, bytes);
    const fs::path sidecar = path.string() + ".sha256";
    if (fs::exists(sidecar)) {
        // Puts the file two seconds after the checksum file, so Examine treats it as not covered
        // by the checksums.
        fs::last_write_time(path, fs::last_write_time(sidecar) + std::chrono::seconds(2));
    }
}

// An atomic replace gives the file a new inode, so an unchanged inode shows nothing was written.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_ino;
}

class ItemFileStoreTest : public testing::Test {
  protected:
    // One run of the program: load, then save each text in turn as the progress.
    void Run(std::initializer_list<std::string_view> texts, FileOps* files = nullptr) {
        ItemFileStore store(file_, log_, files);
        TDataItem root;
        store.Load(root);
        for (std::string_view text : texts) {
            // The progress text lives in the tree's string at index 1.
            root.SetStrN(1, text);
            store.Save(root);
        }
    }
    // The progress a new run loads, and how.
    std::string Load(StoreLoad* how = nullptr) {
        ItemFileStore store(file_, log_);
        TDataItem root;
        const StoreLoad load = store.Load(root);
        if (how != nullptr) {
            *how = load;
        }
        return root.GetStrN(1);
    }
    void ClearFolder() {
        // Each round starts with an empty folder.
        for (const auto& entry : fs::directory_iterator(scratch_.Path())) {
            fs::remove(entry.path());
        }
    }

    ScratchFolder scratch_{"kelwise_store"};
    const fs::path file_ = scratch_ / "KEL_User.dat";
    const fs::path backup_ = scratch_ / "KEL_User.dat.bak";
    const fs::path sidecar_ = scratch_ / "KEL_User.dat.sha256";
    ErrorLog log_;
};

TEST_F(ItemFileStoreTest, SavesKeepTheBackupAndTheChecksumsOfBoth) {
    Run({"first", "second", "third"});
    StoreLoad how;
    EXPECT_EQ(Load(&how), "third");
    EXPECT_EQ(how.from, LoadedFrom::kFile);
    EXPECT_TRUE(how.checked);
    EXPECT_FALSE(how.Notable());
    // The lines sha256sum -c checks in the data folder.
    EXPECT_EQ(Read(sidecar_), Sha256Hex(Read(file_)) + "  KEL_User.dat\n" +
                                  Sha256Hex(Read(backup_)) + "  KEL_User.dat.bak\n");
    // Each of the three files is readable and writable by the owner only.
    for (const fs::path& path : {file_, backup_, sidecar_}) {
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << path;
    }
}

TEST_F(ItemFileStoreTest, ADamagedFileGivesWayToTheBackupWhichNoLaterSaveLoses) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        FileProblem problem;
        bool keptAside;
    };
    const Case cases[] = {
        {"one bit of a value flipped on the disk",
         [&] {
             const auto written = fs::last_write_time(file_);
             std::string bytes = Read(file_);
             bytes[bytes.find("newest")] ^= 0x01;
             Write(file_, bytes);
             // Restoring the time keeps the checksum file in force, so the flipped bit shows as a
             // mismatch.
             fs::last_write_time(file_, written);
         },
         FileProblem::kChecksum, true},
        {"a property name changed, no checksums",
         [&] {
             std::string bytes = Read(file_);
             // Changes the fifth letter of the name, which strict reading rejects; with the
             // checksum file gone, only parsing can catch it.
             bytes[bytes.find("DataX") + 4] = 'Y';
             Write(file_, bytes);
             fs::remove(sidecar_);
         },
         FileProblem::kDamaged, true},
        {"cut short", [&] { WriteAfterChecksums(file_, Read(file_).substr(0, 60)); },
         FileProblem::kDamaged, true},
        {"emptied", [&] { WriteAfterChecksums(file_, ""); }, FileProblem::kEmpty, false},
        {"a FIFO",
         [&] {
             fs::remove(file_);
             ::mkfifo(file_.c_str(), 0600);
         },
         FileProblem::kNotRegular, false},
        {"missing", [&] { fs::remove(file_); }, FileProblem::kMissing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        // Three saves leave "newest" in the file and "good" in the backup.
        Run({"older", "good", "newest"});
        c.damage();
        const std::string damaged = Read(file_);

        ItemFileStore store(file_, log_);
        TDataItem root;
        const StoreLoad load = store.Load(root);
        EXPECT_EQ(load.from, LoadedFrom::kBackup);
        EXPECT_EQ(load.problem, c.problem);
        EXPECT_TRUE(load.Notable());
        EXPECT_GT(load.backupSaved, 0);
        EXPECT_EQ(root.GetStrN(1), "good");

        // Nothing replaces the damaged file before a copy of it is kept.
        EXPECT_EQ(store.NeedsKeepingAside(), c.keptAside);
        if (c.keptAside) {
            // The save is refused until the damaged copy is kept.
            EXPECT_FALSE(store.Save(root).ok);
            const fs::path aside = store.KeepDamagedAside(".damaged");
            EXPECT_EQ(aside, scratch_ / "KEL_User.dat.damaged");
            EXPECT_EQ(Read(aside), damaged);
        }
        // The damaged file never becomes the backup.
        root.SetStrN(1, "session");
        ASSERT_TRUE(store.Save(root).ok);
        // No backup was made from the damaged file, so the backup still holds "good".
        EXPECT_EQ(Read(backup_).find("newest"), std::string::npos);
        StoreLoad again;
        EXPECT_EQ(Load(&again), "session");
        EXPECT_EQ(again.from, LoadedFrom::kFile);
        EXPECT_TRUE(again.checked);
        fs::remove(file_);
        // With the file gone, the surviving backup still loads "good".
        EXPECT_EQ(Load(), "good");
    }
}

TEST_F(ItemFileStoreTest, WithoutAGoodBackupWhatCanBeReadIsKept) {
    Run({"older", "good"});
    const std::string good = Read(file_);
    WriteAfterChecksums(file_, good.substr(0, good.size() - 2));
    // The backup is written after the checksums and is no tree, so it cannot load strictly and the
    // partial file load is used.
    Write(backup_, "no tree");
    StoreLoad how;
    ItemFileStore store(file_, log_);
    TDataItem root;
    how = store.Load(root);
    EXPECT_EQ(how.from, LoadedFrom::kDamagedFile);
    EXPECT_EQ(how.problem, FileProblem::kDamaged);
    EXPECT_EQ(root.GetStrN(1), "good");  // the variables came before the cut
    // Keeping the copy aside is what lets the save below go ahead.
    store.KeepDamagedAside(".damaged");
    root.SetStrN(1, "session");
    ASSERT_TRUE(store.Save(root).ok);
    // The damaged file did not load in full, so it did not replace the backup.
    EXPECT_EQ(Read(backup_), "no tree");

    ClearFolder();
    // An empty folder is a first start: an empty tree, and nothing to tell the user.
    EXPECT_EQ(Load(&how), "");
    EXPECT_EQ(how.from, LoadedFrom::kNothing);
    EXPECT_EQ(how.problem, FileProblem::kMissing);
    EXPECT_FALSE(how.Notable());
}

TEST_F(ItemFileStoreTest, FilesTheChecksumsDoNotSpeakForLoadAsBefore) {
    TDataItem tree;
    tree.SetStrN(1, "by hand");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no checksum file", [&] { SaveFileAtomically(file_, tree.SaveToStream()); }},
        {"a damaged checksum file",
         [&] {
             SaveFileAtomically(file_, tree.SaveToStream());
             Write(sidecar_, "garbage");
         }},
        {"written after the checksums by a program that keeps none",
         [&] {
             Run({"ours"});
             SaveFileAtomically(file_, tree.SaveToStream());
             // The file is dated after the checksum file, so its checksums do not apply to it.
             fs::last_write_time(file_, fs::last_write_time(sidecar_) + std::chrono::seconds(2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        c.make();
        StoreLoad how;
        EXPECT_EQ(Load(&how), "by hand");
        EXPECT_EQ(how.from, LoadedFrom::kFile);
        EXPECT_FALSE(how.checked);
    }
}

TEST_F(ItemFileStoreTest, ASaveOfWhatTheFileHoldsWritesNothing) {
    ItemFileStore store(file_, log_);
    TDataItem root;
    store.Load(root);
    root.SetStrN(1, "kept");
    ASSERT_TRUE(store.Save(root).ok);
    // Recorded to show below that the second save did not replace the file.
    const ino_t saved = InodeOf(file_);
    const StoreSave again = store.Save(root);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.unchanged);
    EXPECT_EQ(InodeOf(file_), saved);
    // The first save found no good file in place, so it made no backup.
    EXPECT_FALSE(fs::exists(backup_));
    // A file that went away is written again.
    fs::remove(file_);
    // With the file gone it is no longer in place, so the same bytes are written again.
    EXPECT_FALSE(store.Save(root).unchanged);
    EXPECT_EQ(Load(), "kept");
}

TEST_F(ItemFileStoreTest, AKillAtAnyStepOfASaveLeavesBothFilesIntact) {
    Run({"older", "old"});
    FaultyFiles counter(-1, false);
    Run({"new"}, &counter);
    // A first pass counts the file steps one save takes; each later round stops the save at one of
    // them.
    const int steps = counter.Steps();
    ASSERT_GE(steps, 10);
    for (int killAt = 0; killAt < steps; ++killAt) {
        SCOPED_TRACE(killAt);
        ClearFolder();
        Run({"older", "old"});
        FaultyFiles files(killAt, true);
        Run({"new"}, &files);

        StoreLoad how;
        const std::string loaded = Load(&how);
        // Whichever step the kill hit, the file loads in full as either the old or the new
        // progress.
        EXPECT_TRUE(loaded == "old" || loaded == "new") << loaded;
        EXPECT_EQ(how.from, LoadedFrom::kFile);
        fs::remove(file_);
        const std::string backup = Load(&how);
        // The backup, too, loads in full and holds one of the two earlier saves.
        EXPECT_TRUE(backup == "older" || backup == "old") << backup;
        EXPECT_EQ(how.from, LoadedFrom::kBackup);
    }
}

TEST_F(ItemFileStoreTest, AFailedSaveNamesTheFileAndTheReason) {
    Run({"old"});
    FaultyFiles counter(-1, false);
    Run({"new"}, &counter);
    for (int failAt = 0; failAt < counter.Steps(); ++failAt) {
        SCOPED_TRACE(failAt);
        ClearFolder();
        Run({"old"});
        FaultyFiles files(failAt, false);
        ItemFileStore store(file_, log_, &files);
        TDataItem root;
        store.Load(root);
        root.SetStrN(1, "new");
        const StoreSave save = store.Save(root);
        if (!save.ok) {
            // A failed save names either the data file or the checksum file, with a non-empty
            // reason.
            EXPECT_TRUE(save.failedFile == file_ || save.failedFile == sidecar_);
            EXPECT_FALSE(save.Reason().empty());
        }
        // A failed save leaves the old progress loadable; a successful one the new.
        EXPECT_EQ(Load(), save.ok ? "new" : "old");
    }
}

}  // namespace
}  // namespace kelwise
