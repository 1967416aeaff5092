/*
 * Tests how the data folder is chosen, read from arguments and created, along with day-number
 * conversions between stored numbers, civil dates and local times. The folder tests build
 * DataFolderInputs directly, so no environment is involved. Creation runs in a scratch folder and
 * checks the owner-only permissions. The day-number tests pin exact values and round trips, and
 * compare the system clock with the C library's local time.
 */
#include "storage/data_folder.h"

#include <cmath>
#include <ctime>

#include <gtest/gtest.h>

#include <fstream>

#include "base/day_numbers.h"
#include "base/system_clock.h"
#include "storage/error_log.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

// Each row removes one more input, which shows the order of priority and that a relative XDG value
// is passed over.
TEST(DataFolder, ArgumentThenEnvironmentThenXdgThenHome) {
    struct Case {
        DataFolderInputs inputs;
        const char* folder;
    };
    const Case cases[] = {
        {{"/arg", "/env", "/xdg", "/home/u"}, "/arg"},
        {{"", "/env", "/xdg", "/home/u"}, "/env"},
        {{"", "", "/xdg", "/home/u"}, "/xdg/kelwise"},
        {{"", "", "relative", "/home/u"}, "/home/u/.local/share/kelwise"},
        {{"", "", "", "/home/u"}, "/home/u/.local/share/kelwise"},
        {{"", "", "", ""}, "./.local/share/kelwise"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDataFolder(c.inputs), std::filesystem::path(c.folder)) << c.folder;
    }
    EXPECT_EQ(DataFiles{"/d"}.UserFile(), "/d/KEL_User.dat");
    EXPECT_EQ(DataFiles{"/d"}.InitFile(), "/d/kelwise.init");
    EXPECT_EQ(DataFiles{"/d"}.ErrorLogFile(), "/d/kelwise.elg");
}

// A bare trailing option gives nullopt here, and DataDirArgumentProblem reports it, as it does an
// empty following argument and an empty inline value.
TEST(DataFolder, CommandLineForms) {
    EXPECT_EQ(DataDirArgument({"--data-dir", "/x"}), "/x");
    EXPECT_EQ(DataDirArgument({"NOSPLASH", "--data-dir=/y"}), "/y");
    EXPECT_EQ(DataDirArgument({"--data-dir"}), std::nullopt);
    EXPECT_EQ(DataDirArgument({"--data-directory=/z"}), std::nullopt);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--data-dir"}, {"--data-dir", ""}, {"--data-dir="}, {"--nosplash", "--data-dir"}}) {
        EXPECT_EQ(DataDirArgumentProblem(args), "--data-dir needs a folder") << args.size();
    }
    EXPECT_EQ(DataDirArgumentProblem({"--data-dir", "/x", "--list-chords"}), "");
    EXPECT_EQ(DataDirArgumentProblem({"--list-chords"}), "");
}

TEST(DataFolder, CreatedOnFirstUse) {
    const ScratchFolder scratch("kelwise_data");
    // The folder sits two levels below the scratch folder, so creation must make its parents too;
    // the second call shows that an existing folder passes.
    const auto folder = scratch / "nested" / "kelwise";
    ErrorLog log;
    EXPECT_TRUE(EnsureDataFolder(folder, log));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(EnsureDataFolder(folder, log));
    int error = 0;
    // Creation under /proc fails, so `error` carries a nonzero system number.
    EXPECT_FALSE(EnsureDataFolder("/proc/kelwise-cannot-be-here", log, &error));
    EXPECT_NE(error, 0);
    std::ofstream(scratch / "file") << "x";
    // A path that names a regular file fails with not_a_directory and leaves a record in the log.
    EXPECT_FALSE(EnsureDataFolder(scratch / "file", log));
    EXPECT_FALSE(log.Empty());
}

// Day numbers count days from 1899-12-30, with the time as a fraction of a day; 1900-03-01 is 61
// because 2 days of December 1899 plus 31 plus 28 means 1900 is counted as a common year.
TEST(DayNumbers, CivilDatesAndStamps) {
    struct Case {
        CivilTime time;
        double days;
    };
    // Before the start the whole part counts back while the fraction still counts forward: -0.25
    // is day -1 plus 0.75, that is 18:00 on 29 December.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 3, 1, 0, 0, 0, 0}, 61.0},
        {{1970, 1, 1, 12, 0, 0, 0}, 25569.5},
        {{2026, 12, 13, 8, 15, 0, 0}, 46369.0 + (8 * 60 + 15) / 1440.0},
        {{1899, 12, 29, 18, 0, 0, 0}, -0.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DayNumber(c.time), c.days) << c.days;
        const CivilTime back = CivilTimeOf(c.days);
        EXPECT_EQ(back.year, c.time.year) << c.days;
        EXPECT_EQ(back.month, c.time.month) << c.days;
        EXPECT_EQ(back.day, c.time.day) << c.days;
        EXPECT_EQ(back.hour, c.time.hour) << c.days;
        EXPECT_EQ(back.minute, c.time.minute) << c.days;
    }
    // 8:15 is 495 of 1440 minutes; DateStamp writes year, month and day, a dash, then hour and
    // minute.
    EXPECT_EQ(DateStamp(LocalTimeOf(46369.0 + (8 * 60 + 15) / 1440.0)), "20261213-0815");
}

// Stored dates go through local times unchanged: every day number a file holds to the
// millisecond reads back as the same number, whole days stay exact, and times before the
// start of the count keep their time of day.
TEST(DayNumbers, StoredNumbersRoundTripThroughLocalTimes) {
    // The values include one millisecond past a day's start and one second before the end of day
    // 2958465; equality is exact, with no tolerance.
    for (const double stored : {0.0, 46000.0, 46369.34375, 46369.0 + 1.0 / 86'400'000, -0.25,
                                -700.5, 2958465.0 + 86'399'000.0 / 86'400'000}) {
        EXPECT_EQ(DayNumberOf(LocalTimeOf(stored)), stored) << stored;
    }
    const LocalTime morning = LocalTimeOf(CivilTime{1899, 12, 29, 18, 0, 0, 0});
    EXPECT_EQ(DayNumberOf(morning), -0.25);
    EXPECT_EQ(CivilTimeOf(morning).hour, 18);
    // Numbers that are no dates are the start of the count.
    for (const double broken : {std::nan(""), 1e300, -1e9}) {
        EXPECT_EQ(DayNumberOf(LocalTimeOf(broken)), 0.0) << broken;
    }
}

// Only bounds and agreement with localtime_r are checked, because the clock's value keeps
// changing.
TEST(DayNumbers, SystemClockGivesTodaysDayNumber) {
    const SystemClock clock;
    const LocalTime local = clock.Now();
    const double now = DayNumberOf(local);
    EXPECT_GT(now, DayNumber({2024, 1, 1, 0, 0, 0, 0}));
    EXPECT_LT(now, DayNumber({2100, 1, 1, 0, 0, 0, 0}));
    // Local time, as the system's own calendar gives it.
    const std::time_t seconds = std::time(nullptr);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const CivilTime civil = CivilTimeOf(local);
    // The comparison is skipped near a minute's end, where the two readings could fall in
    // different minutes, hours or days.
    if (civil.second < 58 && civil.minute == tm.tm_min) {  // not across a minute's end
        EXPECT_EQ(civil.hour, tm.tm_hour);
        EXPECT_EQ(civil.day, tm.tm_mday);
    }
    // TickMs must not go backwards between two calls.
    const auto first = clock.TickMs();
    EXPECT_LE(first, clock.TickMs());
}

}  // namespace
}  // namespace kelwise
