#include "practice/progression_records.h"

#include <gtest/gtest.h>

#include "base/text_util.h"
#include "practice/builtin_progressions.h"
#include "practice/dax_user.h"
#include "practice/practice_log.h"
#include "practice/skill_records.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

std::string KeyOf(std::string_view chords, std::string_view key) {
    const Parsed<Progression> progression = ParseProgression(chords, key, 4);
    EXPECT_TRUE(progression.ok()) << chords << ": " << progression.error().message;
    return progression ? ProgressionRecordKey(*progression) : std::string();
}

// What a key says is enough to play the progression again: its chords read back to the same
// key, also from the capitals the profile stores names in.
TEST(ProgressionRecordKey, EveryBuiltinInThreeKeysReadsBackFromItsKey) {
    for (const BuiltinProgression& builtin : BuiltinProgressions()) {
        for (const char* key : {"C", "F#", "Bb", "Am"}) {
            const std::string recordKey = KeyOf(builtin.chords, key);
            for (const std::string& stored : {recordKey, UpperCase(recordKey)}) {
                const std::optional<ProgressionOfKey> read = ReadProgressionRecordKey(stored);
                ASSERT_TRUE(read.has_value()) << stored;
                EXPECT_EQ(KeyOf(read->link.chords, KeyName(read->link.key)), recordKey) << stored;
            }
        }
    }
    const std::optional<ProgressionOfKey> twoFiveOne =
        ReadProgressionRecordKey("PROG:2:M7 7:7 0:MAJ7@BB");
    ASSERT_TRUE(twoFiveOne.has_value());
    EXPECT_EQ(twoFiveOne->title, "Cm7 F7 Bbmaj7 in Bb");
    // The flat-five type must not turn into a flat root when read back.
    const std::optional<ProgressionOfKey> flatFive = ReadProgressionRecordKey("PROG:0:b5 5:7@C");
    ASSERT_TRUE(flatFive.has_value());
    EXPECT_EQ(KeyOf(flatFive->link.chords, "C"), "PROG:0:b5 5:7@C");
}

TEST(ProgressionRecordKey, KeysThatAreNotOursReadAsNothing) {
    for (const char* key : {"", "PROG:", "PROG:@C", "PROG:0:maj", "PROG:0:maj@H", "PROG:12:maj@C",
                            "PROG:x:maj@C", "PROG:0:nosuchtype@C", "PROG::maj@C",
                            "PROG:ii7 V7 Imaj7@Bb", "1,x3x0x0,", "PROG:0:maj 7:maj@C@"}) {
        EXPECT_FALSE(ReadProgressionRecordKey(key).has_value()) << key;
    }
}

struct FoldRun {
    ManualScheduler clock;
    TDAXUser user;
    PracticeLog log;

    // A rating as the previous version stored it: under the numerals' key, and in the log.
    void RateOld(const std::string& oldKey, int level, bool logged = true) {
        SetSkill(user, oldKey, level, clock);
        SetItemTempo(user, oldKey, 77);
        if (logged) {
            PracticeEntry entry;
            entry.when = clock.NowDays();
            entry.kind = 8;
            entry.key = oldKey;
            entry.rating = level;
            entry.chords = "C F G";
            log.Append(entry);
            StorePracticeLog(user, log);
        }
    }
    void NextDay() { clock.SetNow(clock.NowDays() + 1); }
};

TEST(ProgressionRecordFold, OldRecordsMoveToTheirNewKeysWithEverythingTheyHeld) {
    FoldRun run;
    run.RateOld("PROG:ii7 V7 Imaj7@Bb", 3);
    const double review = NextReviewDate(run.user, "PROG:ii7 V7 Imaj7@Bb");
    ASSERT_GT(review, 0);

    EXPECT_EQ(FoldOldProgressionRecords(run.user), 1);
    const std::string key = KeyOf("Cm7 F7 Bbmaj7", "Bb");
    EXPECT_EQ(GetSkill(run.user, key, run.clock), 3);
    EXPECT_EQ(NextReviewDate(run.user, key), review);
    EXPECT_EQ(GetItemTempo(run.user, key), 77);
    EXPECT_GT(LastPractisedDate(run.user, key), 0);
    // Nothing is left under the old name, and the log names the new key.
    for (const TVarData& var : run.user.Vars()) {
        EXPECT_EQ(var.Name.find("IMAJ7"), std::string::npos) << var.Name;
    }
    const PracticeLog log = LoadPracticeLog(run.user);
    ASSERT_EQ(log.Entries().size(), 1U);
    EXPECT_EQ(log.Entries()[0].key, key);
    // Folding again changes nothing.
    EXPECT_EQ(FoldOldProgressionRecords(run.user), 0);
    EXPECT_EQ(GetSkill(run.user, key, run.clock), 3);
}

// "ii7 V7 I" and "II7 V7 I" shared one record in capitals; the log tells which was played, and
// each gets the record.
TEST(ProgressionRecordFold, ASharedRecordGoesToEveryProgressionTheLogNames) {
    FoldRun run;
    run.RateOld("PROG:ii7 V7 I@C", 2);
    run.NextDay();
    run.RateOld("PROG:II7 V7 I@C", 4);
    EXPECT_EQ(FoldOldProgressionRecords(run.user), 1);
    const std::string minor = KeyOf("Dm7 G7 C", "C");
    const std::string dominant = KeyOf("D7 G7 C", "C");
    ASSERT_NE(UpperCase(minor), UpperCase(dominant));
    EXPECT_EQ(GetSkill(run.user, minor, run.clock), 4);
    EXPECT_EQ(GetSkill(run.user, dominant, run.clock), 4);
    const PracticeLog log = LoadPracticeLog(run.user);
    ASSERT_EQ(log.Entries().size(), 2U);
    EXPECT_EQ(log.Entries()[0].key, minor);
    EXPECT_EQ(log.Entries()[1].key, dominant);
}

TEST(ProgressionRecordFold, WithoutTheLogTheCapitalsAreReadAndAFresherNewRecordIsKept) {
    FoldRun run;
    // Rated without a logged run: only the capitals are left to read.
    run.RateOld("PROG:I IV V@G", 1, false);
    run.RateOld("PROG:I IV V@D", 1, false);
    run.RateOld("PROG:no such chords@C", 2, false);
    run.NextDay();
    const std::string inG = KeyOf("G C D", "G");
    SetSkill(run.user, inG, 4, run.clock);  // rated since under the new key

    EXPECT_EQ(FoldOldProgressionRecords(run.user), 2);
    EXPECT_EQ(GetSkill(run.user, inG, run.clock), 4);
    EXPECT_EQ(GetItemTempo(run.user, inG), 77);  // it had no tempo of its own yet
    EXPECT_EQ(GetSkill(run.user, KeyOf("D G A", "D"), run.clock), 1);
    // A key that does not read stays where it is: nothing is thrown away.
    EXPECT_EQ(GetSkill(run.user, "PROG:no such chords@C", run.clock), 2);
}

TEST(ProgressionRecordFold, TheLinkKeptWithARecordIsReadBack) {
    TDAXUser user;
    const std::string key = KeyOf("I IV V", "G");
    EXPECT_EQ(StoredProgressionLink(user, key), "");
    StoreProgressionLink(user, key, "Progression@Chords=I IV V;Key=G;Beats=2;");
    EXPECT_EQ(StoredProgressionLink(user, UpperCase(key)),
              "Progression@Chords=I IV V;Key=G;Beats=2;");
}

}  // namespace
}  // namespace kelwise
