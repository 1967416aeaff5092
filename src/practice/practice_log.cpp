/*
 * Keeps a profile's practice history as text: a header line, then "D" lines of folded day totals,
 * then "E" entry lines, each optionally followed by one "S" listening-score line. FromText reads
 * line by line, keeps what parses within the same bounds that Append enforces and counts the rest
 * as rejected. Fold caps the number of live entries by moving the oldest into day totals, and caps
 * the number of days kept. The profile helpers load, change and store the whole text on every
 * call.
 */
#include "practice/practice_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "practice/skill_records.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

// The header is accepted only as the first line; anywhere else it counts as a rejected line.
constexpr std::string_view kHeader = "KLOG1";
constexpr int kMaxTempo = 999;
constexpr int kMaxRunSeconds = 24 * 60 * 60;
constexpr int kMaxRating = 4;
// A day cannot hold more runs or seconds than this; larger totals are damage.
constexpr int kMaxDayRuns = 100000;
constexpr long long kMaxDaySeconds = 24LL * 60 * 60;

// The whole field must parse, so "12x" and an empty field are both rejected.
template <typename T>
bool ReadNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// A date as the text form holds it, to the fifth decimal, so that reading what was written
// gives the same date.
double StoredDate(double when) {
    // For example, 45000.123456 becomes 45000.12346, which is exactly what DateText writes.
    return std::round(when * 1e5) / 1e5;
}

bool ReadBounded(std::string_view text, int low, int high, int& value) {
    return ReadNumber(text, value) && value >= low && value <= high;
}

// The next field up to `separator` (or the end); false when there is none left.
bool NextField(std::string_view& rest, char separator, std::string_view& field) {
    // A view with null data means the input is used up. This keeps a trailing empty field: "a|"
    // yields "a", then "", then false.
    if (rest.data() == nullptr) {
        return false;
    }
    const std::size_t at = rest.find(separator);
    if (at == std::string_view::npos) {
        field = rest;
        rest = std::string_view();
    } else {
        field = rest.substr(0, at);
        rest.remove_prefix(at + 1);
    }
    return true;
}

// After seven '|' fields, the chords take the rest of the line, so they may contain '|'
// themselves.
bool ReadEntry(std::string_view line, PracticeEntry& entry) {
    std::string_view fields[7];
    for (std::string_view& field : fields) {
        if (!NextField(line, '|', field)) {
            return false;
        }
    }
    std::string_view chords;
    if (!NextField(line, '\n', chords)) {
        return false;
    }
    if (!ReadNumber(fields[0], entry.when)) {
        return false;
    }
    entry.when = StoredDate(entry.when);
    // A time that maps to day 0 has no practice day and is rejected.
    if (PracticeDayOf(entry.when) == 0) {
        return false;
    }
    if (!ReadBounded(fields[1], 0, 9, entry.kind) || fields[2].empty() ||
        !ReadBounded(fields[3], 0, kMaxTempo, entry.tempoStart) ||
        !ReadBounded(fields[4], 0, kMaxTempo, entry.tempoEnd) ||
        !ReadBounded(fields[5], 0, kMaxRunSeconds, entry.seconds) ||
        !ReadBounded(fields[6], 0, kMaxRating, entry.rating)) {
        return false;
    }
    entry.key.assign(fields[2]);
    entry.chords.assign(chords);
    return true;
}

bool ReadDay(std::string_view line, int& day, PracticeDayTotal& total) {
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        if (!NextField(line, ',', field)) {
            return false;
        }
    }
    // No fourth field is allowed. The day must map back to itself at midday, so a number that is
    // not a valid practice day is rejected.
    return line.data() == nullptr && ReadNumber(fields[0], day) &&
           PracticeDayOf(static_cast<double>(day) + 0.5) == day &&
           ReadBounded(fields[1], 0, kMaxDayRuns, total.runs) &&
           ReadNumber(fields[2], total.seconds) && total.seconds >= 0 &&
           total.seconds <= kMaxDaySeconds;
}

constexpr int kMaxScoreSteps = 100000;
constexpr int kMaxScoreMs = 100000;

// "2,5": string numbers 1..6, each at most once.
bool ReadStrings(std::string_view text, std::vector<int>& strings) {
    // An empty text becomes a null view, so it yields no fields and reads as an empty list. "2,,5"
    // fails on its empty middle field.
    strings.clear();
    std::string_view rest = text.empty() ? std::string_view() : text;
    std::string_view field;
    while (NextField(rest, ',', field)) {
        int string = 0;
        if (!ReadBounded(field, 1, 6, string) ||
            std::find(strings.begin(), strings.end(), string) != strings.end()) {
            return false;
        }
        strings.push_back(string);
    }
    return true;
}

bool ReadScore(std::string_view line, ListenScore& score) {
    std::string_view fields[6];
    for (std::string_view& field : fields) {
        if (!NextField(line, '|', field)) {
            return false;
        }
    }
    // Exactly six fields are required, and `right` may not exceed `asked`.
    return line.data() == nullptr && ReadBounded(fields[0], 0, kMaxScoreSteps, score.right) &&
           ReadBounded(fields[1], 0, kMaxScoreSteps, score.asked) && score.right <= score.asked &&
           ReadBounded(fields[2], -kMaxScoreMs, kMaxScoreMs, score.meanMs) &&
           ReadBounded(fields[3], 0, kMaxScoreMs, score.spreadMs) &&
           ReadBounded(fields[4], 0, kMaxRating, score.suggested) &&
           ReadStrings(fields[5], score.wrongStrings);
}

// A score as the text form can hold it.
ListenScore Bounded(ListenScore score) {
    score.asked = std::clamp(score.asked, 0, kMaxScoreSteps);
    score.right = std::clamp(score.right, 0, score.asked);
    score.meanMs = std::clamp(score.meanMs, -kMaxScoreMs, kMaxScoreMs);
    score.spreadMs = std::clamp(score.spreadMs, 0, kMaxScoreMs);
    score.suggested = std::clamp(score.suggested, 0, kMaxRating);
    std::vector<int> strings;
    for (int string : score.wrongStrings) {
        if (string >= 1 && string <= 6 &&
            std::find(strings.begin(), strings.end(), string) == strings.end()) {
            strings.push_back(string);
        }
    }
    score.wrongStrings = std::move(strings);
    return score;
}

// For example, right 3, asked 5, mean -20, spread 15, suggested 2 and strings {2,5} give
// "S3|5|-20|15|2|2,5". With no strings the line ends in '|' and reads back as an empty list.
std::string ScoreText(const ListenScore& score) {
    std::string out = "S";
    for (int number : {score.right, score.asked, score.meanMs, score.spreadMs, score.suggested}) {
        out += std::to_string(number);
        out += '|';
    }
    for (std::size_t i = 0; i < score.wrongStrings.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(score.wrongStrings[i]);
    }
    return out;
}

// A field as the text form can hold it: no line breaks, and no separator where one would end it.
std::string Clean(std::string_view text, bool lastField) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\n' || c == '\r' || (!lastField && c == '|')) {
            c = ' ';
        }
    }
    return out;
}

std::string DateText(double when) {
    // Five decimals hold the time to the second; to_chars ignores the locale.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, when, std::chars_format::fixed, 5);
    return std::string(buffer, result.ptr);
}

}  // namespace

PracticeLog PracticeLog::FromText(std::string_view text, int* rejected) {
    PracticeLog log;
    int bad = 0;
    std::string_view rest = text;
    std::string_view line;
    bool first = true;
    bool lastWasEntry = false;
    // Each pass takes one line. An empty `rest` ends the loop, so a final newline adds no extra
    // empty line.
    while (!rest.empty() && NextField(rest, '\n', line)) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // `first` drops on the first line whether or not it is the header.
        if (first && line == kHeader) {
            first = false;
            continue;
        }
        first = false;
        if (line.empty()) {
            continue;
        }
        // Blank lines continue before `lastWasEntry` is reset, so a blank line between an E line
        // and its S line keeps them linked. Any other line in between breaks the link.
        const bool afterEntry = lastWasEntry;
        lastWasEntry = false;
        if (line[0] == 'E') {
            PracticeEntry entry;
            if (ReadEntry(line.substr(1), entry)) {
                log.entries_.push_back(std::move(entry));
                lastWasEntry = true;
                continue;
            }
        } else if (line[0] == 'S') {
            // Belongs to the entry just read; without one it has nothing to belong to.
            ListenScore score;
            if (afterEntry && ReadScore(line.substr(1), score)) {
                log.entries_.back().score = std::move(score);
                continue;
            }
        } else if (line[0] == 'D') {
            int day = 0;
            PracticeDayTotal total;
            if (ReadDay(line.substr(1), day, total)) {
                // Repeated D lines for the same day are added together, capped at the day limits.
                PracticeDayTotal& kept = log.folded_[day];
                kept.runs = std::min(kept.runs + total.runs, kMaxDayRuns);
                kept.seconds = std::min(kept.seconds + total.seconds, kMaxDaySeconds);
                continue;
            }
        }
        // Unknown line kinds, bad E and D lines and unattached S lines all land here.
        ++bad;
    }
    // Loaded text gets the same entry and day caps as appended entries.
    log.Fold();
    if (rejected != nullptr) {
        *rejected = bad;
    }
    return log;
}

// Day totals come out in ascending day order, since `folded_` is a map, followed by the entries in
// stored order, each with its score line.
std::string PracticeLog::ToText() const {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [day, total] : folded_) {
        out += 'D' + std::to_string(day) + ',' + std::to_string(total.runs) + ',' +
               std::to_string(total.seconds) + '\n';
    }
    for (const PracticeEntry& entry : entries_) {
        out += 'E' + DateText(entry.when) + '|' + std::to_string(entry.kind) + '|' +
               Clean(entry.key, false) + '|' + std::to_string(entry.tempoStart) + '|' +
               std::to_string(entry.tempoEnd) + '|' + std::to_string(entry.seconds) + '|' +
               std::to_string(entry.rating) + '|' + Clean(entry.chords, true) + '\n';
        if (entry.score) {
            out += ScoreText(*entry.score) + '\n';
        }
    }
    return out;
}

// The values are bounded to what ReadEntry accepts, so the stored text always reads back. Cleaning
// runs before the empty-key check, so a key made only of line breaks becomes spaces and is kept.
void PracticeLog::Append(PracticeEntry entry) {
    entry.when = StoredDate(entry.when);
    entry.kind = std::clamp(entry.kind, 0, 9);
    entry.tempoStart = std::clamp(entry.tempoStart, 0, kMaxTempo);
    entry.tempoEnd = std::clamp(entry.tempoEnd, 0, kMaxTempo);
    entry.seconds = std::clamp(entry.seconds, 0, kMaxRunSeconds);
    entry.rating = std::clamp(entry.rating, 0, kMaxRating);
    entry.key = Clean(entry.key, false);
    entry.chords = Clean(entry.chords, true);
    if (entry.score) {
        entry.score = Bounded(*entry.score);
    }
    if (entry.key.empty() || PracticeDayOf(entry.when) == 0) {
        return;  // nothing a reader could place
    }
    entries_.push_back(std::move(entry));
    Fold();
}

// Only live entries carry keys; folded day totals are left untouched.
void PracticeLog::RenameKey(std::string_view from, std::string_view to) {
    for (PracticeEntry& entry : entries_) {
        if (entry.key == from) {
            entry.key = std::string(to);
        }
    }
}

// Only the last entry can be rated, only while it is still unrated (0), and only with a rating
// from 1 to kMaxRating.
bool PracticeLog::RateLast(std::string_view key, int rating) {
    if (entries_.empty() || rating < 1 || rating > kMaxRating) {
        return false;
    }
    PracticeEntry& last = entries_.back();
    if (last.key != key || last.rating != 0) {
        return false;
    }
    last.rating = rating;
    return true;
}

// An existing score on the last entry is replaced.
bool PracticeLog::ScoreLast(std::string_view key, const ListenScore& score) {
    if (entries_.empty() || entries_.back().key != key) {
        return false;
    }
    entries_.back().score = Bounded(score);
    return true;
}

// Folded totals are merged with the live entries; these sums are not capped.
std::map<int, PracticeDayTotal> PracticeLog::DayTotals() const {
    std::map<int, PracticeDayTotal> totals = folded_;
    for (const PracticeEntry& entry : entries_) {
        PracticeDayTotal& total = totals[PracticeDayOf(entry.when)];
        total.runs += 1;
        total.seconds += entry.seconds;
    }
    return totals;
}

// The excess is taken from the front, in stored order, and each removed entry adds one run and its
// seconds to its day. Whole days are then dropped from the lowest day number up.
void PracticeLog::Fold() {
    if (entries_.size() > kMaxEntries) {
        const std::size_t excess = entries_.size() - kMaxEntries;
        for (std::size_t i = 0; i < excess; ++i) {
            PracticeDayTotal& total = folded_[PracticeDayOf(entries_[i].when)];
            total.runs = std::min(total.runs + 1, kMaxDayRuns);
            total.seconds = std::min(total.seconds + entries_[i].seconds, kMaxDaySeconds);
        }
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(excess));
    }
    while (folded_.size() > kMaxDays) {
        folded_.erase(folded_.begin());
    }
}

PracticeLog LoadPracticeLog(const TDataItem& profile) {
    return PracticeLog::FromText(profile.GetString(PracticeLog::kVariable));
}

void StorePracticeLog(TDataItem& profile, const PracticeLog& log) {
    profile.SetString(PracticeLog::kVariable, log.ToText());
}

// This and the two helpers below reparse and rewrite the whole log text. The rate and score
// helpers store only when the change was accepted.
void AppendPracticeEntry(TDataItem& profile, PracticeEntry entry) {
    PracticeLog log = LoadPracticeLog(profile);
    log.Append(std::move(entry));
    StorePracticeLog(profile, log);
}

void RateLastPracticeEntry(TDataItem& profile, std::string_view key, int rating) {
    PracticeLog log = LoadPracticeLog(profile);
    if (log.RateLast(key, rating)) {
        StorePracticeLog(profile, log);
    }
}

void ScoreLastPracticeEntry(TDataItem& profile, std::string_view key, const ListenScore& score) {
    PracticeLog log = LoadPracticeLog(profile);
    if (log.ScoreLast(key, score)) {
        StorePracticeLog(profile, log);
    }
}

}  // namespace kelwise
