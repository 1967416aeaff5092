#pragma once
// Progress records of a profile, one set per practised item. The key is the text that names the
// item (a drill kind followed by fret strings or a group key); the records are variables of the
// profile:
//   "$CS@" key          skill level 0..4 as rated (3 = "Easy", due for review after a while)
//   "$RC#" key          number of confirmed reviews
//   "REAL#$RD#" key     next review date (day number)
//   "REAL#$LD#" key     date the level was last set
//   "$GMM@" key         the user's tempo for the item
// Dates come from the clock. UI thread only.

#include <string>
#include <string_view>

#include "base/platform.h"
#include "storage/item_tree.h"

namespace kelwise {

// Days until the next review after confirmations 0, 1, 2 and 3 or more.
inline constexpr int kReviewIntervals[] = {7, 21, 45, 120};
// A level of 3 that is due for review reads as this.
inline constexpr int kSkillDue = 5;

// The stored level; 3 reads as 5 while the item is due.
int GetSkill(const TDataItem& profile, std::string_view key, const Clock& clock);
// The next review date is set and has passed.
bool IsDue(const TDataItem& profile, std::string_view key, const Clock& clock);
// Stores the level and the date; level 3 schedules the next review, any other level drops the
// review date and count.
void SetSkill(TDataItem& profile, std::string_view key, int level, const Clock& clock);
double NextReviewDate(const TDataItem& profile, std::string_view key);
int ReviewCount(const TDataItem& profile, std::string_view key);

// The picture of the item's level ("ChordSkill" 0..5), with the key as its alternative text.
std::string SkillImage(const TDataItem& profile, std::string_view key, const Clock& clock);
// "today", "yesterday", "N days ago" or "N/A"; the practice day starts at 3 a.m.
std::string LastPractised(const TDataItem& profile, std::string_view key, const Clock& clock);
// The date the level was last set, 0 when never.
double LastPractisedDate(const TDataItem& profile, std::string_view key);
// The practice day of a date: the day number of the calendar day, changing at 3 a.m.; dates
// outside any plausible range give 0.
int PracticeDayOf(double date);

// The item's tempo, else the profile's default tempo; below 30 gives 90.
int GetItemTempo(const TDataItem& profile, std::string_view key);
void SetItemTempo(TDataItem& profile, std::string_view key, int value);

}  // namespace kelwise
