#pragma once
// The practice log of a profile: one entry for every drill run that reached the rating page,
// with or without a rating. It lives in one string variable of the profile, "$PLOG", as compact
// text, so every other variable is stored exactly as before and a program that does not know the
// log simply carries the variable along.
//
// Text form, one record a line ("\n"):
//   "KLOG1"                                                   the first line
//   "D" day "," runs "," seconds                              totals of a folded practice day
//   "E" when "|" kind "|" key "|" tempo at start "|" tempo at end "|" seconds "|" rating "|" chords
//   "S" right "|" asked "|" mean ms "|" spread ms "|" suggested rating "|" wrong strings
//                                                             the listened score of the entry
//                                                             above it (strings as "2,5")
// `when` is a day number (see base/day_numbers.h); the chord names come last and may hold any
// character but a line break. A line that does not read is skipped and counted, never fatal.
//
// At most kMaxEntries entries are kept; older ones are folded into the totals of their practice
// day, and at most kMaxDays such days are kept (the oldest go first). UI thread only.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

class TDataItem;

// What listening heard of a run: chords right out of chords asked, the timing, the rating the
// score suggested (1..3), and the strings most often wrong (numbers 1..6, most often first).
struct ListenScore {
    int right = 0;
    int asked = 0;
    int meanMs = 0;  // early < 0
    int spreadMs = 0;
    int suggested = 0;
    std::vector<int> wrongStrings;
    bool operator==(const ListenScore&) const = default;
};

struct PracticeEntry {
    double when = 0;  // the moment the rating page appeared
    int kind = 0;     // the drill link's kind digit
    std::string key;  // the skill record's key
    int tempoStart = 0;
    int tempoEnd = 0;
    int seconds = 0;                   // played, count-in included
    int rating = 0;                    // 1 Hard .. 4 Mastered; 0 when none was given
    std::string chords;                // the chords' names, separated by spaces
    std::optional<ListenScore> score;  // when the run was listened to
    bool operator==(const PracticeEntry&) const = default;
};

// What is known of a practice day: its runs and the seconds played.
struct PracticeDayTotal {
    int runs = 0;
    long long seconds = 0;
    bool operator==(const PracticeDayTotal&) const = default;
};

class PracticeLog {
  public:
    static constexpr std::size_t kMaxEntries = 5000;
    static constexpr std::size_t kMaxDays = 3700;
    static constexpr std::string_view kVariable = "$PLOG";

    // Reads what it can; `rejected` (when given) receives the number of lines that did not read.
    static PracticeLog FromText(std::string_view text, int* rejected = nullptr);
    std::string ToText() const;

    // Oldest first, in the order they were added.
    const std::vector<PracticeEntry>& Entries() const { return entries_; }
    // Totals of the folded days, by practice day number.
    const std::map<int, PracticeDayTotal>& FoldedDays() const { return folded_; }
    bool Empty() const { return entries_.empty() && folded_.empty(); }

    // Appends, folding the oldest entries beyond the cap.
    void Append(PracticeEntry entry);
    // Gives the last entry its rating when it is the run of `key` and has none yet.
    bool RateLast(std::string_view key, int rating);
    // Gives every entry of `from` the key `to` (a record that moved to a new key).
    void RenameKey(std::string_view from, std::string_view to);
    // Gives the last entry the listened score when it is the run of `key`.
    bool ScoreLast(std::string_view key, const ListenScore& score);
    // Runs and seconds of every practice day, folded days and entries together.
    std::map<int, PracticeDayTotal> DayTotals() const;

  private:
    void Fold();

    std::vector<PracticeEntry> entries_;
    std::map<int, PracticeDayTotal> folded_;
};

// The profile's log; a damaged text gives what could be read of it.
PracticeLog LoadPracticeLog(const TDataItem& profile);
void StorePracticeLog(TDataItem& profile, const PracticeLog& log);
// Load, append, store.
void AppendPracticeEntry(TDataItem& profile, PracticeEntry entry);
// Load, RateLast, store when it changed.
void RateLastPracticeEntry(TDataItem& profile, std::string_view key, int rating);
// Load, give the last entry of `key` the listened score, store.
void ScoreLastPracticeEntry(TDataItem& profile, std::string_view key, const ListenScore& score);

}  // namespace kelwise
