/*
 * Tests the error log's record format and how WriteLog puts a run in front of the old file and
 * cuts the result to 16000 characters. Also checks that a link or FIFO at the log's path is
 * replaced rather than read or written through, and that a failed write is recorded in the log
 * itself.
 */
#include "storage/error_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

// Positive codes get an extra space before padding; each code then fills 8 characters with its
// digits at the right.
TEST(ErrorLog, RecordsAreRightAlignedCodes) {
    EXPECT_EQ(ErrorLog::FormatRecord(104, "readItemTree"), "     104 : readItemTree");
    EXPECT_EQ(ErrorLog::FormatRecord(-1, "x"), "      -1 : x");
    EXPECT_EQ(ErrorLog::FormatRecord(0, "x"), "       0 : x");
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 15990 old characters plus the new records and the separator exceed 16000, so the file must
// be cut to exactly 16000 with the newest run first.
TEST(ErrorLog, NewestRunComesFirstAndTheFileIsCut) {
    const auto path = std::filesystem::temp_directory_path() / "kelwise_error_log_test.elg";
    {
        std::ofstream old(path, std::ios::binary | std::ios::trunc);
        old << std::string(15990, 'o');
    }
    ErrorLog log;
    log.LogError(7, "first");
    log.LogError(8, "second");
    ASSERT_TRUE(log.WriteLog(path.string()));
    const std::string written = ReadAll(path);
    EXPECT_EQ(written.size(), 16000u);
    const std::string expectedStart = "       7 : first\r\n       8 : second\r\n------\r\nooo";
    EXPECT_EQ(written.substr(0, expectedStart.size()), expectedStart);
    std::filesystem::remove(path);
}

TEST(ErrorLog, ALogThatIsNoRegularFileIsNeitherReadNorWrittenThrough) {
    const ScratchFolder folder("kelwise_error_log");
    const auto path = folder / "kelwise.elg";
    const auto secret = folder / "secret";
    std::ofstream(secret) << "the user's secret";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // Neither planted entry is a regular file, so the log must hold only this run, with owner-only
    // permissions, and the secret must stay unchanged.
    const Case cases[] = {
        {"link", [&] { std::filesystem::create_symlink(secret, path); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        c.plant();
        ErrorLog log;
        log.LogError(1, "x");
        ASSERT_TRUE(log.WriteLog(path.string())) << c.what;
        EXPECT_EQ(ReadAll(path), "       1 : x") << c.what;
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(ReadAll(secret), "the user's secret");
    }
}

// The missing folder makes the save fail, and WriteLog adds a -1 record to the records kept in
// memory.
TEST(ErrorLog, FailedWriteIsRecordedInTheLog) {
    ErrorLog log;
    log.LogError(1, "x");
    EXPECT_FALSE(log.WriteLog("/nonexistent-dir/kelwise.elg"));
    EXPECT_NE(log.LogText().find("      -1 : Write log file"), std::string::npos);
}

}  // namespace
}  // namespace kelwise
