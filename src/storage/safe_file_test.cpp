#include "storage/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "storage/error_log.h"
#include "storage/item_tree.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

namespace fs = std::filesystem;

// The real disk, except that operation number `failAt` fails. With `kill` set, that operation is
// cut short the way a killed process would leave it (half of a file written) and every later
// operation fails without touching the disk, as nothing runs after a kill.
class FaultyFiles : public FileOps {
  public:
    FaultyFiles(int failAt, bool kill) : failAt_(failAt), kill_(kill) {}

    bool WriteNew(const fs::path& path, std::string_view bytes) override {
        if (!Proceed()) {
            if (kill_ && !wasDead_) {
                real_.WriteNew(path, bytes.substr(0, bytes.size() / 2));
            }
            return false;
        }
        return real_.WriteNew(path, bytes);
    }
    bool LinkOrCopy(const fs::path& from, const fs::path& to) override {
        return Proceed() && real_.LinkOrCopy(from, to);
    }
    bool Rename(const fs::path& from, const fs::path& to) override {
        if (Proceed()) {
            renamedInto_.push_back(to);
            return real_.Rename(from, to);
        }
        return false;
    }
    bool Remove(const fs::path& path) override { return Proceed() && real_.Remove(path); }
    bool Exists(const fs::path& path) override { return Proceed() && real_.Exists(path); }
    void SyncFolder(const fs::path& folder) override {
        if (Proceed()) {
            real_.SyncFolder(folder);
        }
    }

    int Steps() const { return step_; }
    const std::vector<fs::path>& RenamedInto() const { return renamedInto_; }

  private:
    bool Proceed() {
        wasDead_ = dead_;
        if (dead_) {
            return false;
        }
        if (step_++ == failAt_) {
            dead_ = kill_;
            return false;
        }
        return true;
    }

    int failAt_;
    bool kill_;
    int step_ = 0;
    bool dead_ = false;
    bool wasDead_ = false;
    PosixFileOps real_;
    std::vector<fs::path> renamedInto_;
};

std::string Read(const fs::path& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SafeFileTest : public testing::Test {
  protected:
    ScratchFolder scratch_{"kelwise_safe_file"};
    const fs::path& folder_ = scratch_.Path();
    const fs::path target_ = folder_ / "KEL_User.dat";
    const fs::path backup_ = folder_ / "KEL_User.dat.bak";

    void Reset() {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            fs::remove(entry.path());
        }
        Write(target_, old_);
        Write(backup_, olderBackup_);
    }

    // Only the target and its backup are left once a save has finished.
    void ExpectNoLeftovers() {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            EXPECT_TRUE(entry.path() == target_ || entry.path() == backup_) << entry.path();
        }
    }

    const std::string old_ = std::string(5000, 'o');
    const std::string new_ = std::string(7000, 'n');
    const std::string olderBackup_ = "older backup";
};

TEST_F(SafeFileTest, SaveReplacesTheTargetAndKeepsThePreviousFileAsBackup) {
    Reset();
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
    ASSERT_GE(steps, 7);

    for (int killAt = 0; killAt < steps; ++killAt) {
        Reset();
        FaultyFiles files(killAt, true);
        SaveFileAtomically(target_, new_, {{}, backup_}, &files);
        const bool renamed = std::find(files.RenamedInto().begin(), files.RenamedInto().end(),
                                       target_) != files.RenamedInto().end();
        EXPECT_EQ(Read(target_), renamed ? new_ : old_) << "killed at step " << killAt;
        const std::string backup = Read(backup_);
        EXPECT_TRUE(backup == olderBackup_ || backup == old_) << "killed at step " << killAt;

        // The next run saves normally over whatever the kill left behind.
        EXPECT_EQ(SaveFileAtomically(target_, new_, {{}, backup_}), SaveOutcome::kSaved);
        EXPECT_EQ(Read(target_), new_);
        ExpectNoLeftovers();
    }
}

TEST_F(SafeFileTest, AFailedStepReportsFailureOnlyWhenTheTargetIsUnchanged) {
    Reset();
    FaultyFiles counter(-1, false);
    SaveFileAtomically(target_, new_, {{}, backup_}, &counter);
    for (int failAt = 0; failAt < counter.Steps(); ++failAt) {
        Reset();
        FaultyFiles files(failAt, false);
        const SaveOutcome outcome = SaveFileAtomically(target_, new_, {{}, backup_}, &files);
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
        ExpectNoLeftovers();
    }
}

TEST_F(SafeFileTest, AFailedItemSaveIsLoggedAndTheOldFileStillLoads) {
    ErrorLog log;
    TDataItem saved;
    saved.SetStrN(1, "months of progress");
    ASSERT_TRUE(saved.SaveToFile(target_, log));

    for (int failAt : {0, 1, 7}) {  // the stale-file removal, the write, the final rename
        TDataItem changed;
        changed.SetStrN(1, "this session");
        FaultyFiles files(failAt, false);
        EXPECT_FALSE(changed.SaveToFile(target_, log, &files)) << failAt;
        TDataItem loaded;
        EXPECT_EQ(loaded.LoadFromFile(target_, log), LoadStatus::kLoaded);
        EXPECT_EQ(loaded.GetStrN(1), "months of progress");
    }
    EXPECT_THAT(log.LogText(), testing::HasSubstr("SaveToFile"));
}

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

}  // namespace
}  // namespace kelwise
