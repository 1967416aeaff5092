// The program as the user starts it: the real executable in processes of its own, off screen
// (QT_QPA_PLATFORM=offscreen), on a temporary data folder.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which the
// assertions then report as a mismatch.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of the program; its standard error goes to a file.
class Program {
  public:
    // `fileLimit`: files may grow to that many bytes only, as on a nearly full disk.
    Program(const std::vector<std::string>& args, fs::path errFile, rlim_t fileLimit = 0)
        : errFile_(std::move(errFile)) {
        // The parent returns at once with the child's pid, and a failed fork leaves -1, which the
        // destructor skips. The child never returns from here: execv replaces it, or it leaves
        // with 127 when execv fails.
        pid_ = ::fork();
        if (pid_ != 0) {
            return;
        }
        // In the child, standard error goes to `errFile_`, truncated and readable by the owner
        // only. Standard input and output go to /dev/null, so a read gets end of file at once and
        // nothing reaches the test's terminal.
        const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // With RLIMIT_FSIZE, a write past the limit raises SIGXFSZ, which would kill the process.
        // With the signal ignored, the write fails with EFBIG instead, so the program itself
        // reports "File too large".
        if (fileLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // execv takes char*, so argv[0] is a writable copy of the executable's path. The argument
        // strings stay valid because exec happens before the constructor returns.
        std::vector<char*> argv;
        static char program[] = KELWISE_PROGRAM;
        argv.push_back(program);
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(127);
    }
    // A child never seen to end is killed and reaped, so a failed test leaves no process or zombie
    // behind. When `status_` is set, waitpid has already reaped it.
    ~Program() {
        if (!status_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit code once the program ended within `seconds`, -signal when a signal ended it,
    // none while it still runs.
    std::optional<int> Wait(double seconds) {
        // Polls every 50 ms with WNOHANG until the child is reaped or the deadline passes; Wait(0)
        // checks once without sleeping. A child ended by SIGTERM gives -SIGTERM. Once reaped,
        // later calls return the stored status without calling waitpid again.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!status_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            } else if (std::chrono::steady_clock::now() > until) {
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return status_;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    pid_t Pid() const { return pid_; }
    std::string Err() const { return Read(errFile_); }

  private:
    fs::path errFile_;
    pid_t pid_ = -1;
    // Empty until the child is reaped; also the destructor's sign that no kill is needed.
    std::optional<int> status_;
};

// Waits until `ready` holds, for at most `seconds`.
bool WaitUntil(double seconds, const std::function<bool()>& ready) {
    // `ready` is tested before every sleep, so a condition that already holds returns true without
    // waiting.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Names, contents and modification times of a folder's files.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Each file's value joins its nanosecond modification time with its bytes, so a file rewritten
    // with the same contents still counts as a change. Only the folder's top level is listed, and
    // lstat takes a link's own time.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        files[entry.path().filename().string()] = std::to_string(info.st_mtim.tv_sec) + "." +
                                                  std::to_string(info.st_mtim.tv_nsec) + " " +
                                                  Read(entry.path());
    }
    return files;
}

// One generous limit for any run that starts the window.
constexpr double kWindowRunSeconds = 90;

TEST(ProgramProcess, AScreenshotAnswersEveryMessageAndStartsNothing) {
    const ScratchFolder folder("kelwise-process");
    const fs::path data = folder / "data";
    const fs::path picture = folder / "archive.png";
    Program run(
        {"--data-dir", data.string(), "--screenshot", "archive", "--click", "MSG:abc", "--click",
         "PRINT", "--click", "MIXER", "--click", "HTTP://example.com/x", "-o", picture.string()},
        folder / "err.txt");
    // Each --click link is answered by a line on standard error instead of an action, and the run
    // still exits 0.
    ASSERT_EQ(run.Wait(kWindowRunSeconds), 0) << run.Err();
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(Read(picture).substr(1, 3), "PNG");
    const std::string err = run.Err();
    EXPECT_THAT(err, HasSubstr("kelwise: 'abc' is not a valid integer value\n"));
    EXPECT_THAT(err, HasSubstr("kelwise: would print"));
    EXPECT_THAT(err, HasSubstr("kelwise: would start the volume control\n"));
    EXPECT_THAT(err, HasSubstr("kelwise: would open HTTP://example.com/x"));
    // The data folder and everything in it are the user's alone.
    EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
    }
}

TEST(ProgramProcess, ASecondProgramOnTheFolderIsRefusedAndReadersWorkBesideTheFirst) {
    const ScratchFolder folder("kelwise-process");
    const fs::path data = folder / "data";
    Program first({"--data-dir", data.string(), "--nosplash"}, folder / "first.txt");
    const fs::path lock = data / "kelwise.lock";
    // Stops early if the first program has ended, so the next assertion can show its error output.
    // Otherwise it waits until the lock file holds the first program's pid and a newline, and the
    // checksum file exists.
    ASSERT_TRUE(WaitUntil(kWindowRunSeconds, [&] {
        return first.Wait(0).has_value() || (Read(lock) == std::to_string(first.Pid()) + "\n" &&
                                             fs::exists(data / "KEL_User.dat.sha256"));
    }));
    ASSERT_FALSE(first.Wait(0).has_value()) << first.Err();
    // Once started, the first program writes only what changes; here nothing does.
    auto before = Snapshot(data);
    // Each round sleeps 3 s, takes a new snapshot and swaps it into `before`. It succeeds when two
    // snapshots 3 s apart match, leaving `before` as the settled folder.
    ASSERT_TRUE(WaitUntil(kWindowRunSeconds, [&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        auto now = Snapshot(data);
        std::swap(now, before);
        return now == before;
    }));

    // Another window, of either kind, is refused and touches nothing.
    Program shot(
        {"--data-dir", data.string(), "--screenshot", "course", "-o", (folder / "x.png").string()},
        folder / "shot.txt");
    // The refusal names the folder and the running program's pid, exits 1 and writes no picture.
    EXPECT_EQ(shot.Wait(kWindowRunSeconds), 1);
    EXPECT_THAT(shot.Err(),
                HasSubstr("kelwise: Kelwise is already running with the data folder " +
                          data.string() + " (process " + std::to_string(first.Pid()) + ")."));
    EXPECT_FALSE(fs::exists(folder / "x.png"));
    // A window start without --screenshot shows a box instead of exiting. Waiting for "already
    // running" on its error output makes sure the box is up before SIGTERM.
    Program second({"--data-dir", data.string()}, folder / "second.txt");
    ASSERT_TRUE(WaitUntil(kWindowRunSeconds, [&] {
        return second.Err().find("already running") != std::string::npos;
    })) << second.Err();
    // Its box waits for the user; the session ending closes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    second.Signal(SIGTERM);
    EXPECT_EQ(second.Wait(20), 1);

    // What only reads works beside the window.
    const std::vector<std::vector<std::string>> readers = {
        {"--list-chords", "maj7"},
        {"--render", "CHORD?C6=022100;Name=maj;Root=4;Fret=8;", "-o", (folder / "c.png").string()},
        {"--export-drill", "ChordDrill@1Name=maj;Chord=-02220;Finger=-01230;Root=1;", "-o",
         (folder / "d.mid").string()},
    };
    // `args` is a copy, so the data-folder options inserted here do not pile up in `readers`.
    // After insertion, args[2] is the command, e.g. "--list-chords".
    for (std::vector<std::string> args : readers) {
        args.insert(args.begin(), {"--data-dir", data.string()});
        Program reader(args, folder / "reader.txt");
        EXPECT_EQ(reader.Wait(60), 0) << args[2] << ": " << reader.Err();
    }
    // An unchanged snapshot shows that neither the readers nor the idle first window wrote
    // anything.
    EXPECT_EQ(Snapshot(data), before);

    // SIGTERM ends the window normally, with exit code 0.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(30), 0) << first.Err();
}

TEST(ProgramProcess, AScreenshotOntoAFullDiskKeepsTheOldPicture) {
    const ScratchFolder folder("kelwise-process");
    const fs::path pictures = folder / "pictures";
    fs::create_directories(pictures);
    const fs::path picture = pictures / "course.png";
    // The old picture exists before the run, so the test can see that it survives.
    std::ofstream(picture) << "last week's picture";
    Program run({"--data-dir", (folder / "data").string(), "--screenshot", "course", "-o",
                 picture.string()},
                folder / "err.txt", 64 * 1024);
    EXPECT_EQ(run.Wait(kWindowRunSeconds), 1);
    EXPECT_THAT(run.Err(),
                HasSubstr("kelwise: cannot write '" + picture.string() + "': File too large"));
    EXPECT_EQ(Read(picture), "last week's picture");
    // Exactly one entry is left, the old picture, so the failed save left no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kelwise
