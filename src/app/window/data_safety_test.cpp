// The user's data through whole runs of the program, off screen: a damaged progress file, files
// that are no regular files, saves as the user goes, failed saves, and the end of a run while a
// message box waits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/autosave.h"
#include "app/window/desktop_services.h"
#include "app/window/main_window.h"
#include "app/window/termination_signals.h"
#include "app/window/window_program.h"
#include "app/window/window_test_support.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"
#include "storage/item_file_store.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const QApplication& kApplication = TestApplication();

using ProgramRun = testing::WindowRun;

std::string Read(const fs::path& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// What the next start of the program loads from the folder.
StoreLoad LoadOf(const fs::path& folder, std::string* text = nullptr) {
    ErrorLog log;
    ItemFileStore store(DataFiles{folder}.UserFile(), log);
    TDAXUser root;
    const StoreLoad load = store.Load(root);
    if (text != nullptr) {
        *text = root.SaveToStream();
    }
    return load;
}

// The folder as a kill at this moment would leave it, for a new run to start from.
fs::path AsAKillLeavesIt(const fs::path& folder, const ScratchFolder& into) {
    const fs::path copy = into / "after-kill";
    fs::remove_all(copy);
    fs::copy(folder, copy, fs::copy_options::recursive);
    return copy;
}

TEST(DataSafety, ADamagedProgressFileIsRestoredFromItsBackupAndTheUserIsTold) {
    ScratchFolder folder("kelwise-safety");
    const DataFiles files{folder.Path()};
    for (const char* progress : {"good", "newer"}) {
        ProgramRun run(folder.Path());
        run.User().SetString("PROGRESS", progress);
    }
    // One bit of the last value flips on the disk: the file still reads, only its checksum
    // tells.
    const auto written = fs::last_write_time(files.UserFile());
    std::string bytes = Read(files.UserFile());
    bytes[bytes.size() - 3] ^= 0x10;
    std::ofstream(files.UserFile(), std::ios::binary | std::ios::trunc) << bytes;
    fs::last_write_time(files.UserFile(), written);

    ProgramRun run(folder.Path());
    EXPECT_EQ(run.User().GetString("PROGRESS"), "good");
    ASSERT_EQ(run.base.dialogs.messages.size(), 1u);
    const std::string& told = run.base.dialogs.messages[0];
    EXPECT_THAT(told, StartsWith("Your progress file was damaged; Kelwise restored the copy saved "
                                 "on "));
    const std::string kept = (folder / "KEL_User.dat.damaged-").string();
    EXPECT_THAT(told, HasSubstr(". The damaged file is kept as " + kept));
    const fs::path aside = told.substr(told.find(kept), told.size() - 1 - told.find(kept));
    EXPECT_EQ(Read(aside), bytes);
    // The restored progress is on the disk at once, and the good copy is still the backup.
    EXPECT_EQ(LoadOf(folder.Path()).from, LoadedFrom::kFile);
    EXPECT_TRUE(LoadOf(folder.Path()).checked);
    fs::rename(files.UserFile(), folder / "moved");
    EXPECT_EQ(LoadOf(folder.Path()).from, LoadedFrom::kBackup);
    fs::rename(folder / "moved", files.UserFile());
}

TEST(DataSafety, FilesThatAreNoRegularFilesAreToldAndReplacedWithoutAHang) {
    ScratchFolder folder("kelwise-safety");
    const DataFiles files{folder.Path()};
    for (const fs::path& file : {files.UserFile(), files.InitFile(), files.ErrorLogFile()}) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    {
        ProgramRun run(folder.Path());
        const std::vector<std::string>& told = run.base.dialogs.messages;
        ASSERT_EQ(told.size(), 3u);
        EXPECT_EQ(told[0], files.InitFile().string() +
                               " is not a regular file, so Kelwise does not read it. It will be "
                               "replaced by a regular file when Kelwise saves the window's "
                               "layout as it closes.");
        EXPECT_THAT(told[1], StartsWith(files.ErrorLogFile().string() + " is not a regular"));
        EXPECT_EQ(told[2], "Your progress file " + files.UserFile().string() +
                               " is not a regular file and no copy of it was found. Kelwise "
                               "starts with fresh progress. Kelwise will put a regular file in "
                               "its place when it saves.");
    }
    for (const fs::path& file : {files.UserFile(), files.InitFile(), files.ErrorLogFile()}) {
        EXPECT_EQ(KindOfFile(file), FileKind::kRegular) << file;
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
}

TEST(DataSafety, ARatingIsOnTheDiskAtOnceAndOtherChangesWithinSeconds) {
    ScratchFolder folder("kelwise-safety");
    ScratchFolder copies("kelwise-safety-copies");
    std::string key;
    {
        ProgramRun run(folder.Path());
        // Ctrl on a drill link shows its rating page at once.
        const std::string link =
            testing::FindLink(run.Window().View(ViewerId::Hundred).Html(), "ChordDrill@1");
        ASSERT_FALSE(link.empty());
        TDAXChord chord;
        chord.FromText(std::string_view(link).substr(12));
        key = "1" + chord.FretString();
        run.base.keys.ctrl = true;
        run.Window().View(ViewerId::Hundred).OnLinkClick(link);
        run.base.keys.ctrl = false;
        run.Pump(10);
        ASSERT_TRUE(run.Core().Drill().RatingShown());
        run.Key(Qt::Key_3);

        const fs::path killed = AsAKillLeavesIt(folder.Path(), copies);
        {
            ProgramRun next(killed);
            EXPECT_EQ(GetSkill(next.User(), key, next.base.scheduler), 3);
        }
        // Another change reaches the disk within the next check.
        run.Window().Pages().setCurrentIndex(kTabFinder);
        run.Pump(AutoSave::kCheckMs + 200);
        ProgramRun next(AsAKillLeavesIt(folder.Path(), copies));
        EXPECT_EQ(next.Window().Pages().currentIndex(), kTabFinder);
        EXPECT_TRUE(next.base.dialogs.messages.empty());
    }
}

TEST(DataSafety, AFailedSaveIsToldOnceWithTheFileAndTheReasonAndTriedAgain) {
    ScratchFolder folder("kelwise-safety");
    const DataFiles files{folder.Path()};
    ProgramRun run(folder.Path());
    const auto block = [&] {
        fs::remove(files.UserFile());
        fs::create_directories(files.UserFile() / "in the way");
    };
    block();
    Set(run.User(), setting::kDefaultTempo, 111);
    run.Pump(3 * AutoSave::kCheckMs);
    ASSERT_EQ(run.base.dialogs.messages.size(), 1u);
    EXPECT_EQ(run.base.dialogs.messages[0],
              "Kelwise could not save your progress to " + files.UserFile().string() +
                  " (Is a directory). It keeps your progress and tries again every few seconds; "
                  "make room on the disk or check the folder's permissions.");

    fs::remove_all(files.UserFile());
    run.Pump(AutoSave::kCheckMs);
    std::string saved;
    EXPECT_EQ(LoadOf(folder.Path(), &saved).from, LoadedFrom::kFile);
    EXPECT_EQ(run.base.dialogs.messages.size(), 1u);

    // A new failure after a save that worked is told again.
    block();
    Set(run.User(), setting::kDefaultTempo, 112);
    run.Pump(AutoSave::kCheckMs);
    EXPECT_EQ(run.base.dialogs.messages.size(), 2u);
    fs::remove_all(files.UserFile());
}

TEST(DataSafety, AFolderThatCannotBeWrittenIsToldAtTheStart) {
    ScratchFolder scratch("kelwise-safety");
    std::ofstream(scratch / "a file") << "x";
    const fs::path folder = scratch / "a file" / "kelwise";
    ProgramRun run(folder);
    ASSERT_EQ(run.base.dialogs.messages.size(), 1u);
    EXPECT_EQ(run.base.dialogs.messages[0],
              "Kelwise cannot write to its data folder " + folder.string() +
                  " (Not a directory). Your progress will not be saved until the folder can be "
                  "written; Kelwise tries again every few seconds while it runs.");
    // Closing asks whether to try again; the answer here is no.
    run.base.dialogs.answer = false;
    run.Close();
    ASSERT_EQ(run.base.dialogs.questions.size(), 1u);
    EXPECT_THAT(run.base.dialogs.questions[0], HasSubstr("choose Yes to try again"));
}

// The user closes the window, the exit save fails and its box asks whether to try again; then
// the session ends (SIGTERM). The box closes as answered no and the exit finishes, with the
// window long gone.
TEST(DataSafety, ASignalWhileTheExitErrorBoxIsUpOnlyFinishesTheExit) {
    ScratchFolder folder("kelwise-safety");
    const DataFiles files{folder.Path()};
    testing::CorePlatform base(folder.Path());
    MessageBoxes boxes;
    AppPlatform platform{folder.Path(), base.scheduler, base.scheduler, base.keys, boxes,
                         base.driver,   base.desktop,   base.splash,    false};
    std::ostringstream err;
    bool boxWasUp = false;
    {
        Program run(platform);
        const TerminationSignals endOnSignal(EndOnSignal(run, boxes, err));
        ASSERT_TRUE(endOnSignal.Active());
        run.Start(QSize(800, 600));
        boxes.SetParent(&run.Window());
        fs::remove(files.UserFile());
        fs::create_directories(files.UserFile() / "in the way");
        run.Window().close();
        QTimer::singleShot(300, [&boxWasUp] {
            boxWasUp = QApplication::activeModalWidget() != nullptr;
            std::raise(SIGTERM);
        });
        boxes.SetParent(nullptr);
        run.Finish();
        EXPECT_FALSE(run.HasWindow());
    }
    EXPECT_TRUE(boxWasUp);
}

}  // namespace
}  // namespace kelwise
