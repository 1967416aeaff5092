/*
 * Tests UserProfiles against a scratch folder on the real disk. Each test builds the object over
 * one file path, an error log, scripted dialogs and a manual clock, and calls LoadUsers before
 * anything else. The tests then check how profiles are created, selected, deleted, saved and
 * reloaded. The dialogs record each message and question and answer from a scripted list. The
 * damaged-file tests cut or replace the data file between two UserProfiles lifetimes, then inspect
 * the LastLoad and LastSave reports, the log and the folder listing.
 */
#include "practice/user_profiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include "testing/scripted_dialogs.h"

#include "base/day_numbers.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"
#include "storage/safe_file.h"
#include "testing/manual_scheduler.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// The real disk, but links and copies fail.
class NoCopies : public PosixFileOps {
  public:
    // Both copy routes report failure, so keeping a damaged file aside cannot succeed; every other
    // file operation is inherited unchanged.
    bool LinkOrCopy(const fs::path&, const fs::path&) override { return false; }
    bool Copy(const fs::path&, const fs::path&) override { return false; }
};

// The whole file as a string, used to compare saved, backed-up and kept-aside bytes.
std::string Read(const fs::path& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

class UserProfilesTest : public testing::Test {
  protected:
    // The clock is fixed before each test because the kept-aside file name is built from this
    // time, so the expected names below depend on it.
    void SetUp() override { clock_.SetNow(DayNumber({2026, 12, 13, 8, 15, 0, 0})); }

    // Each call builds a new UserProfiles over the same file, log, dialogs and clock, so a second
    // instance reads what an earlier one saved.
    UserProfiles Make() { return UserProfiles(file_, log_, dialogs_, clock_); }

    // Collects bare file names and sorts them, so the ElementsAre checks do not depend on
    // directory iteration order.
    std::vector<fs::path> FolderFiles() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch_{"kelwise_profiles"};
    // folder_ refers into scratch_, and file_ is built from folder_, so these members must stay
    // declared in this order.
    const fs::path& folder_ = scratch_.Path();
    const fs::path file_ = folder_ / "KEL_User.dat";
    ErrorLog log_;
    ScriptedDialogs dialogs_;
    ManualScheduler clock_;
};

TEST_F(UserProfilesTest, WithoutAFileTheRootIsCurrentWithStandardTuning) {
    UserProfiles profiles = Make();
    profiles.LoadUsers();
    // With no file, the load reports kNothing and the root itself is current. ListUsers(true)
    // includes the root, while ListUsers(false) lists only the profiles.
    EXPECT_EQ(profiles.LastLoad().from, LoadedFrom::kNothing);
    EXPECT_EQ(&profiles.CurrentUser(), &profiles.UserRoot());
    EXPECT_EQ(profiles.CurrentUser().ProfileName(), "ADMIN");
    EXPECT_EQ(Get(profiles.CurrentUser(), setting::kTuningNotes), "(-27;@");
    EXPECT_THAT(profiles.ListUsers(true), ElementsAre("ADMIN"));
    EXPECT_TRUE(profiles.ListUsers(false).empty());
}

TEST_F(UserProfilesTest, CreatingRefusesReservedAndExistingNamesAndSelectsTheNewProfile) {
    UserProfiles profiles = Make();
    profiles.LoadUsers();
    // A blank name is refused. "admin" clashes with the root's "ADMIN", so names are compared
    // without regard to case.
    EXPECT_FALSE(profiles.CreateUser("   "));
    EXPECT_FALSE(profiles.CreateUser("admin"));
    // Surrounding blanks are trimmed. The new profile becomes current at index 1, with the root at
    // 0.
    EXPECT_TRUE(profiles.CreateUser("  Ann  "));
    EXPECT_EQ(profiles.CurrentUser().ProfileName(), "Ann");
    EXPECT_EQ(profiles.CurrentIndex(), 1);
    EXPECT_FALSE(profiles.CreateUser("ANN"));
    // Each clash is reported with the name as typed, not as stored.
    EXPECT_THAT(dialogs_.messages,
                ElementsAre("\"admin\" already exists.", "\"ANN\" already exists."));
    EXPECT_TRUE(profiles.CreateUser("Bob"));
    EXPECT_THAT(profiles.ListUsers(true), ElementsAre("ADMIN", "Ann", "Bob"));
    EXPECT_THAT(profiles.ListUsers(false), ElementsAre("Ann", "Bob"));
}

TEST_F(UserProfilesTest, SelectingBeyondTheProfilesSelectsTheRoot) {
    UserProfiles profiles = Make();
    profiles.LoadUsers();
    for (const char* name : {"A", "B", "C"}) {
        profiles.CreateUser(name);
    }
    // Selection counts the root as 0, so 2 is the second profile created, B.
    EXPECT_TRUE(profiles.SelectUser(2));
    EXPECT_EQ(profiles.CurrentUser().ProfileName(), "B");
    // An index past the last profile, or a negative one, fails and leaves the root selected.
    EXPECT_FALSE(profiles.SelectUser(5));
    EXPECT_EQ(profiles.CurrentIndex(), 0);
    EXPECT_FALSE(profiles.SelectUser(-1));
    EXPECT_EQ(profiles.CurrentIndex(), 0);
    // Selecting normalises the tuning of the profile selected.
    Set(*dynamic_cast<TDAXUser*>(profiles.UserRoot().Item(2)), setting::kTuningNotes, "bad");
    // Item(2) is the third child, C, which is what SelectUser(3) selects; its damaged tuning is
    // replaced by the standard one on selection.
    profiles.SelectUser(3);
    EXPECT_EQ(Get(profiles.CurrentUser(), setting::kTuningNotes), "(-27;@");
}

TEST_F(UserProfilesTest, DeletingAsksFirstAndLeavesTheRootCurrentWhenTheCurrentGoes) {
    UserProfiles profiles = Make();
    profiles.LoadUsers();
    profiles.CreateUser("Ann");
    profiles.CreateUser("Bob");  // current
    // The first confirmation is answered no, so the first delete removes nothing.
    dialogs_.answers = {false};
    // DeleteUser counts only the profiles, without the root, so 1 is Bob here, while SelectUser(1)
    // would be Ann.
    EXPECT_FALSE(profiles.DeleteUser(1));
    EXPECT_EQ(profiles.ListUsers(false).size(), 2u);
    EXPECT_TRUE(profiles.DeleteUser(1));
    EXPECT_THAT(dialogs_.questions,
                ElementsAre("Delete user profile \"Bob\"?", "Delete user profile \"Bob\"?"));
    EXPECT_EQ(profiles.CurrentUser().ProfileName(), "ADMIN");
    // Only Ann is left, at position 0, so 1 is out of range; no third question is asked.
    EXPECT_FALSE(profiles.DeleteUser(1));

    ASSERT_TRUE(profiles.SaveUsers());
    // After a save, the root's stored selection is 0, the root, because the current profile was
    // deleted.
    EXPECT_EQ(Get(profiles.UserRoot(), setting::kSelectedProfile), 0);
}

TEST_F(UserProfilesTest, SavedProfilesComeBackWithTheirSelection) {
    {
        UserProfiles profiles = Make();
        profiles.LoadUsers();
        profiles.CreateUser("Ann");
        profiles.CreateUser("Bob");
        // Bob is current after his creation, so the tempo lands on Bob, and selecting 2 keeps Bob
        // current.
        Set(profiles.CurrentUser(), setting::kDefaultTempo, 112);
        profiles.SelectUser(2);
        ASSERT_TRUE(profiles.SaveUsers());
    }
    UserProfiles profiles = Make();
    profiles.LoadUsers();
    EXPECT_EQ(profiles.LastLoad().from, LoadedFrom::kFile);
    EXPECT_EQ(profiles.CurrentUser().ProfileName(), "Bob");
    EXPECT_EQ(profiles.CurrentUser().ClassName(), "TDAXUser");
    EXPECT_EQ(Get(profiles.CurrentUser(), setting::kDefaultTempo), 112);
    EXPECT_THAT(profiles.ListUsers(true), ElementsAre("ADMIN", "Ann", "Bob"));
    // A clean load leaves the log empty.
    EXPECT_TRUE(log_.Empty()) << log_.LogText();
}

TEST_F(UserProfilesTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
    // A file cut short: the root's profiles were written, its own variables were not.
    std::string bytes;
    {
        UserProfiles profiles = Make();
        profiles.LoadUsers();
        profiles.CreateUser("Ann");
        Set(profiles.CurrentUser(), setting::kDefaultTempo, 100);
        ASSERT_TRUE(profiles.SaveUsers());
        bytes = Read(file_);
    }
    // Removes the backup the save made, so only the cut file is left for the next load.
    fs::remove(folder_ / "KEL_User.dat.bak");
    // The last 20 bytes held the root's own variables, per the note above.
    bytes.resize(bytes.size() - 20);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;

    UserProfiles profiles = Make();
    profiles.LoadUsers();
    EXPECT_EQ(profiles.LastLoad().from, LoadedFrom::kDamagedFile);
    // Cut short in place: found by its checksum, or (when written later than the checksums, as
    // another program would) by its structure.
    EXPECT_TRUE(profiles.LastLoad().problem == FileProblem::kDamaged ||
                profiles.LastLoad().problem == FileProblem::kChecksum);
    EXPECT_THAT(profiles.ListUsers(false), ElementsAre("Ann"));  // what was read is kept
    ASSERT_TRUE(profiles.SaveUsers());
    // The first save after a damaged load writes the cut bytes, unchanged, under a name carrying
    // the clock's date and time.
    EXPECT_EQ(Read(folder_ / "KEL_User.dat.damaged-20261213-0815"), bytes);
    EXPECT_THAT(log_.LogText(), HasSubstr("kept as KEL_User.dat.damaged-20261213-0815"));

    // Only the first save keeps it aside, and the damaged file never becomes the backup.
    Set(profiles.CurrentUser(), setting::kDefaultTempo, 101);
    // A second save keeps nothing aside again: exactly four files remain, and the backup holds
    // good bytes, not the cut ones.
    ASSERT_TRUE(profiles.SaveUsers());
    EXPECT_THAT(FolderFiles(),
                ElementsAre("KEL_User.dat", "KEL_User.dat.bak",
                            "KEL_User.dat.damaged-20261213-0815", "KEL_User.dat.sha256"));
    EXPECT_NE(Read(folder_ / "KEL_User.dat.bak"), bytes);
}

TEST_F(UserProfilesTest, AFileOfAnotherKindIsKeptAsideAndNeverOverwrittenUnkept) {
    // Content that is not in the user file format at all.
    std::ofstream(file_) << "not a user file";
    {
        NoCopies files;
        // Injected file operations make keeping aside fail.
        UserProfiles profiles(file_, log_, dialogs_, clock_, &files);
        profiles.LoadUsers();
        EXPECT_EQ(profiles.LastLoad().problem, FileProblem::kDamaged);
        // The save refuses rather than overwrite a file it could not keep aside. It reports the
        // name it tried, and the original bytes stay untouched.
        EXPECT_FALSE(profiles.SaveUsers());
        EXPECT_EQ(profiles.LastSave().failedFile, folder_ / "KEL_User.dat.damaged-20261213-0815");
        EXPECT_EQ(Read(file_), "not a user file");
        EXPECT_THAT(log_.LogText(), HasSubstr("Cannot keep aside KEL_User.dat"));
    }
    // With ordinary file operations, a new instance keeps the file aside during its first save.
    UserProfiles profiles = Make();
    profiles.LoadUsers();
    ASSERT_TRUE(profiles.SaveUsers());
    EXPECT_EQ(Read(folder_ / "KEL_User.dat.damaged-20261213-0815"), "not a user file");
}

}  // namespace
}  // namespace kelwise
