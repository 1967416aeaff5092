// The practice log from the user data file: reading never crashes, keeps within its caps, and
// what was read writes a text that reads back to the same text. The progress charts' series of
// whatever was read have their sizes and no negative value, on the day of its last run and on
// a day long after it. Progression records kept under the keys of earlier versions move to
// their new keys once, whatever the log holds, and every progression key that reads gives a
// link that reads.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "practice/practice_log.h"
#include "practice/progress_series.h"
#include "practice/progression_link.h"
#include "practice/progression_records.h"
#include "practice/skill_records.h"
#include "storage/item_tree.h"

namespace {

void CheckSeries(const kelwise::PracticeLog& log, int today) {
    const kelwise::ProgressSeries series = kelwise::ComputeProgressSeries(log, today);
    bool fine = series.minutesPerDay.size() == 26 * 7 && series.minutesPerWeek.size() == 26 &&
                series.levelsPerWeek.size() == 26 && series.tempos.size() <= 4;
    for (const int minutes : series.minutesPerWeek) {
        fine = fine && minutes >= 0;
    }
    for (const auto& levels : series.levelsPerWeek) {
        for (const int count : levels) {
            fine = fine && count >= 0;
        }
    }
    if (!fine) {
        std::abort();
    }
}

// The log as a profile holds it, with a record for each of its keys.
void CheckProgressionRecords(const std::string& text, const kelwise::PracticeLog& log) {
    kelwise::TDataItem profile;
    profile.SetString(kelwise::PracticeLog::kVariable, text);
    for (const kelwise::PracticeEntry& entry : log.Entries()) {
        profile.SetInt("$CS@" + entry.key, 3);
        if (const auto progression = kelwise::ReadProgressionRecordKey(entry.key)) {
            const auto link =
                kelwise::ParseProgressionLink(kelwise::FormatProgressionLink(progression->link));
            if (!link) {
                std::abort();
            }
        }
    }
    kelwise::FoldOldProgressionRecords(profile);
    const std::size_t entries = kelwise::LoadPracticeLog(profile).Entries().size();
    if (kelwise::FoldOldProgressionRecords(profile) != 0 ||
        kelwise::LoadPracticeLog(profile).Entries().size() != entries) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int rejected = 0;
    kelwise::PracticeLog log = kelwise::PracticeLog::FromText(text, &rejected);
    if (log.Entries().size() > kelwise::PracticeLog::kMaxEntries ||
        log.FoldedDays().size() > kelwise::PracticeLog::kMaxDays || rejected < 0) {
        std::abort();
    }
    const std::string written = log.ToText();
    int again = 0;
    kelwise::PracticeLog back = kelwise::PracticeLog::FromText(written, &again);
    if (again != 0 || back.ToText() != written) {
        std::abort();
    }
    if (!log.Entries().empty()) {
        const std::string key = log.Entries().back().key;
        back.RateLast(key, 2);
        back.ScoreLast(key, kelwise::ListenScore{3, 2, -7, 9, 5, {7, 1, 1}});
        if (kelwise::PracticeLog::FromText(back.ToText()).ToText() != back.ToText()) {
            std::abort();
        }
        back.DayTotals();
        CheckSeries(log, kelwise::PracticeDayOf(log.Entries().back().when));
    }
    CheckSeries(log, 80000);
    CheckProgressionRecords(text, log);
    return 0;
}
