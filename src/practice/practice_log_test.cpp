#include "practice/practice_log.h"

#include <gtest/gtest.h>

#include "base/day_numbers.h"
#include "practice/dax_user.h"
#include "practice/skill_records.h"
#include "storage/error_log.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

// A day of December 2026 at the given time.
double At(int day, int hour, int minute = 0) {
    return DayNumber({2026, 12, day, hour, minute, 0, 0});
}

PracticeEntry DrillRun(double when, std::string key, int seconds, int rating = 0) {
    PracticeEntry entry;
    entry.when = when;
    entry.kind = key[0] - '0';
    entry.key = std::move(key);
    entry.tempoStart = 80;
    entry.tempoEnd = 88;
    entry.seconds = seconds;
    entry.rating = rating;
    entry.chords = "Am7 D7";
    return entry;
}

TEST(PracticeLog, ReadsAHandWrittenTextAndWritesItBackUnchanged) {
    const std::string text =
        "KLOG1\n"
        "D46350,3,420\n"
        "E46357.62500|1|1x02210,x00232,|80|92|185|2|Am D|sus\n"
        "E46358.10000|2|2320003|90|90|60|0|\n";
    int rejected = -1;
    const PracticeLog log = PracticeLog::FromText(text, &rejected);
    EXPECT_EQ(rejected, 0);
    ASSERT_EQ(log.Entries().size(), 2U);
    const PracticeEntry& first = log.Entries()[0];
    EXPECT_DOUBLE_EQ(first.when, 46357.625);
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(first.key, "1x02210,x00232,");
    EXPECT_EQ(first.tempoStart, 80);
    EXPECT_EQ(first.tempoEnd, 92);
    EXPECT_EQ(first.seconds, 185);
    EXPECT_EQ(first.rating, 2);
    // The chord names are the last field and may hold the separator.
    EXPECT_EQ(first.chords, "Am D|sus");
    EXPECT_EQ(log.Entries()[1].chords, "");
    EXPECT_EQ(log.FoldedDays().at(46350), (PracticeDayTotal{3, 420}));
    EXPECT_EQ(log.ToText(), text);
}

TEST(PracticeLog, DamagedLinesAreSkippedAndCountedTheRestIsKept) {
    const std::string good = "E46357.5|1|1x02210|80|92|185|2|Am\n";
    const char* damaged[] = {
        "E46357.5|1|1x02210|80|92|185|2\n",        // no chord field
        "E46357.5|1||80|92|185|2|Am\n",            // no key
        "Exyz|1|1x02210|80|92|185|2|Am\n",         // no date
        "E-5|1|1x02210|80|92|185|2|Am\n",          // no plausible date
        "E9e99|1|1x02210|80|92|185|2|Am\n",        // far beyond any date
        "Enan|1|1x02210|80|92|185|2|Am\n",         // not a number
        "E46357.5|12|1x02210|80|92|185|2|Am\n",    // kind is one digit
        "E46357.5|1|1x02210|80|92|185|7|Am\n",     // no such rating
        "E46357.5|1|1x02210|80|92|-3|2|Am\n",      // negative time
        "E46357.5|1|1x02210|80|92|999999|2|Am\n",  // longer than a day
        "E46357.5|1|1x02210|8 0|92|185|2|Am\n",    // not a whole number
        "D46350,3\n",                              // a day without its seconds
        "D46350,3,420,1\n",                        // a field too many
        "D46350,3,-420\n",                         // negative total
        "D99999999,3,420\n",                       // no plausible day
        "X46350\n",                                // unknown record
        "KLOG1\n",                                 // the header only counts as the first line
    };
    for (const char* line : damaged) {
        int rejected = 0;
        std::string text = "KLOG1\n";
        text.append(good).append(line).append(good);
        const PracticeLog log = PracticeLog::FromText(text, &rejected);
        EXPECT_EQ(rejected, 1) << line;
        EXPECT_EQ(log.Entries().size(), 2U) << line;
        EXPECT_TRUE(log.FoldedDays().empty()) << line;
    }
}

TEST(PracticeLog, ToleratesReturnsAndATextWithoutHeader) {
    int rejected = -1;
    const PracticeLog log =
        PracticeLog::FromText("E46357.5|1|1x02210|80|92|185|2|Am\r\n\r\nD46350,1,60", &rejected);
    EXPECT_EQ(rejected, 0);
    ASSERT_EQ(log.Entries().size(), 1U);
    EXPECT_EQ(log.Entries()[0].chords, "Am");
    EXPECT_EQ(log.FoldedDays().size(), 1U);
}

TEST(PracticeLog, FieldsThatWouldBreakTheTextAreCleanedOnAppend) {
    PracticeLog log;
    PracticeEntry entry = DrillRun(At(3, 10), "1x0|2210", 30);
    entry.chords = "Am\nD|7\r";
    entry.tempoEnd = 5000;
    log.Append(entry);
    const PracticeLog back = PracticeLog::FromText(log.ToText());
    ASSERT_EQ(back.Entries().size(), 1U);
    EXPECT_EQ(back.Entries()[0].key, "1x0 2210");
    EXPECT_EQ(back.Entries()[0].chords, "Am D|7 ");
    EXPECT_EQ(back.Entries()[0].tempoEnd, 999);

    // An entry no reader could place is not written at all.
    log.Append(DrillRun(0, "1x", 30));
    PracticeEntry keyless = DrillRun(At(3, 10), "1", 30);
    keyless.key.clear();
    log.Append(keyless);
    EXPECT_EQ(log.Entries().size(), 1U);
}

TEST(PracticeLog, EntriesBeyondTheCapFoldIntoTheTotalsOfTheirPracticeDay) {
    PracticeLog log;
    // Three runs before the cap: two on the 1st (one of them at 2 a.m., which still counts as
    // the practice day before) and one on the 2nd.
    log.Append(DrillRun(At(1, 2), "1a", 100));
    log.Append(DrillRun(At(1, 20), "1b", 200));
    log.Append(DrillRun(At(2, 9), "1c", 300));
    for (std::size_t i = 0; i < PracticeLog::kMaxEntries; ++i) {
        log.Append(DrillRun(At(5, 12), "1d", 10));
    }
    EXPECT_EQ(log.Entries().size(), PracticeLog::kMaxEntries);
    EXPECT_EQ(log.Entries().front().key, "1d");
    const int first = PracticeDayOf(At(1, 12));
    EXPECT_EQ(log.FoldedDays().size(), 3U);
    EXPECT_EQ(log.FoldedDays().at(first - 1), (PracticeDayTotal{1, 100}));
    EXPECT_EQ(log.FoldedDays().at(first), (PracticeDayTotal{1, 200}));
    EXPECT_EQ(log.FoldedDays().at(first + 1), (PracticeDayTotal{1, 300}));
    // Nothing is lost from the day totals by folding.
    const auto totals = log.DayTotals();
    EXPECT_EQ(totals.at(first + 4),
              (PracticeDayTotal{static_cast<int>(PracticeLog::kMaxEntries),
                                10LL * static_cast<long long>(PracticeLog::kMaxEntries)}));
    EXPECT_EQ(totals.size(), 4U);
}

TEST(PracticeLog, AnOversizedStoredLogIsCappedWhenRead) {
    std::string text = "KLOG1\n";
    for (int day = 0; day < 4000; ++day) {
        text.append("D").append(std::to_string(40000 + day)).append(",1,60\n");
    }
    for (int i = 0; i < 50000; ++i) {
        text += "E46357.5|1|1x02210|80|92|10|2|Am\n";
    }
    const PracticeLog log = PracticeLog::FromText(text);
    EXPECT_EQ(log.Entries().size(), PracticeLog::kMaxEntries);
    EXPECT_EQ(log.FoldedDays().size(), PracticeLog::kMaxDays);
    // The newest folded days stay; the folded runs of the entries' day are counted.
    EXPECT_EQ(log.FoldedDays().rbegin()->first, PracticeDayOf(46357.5));
    EXPECT_EQ(log.FoldedDays().rbegin()->second.runs, 45000);
}

TEST(PracticeLog, ARatingGoesToTheLastEntryOfThatDrillOnlyOnce) {
    PracticeLog log;
    log.Append(DrillRun(At(3, 10), "1a", 30));
    log.Append(DrillRun(At(3, 11), "2b", 30));
    EXPECT_FALSE(log.RateLast("1a", 2));  // not the last run
    EXPECT_FALSE(log.RateLast("2b", 0));  // no rating
    EXPECT_TRUE(log.RateLast("2b", 3));
    EXPECT_FALSE(log.RateLast("2b", 1));  // already rated
    EXPECT_EQ(log.Entries()[0].rating, 0);
    EXPECT_EQ(log.Entries()[1].rating, 3);
}

// A user file as the program writes it: the root profile and one profile with settings and
// records.
std::unique_ptr<TDAXUser> SampleUsers(const Clock& clock) {
    auto root = std::make_unique<TDAXUser>();
    root->SetIntN(7, 1);
    auto* user = static_cast<TDAXUser*>(root->AddItem(std::make_unique<TDAXUser>()));
    user->SetStrN(1, "Robin");
    user->SetIntN(14, 96);
    SetSkill(*user, "1x02210", 3, clock);
    SetSkill(*user, "2x02210", 1, clock);
    SetItemTempo(*user, "1x02210", 84);
    user->SetString("MicroData", "<x/>");
    return root;
}

TEST(PracticeLog, AUserFileWithTheLogDiffersOnlyInTheLogAndLoadsInTheUnchangedReader) {
    ManualScheduler clock;
    clock.SetNow(At(13, 9));
    const std::string without = SampleUsers(clock)->SaveToStream();

    auto users = SampleUsers(clock);
    auto& user = static_cast<TDAXUser&>(*users->Item(0));
    AppendPracticeEntry(user, DrillRun(At(11, 18), "1x02210", 240, 3));
    AppendPracticeEntry(user, DrillRun(At(12, 18), "2x02210", 120));
    RateLastPracticeEntry(user, "2x02210", 1);
    const std::string with = users->SaveToStream();
    ASSERT_NE(with, without);

    // The profile reader knows nothing of the log: the file loads in full.
    ErrorLog errors;
    TDAXUser loaded;
    EXPECT_EQ(loaded.LoadFromStream(with, errors), LoadStatus::kLoaded);
    EXPECT_TRUE(errors.Empty()) << errors.LogText();
    auto& loadedUser = static_cast<TDAXUser&>(*loaded.Item(0));
    const PracticeLog log = LoadPracticeLog(loadedUser);
    ASSERT_EQ(log.Entries().size(), 2U);
    EXPECT_EQ(log.Entries()[1].rating, 1);

    // Without the log variable it is the file saved without a log, byte for byte.
    loadedUser.DeleteVar(PracticeLog::kVariable, TDataItem::kAnyVar, NameMatch::kExact);
    EXPECT_EQ(loaded.SaveToStream(), without);
}

}  // namespace
}  // namespace kelwise

namespace kelwise {
namespace {

TEST(PracticeLog, AListenedScoreTravelsOnTheLineAfterItsEntry) {
    const std::string text =
        "KLOG1\n"
        "E46357.62500|1|1x02210,|80|92|185|2|Am D|sus\n"
        "S7|10|-12|35|2|2,5\n"
        "E46358.10000|2|2320003|90|90|60|0|\n"
        "S0|0|0|0|1|\n";
    int rejected = -1;
    const PracticeLog log = PracticeLog::FromText(text, &rejected);
    EXPECT_EQ(rejected, 0);
    ASSERT_EQ(log.Entries().size(), 2u);
    ASSERT_TRUE(log.Entries()[0].score.has_value());
    EXPECT_EQ(*log.Entries()[0].score, (ListenScore{7, 10, -12, 35, 2, {2, 5}}));
    EXPECT_EQ(*log.Entries()[1].score, (ListenScore{0, 0, 0, 0, 1, {}}));
    EXPECT_EQ(log.ToText(), text);
}

TEST(PracticeLog, ADamagedOrStrayScoreLineIsSkippedAndTheEntryKept) {
    const std::string cases[] = {
        "S7|10|-12|35|2|2,5\n",  // before any entry
        "S11|10|0|0|2|\n",       // more right than asked
        "S7|10|0|-1|2|\n",       // a negative spread
        "S7|10|0|0|9|\n",        // no rating
        "S7|10|0|0|2|7\n",       // no string 7
        "S7|10|0|0|2|2,2\n",     // a string twice
        "S7|10|0|0|2|2,\n",      // an empty string number
        "S7|10|0|0|2\n",         // a field missing
        "S7|10|0|0|2||\n",       // a field too many
        "Sx|10|0|0|2|\n",
    };
    for (const std::string& score : cases) {
        const bool stray = score == cases[0];
        const std::string text = "KLOG1\n" + (stray ? score : "") +
                                 "E46357.62500|1|1x02210,|80|92|185|2|Am D\n" +
                                 (stray ? "" : score);
        int rejected = 0;
        const PracticeLog log = PracticeLog::FromText(text, &rejected);
        EXPECT_EQ(rejected, 1) << score;
        ASSERT_EQ(log.Entries().size(), 1u) << score;
        EXPECT_FALSE(log.Entries()[0].score.has_value()) << score;
    }
}

TEST(PracticeLog, AScoreGoesToTheLastEntryOfItsDrillBoundedToWhatTheTextHolds) {
    PracticeLog log;
    PracticeEntry entry;
    entry.when = 46357.5;
    entry.key = "1x02210,";
    log.Append(entry);
    EXPECT_FALSE(log.ScoreLast("2other", ListenScore{1, 2, 0, 0, 2, {}}));
    EXPECT_TRUE(log.ScoreLast("1x02210,", ListenScore{12, 10, -999999, -5, 7, {9, 3, 3, 1}}));
    const ListenScore kept = *log.Entries().back().score;
    EXPECT_EQ(kept, (ListenScore{10, 10, -100000, 0, 4, {3, 1}}));
    EXPECT_EQ(PracticeLog::FromText(log.ToText()).Entries(), log.Entries());
}

}  // namespace
}  // namespace kelwise
