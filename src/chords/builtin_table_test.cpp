// The guard of the built-in chord table and group texts. Every built-in row must be a real,
// playable voicing of its type; run this after every edit of data/chords or data/groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/text_util.h"
#include "chords/builtin_texts.h"
#include "chords/chord_record.h"
#include "music/note_names.h"
#include "music/pitch.h"
#include "storage/params.h"

namespace kelwise {
namespace {

using ::testing::IsEmpty;

using ToneSet = unsigned;  // bit i: i semitones above the root

constexpr ToneSet Tones(std::initializer_list<int> semitones) {
    ToneSet set = 0;
    for (int s : semitones) {
        set |= 1u << s;
    }
    return set;
}

struct ChordType {
    const char* name;
    ToneSet tones;     // what may sound
    ToneSet defining;  // what must sound (the root always does)
    int rows;          // rows of this type in the table, in this order
};

// clang-format off
const ChordType kTypes[] = {
    {"maj",    Tones({0, 4, 7}),              Tones({0, 4}),        20},
    {"maj7",   Tones({0, 4, 7, 11}),          Tones({0, 4, 11}),    18},
    {"maj7b5", Tones({0, 4, 6, 11}),          Tones({0, 6, 11}),    18},
    {"maj7#5", Tones({0, 4, 8, 11}),          Tones({0, 8, 11}),    12},
    {"maj/b9", Tones({0, 1, 4, 7}),           Tones({0, 1, 4}),      8},
    {"add9",   Tones({0, 2, 4, 7}),           Tones({0, 2, 4}),     11},
    {"6",      Tones({0, 4, 7, 9}),           Tones({0, 4, 9}),     18},
    {"6/9",    Tones({0, 2, 4, 7, 9}),        Tones({0, 2, 4, 9}),   9},
    {"maj9",   Tones({0, 2, 4, 7, 11}),       Tones({0, 2, 11}),     7},
    {"maj13",  Tones({0, 2, 4, 7, 9, 11}),    Tones({0, 9, 11}),     1},
    {"7",      Tones({0, 4, 7, 10}),          Tones({0, 4, 10}),    18},
    {"7b9",    Tones({0, 1, 4, 7, 10}),       Tones({0, 1, 10}),     7},
    {"7#9",    Tones({0, 3, 4, 7, 10}),       Tones({0, 3, 4, 10}),  8},
    {"7b5",    Tones({0, 4, 6, 10}),          Tones({0, 6, 10}),    16},
    {"7#5",    Tones({0, 4, 8, 10}),          Tones({0, 8, 10}),    12},
    {"7sus4",  Tones({0, 5, 7, 10}),          Tones({0, 5, 10}),    12},
    {"9",      Tones({0, 2, 4, 7, 10}),       Tones({0, 2, 10}),     6},
    {"9b5",    Tones({0, 2, 4, 6, 10}),       Tones({0, 2, 6, 10}),  7},
    {"9#5",    Tones({0, 2, 4, 8, 10}),       Tones({0, 2, 8, 10}),  7},
    {"11",     Tones({0, 2, 4, 5, 7, 10}),    Tones({0, 5, 10}),    12},
    {"13",     Tones({0, 2, 4, 7, 9, 10}),    Tones({0, 9, 10}),    10},
    {"m",      Tones({0, 3, 7}),              Tones({0, 3}),        17},
    {"m/9",    Tones({0, 2, 3, 7}),           Tones({0, 2, 3}),     10},
    {"m6",     Tones({0, 3, 7, 9}),           Tones({0, 3, 9}),     20},
    {"m6/9",   Tones({0, 2, 3, 7, 9}),        Tones({0, 2, 3, 9}),   6},
    {"m7",     Tones({0, 3, 7, 10}),          Tones({0, 3, 10}),    22},
    {"m7b5",   Tones({0, 3, 6, 10}),          Tones({0, 3, 6, 10}), 11},
    {"m9",     Tones({0, 2, 3, 7, 10}),       Tones({0, 2, 3, 10}),  6},
    {"m11",    Tones({0, 2, 3, 5, 7, 10}),    Tones({0, 3, 5, 10}), 18},
    {"m+7",    Tones({0, 3, 7, 11}),          Tones({0, 3, 11}),    12},
    {"dim",    Tones({0, 3, 6}),              Tones({0, 3, 6}),      9},
    {"dim7",   Tones({0, 3, 6, 9}),           Tones({0, 3, 6, 9}),  16},
    {"aug",    Tones({0, 4, 8}),              Tones({0, 4, 8}),     27},
    {"sus4",   Tones({0, 5, 7}),              Tones({0, 5}),        11},
    {"5",      Tones({0, 7}),                 Tones({0, 7}),        10},
    {"b5",     Tones({0, 4, 6}),              Tones({0, 6}),        11},
    {"7b9b5",  Tones({0, 1, 4, 6, 10}),       Tones({0, 1, 6, 10}),  8},
};
// clang-format on

const ChordType* TypeNamed(std::string_view name) {
    for (const ChordType& type : kTypes) {
        if (name == type.name) {
            return &type;
        }
    }
    return nullptr;
}

int MinimumStrings(std::string_view type) {
    return type == "5" || type == "b5" ? 2 : 3;
}

struct Row {
    int line = 0;
    std::string text;
    TDAXChord chord;
};

std::vector<Row> TableRows() {
    std::vector<Row> rows;
    int line = 0;
    for (const std::string& text : Split(BuiltInChordRecords(), '\n')) {
        ++line;
        if (text.empty()) {
            continue;
        }
        Row row{line, text, {}};
        row.chord.FromText(text);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Where(const Row& row) {
    return "line " + std::to_string(row.line) + " " + row.text;
}

// The semitones above `root` that the marks of `chord` sound, as a set.
ToneSet SoundingTones(const TDAXChord& chord, int root) {
    ToneSet set = 0;
    for (int s = 1; s <= 6; ++s) {
        if (const int c = chord.ColumnOf(s); c >= 0) {
            set |= 1u << PitchClass(OpenPitch(s) + c - root);
        }
    }
    return set;
}

bool Contains(ToneSet outer, ToneSet inner) {
    return (outer & inner) == inner;
}

// What is wrong with the fingering of a shape (fret and finger strings, string 6 first):
// every played string needs a finger 1..4 and no unplayed string has one; a lower finger never
// sits on a higher column than a higher finger; one finger on several strings only as a barre
// on one column that every string under it is fretted at or above.
std::vector<std::string> FingeringProblems(std::string_view frets, std::string_view fingers) {
    std::vector<std::string> problems;
    if (frets.size() != 6 || fingers.size() != 6) {
        return {"fret or finger string is not six characters"};
    }
    std::map<int, std::vector<std::size_t>> stringsOfFinger;  // finger -> string positions 0..5
    for (std::size_t p = 0; p < 6; ++p) {
        const bool played = frets[p] >= '0' && frets[p] <= '4';
        const bool fingered = fingers[p] >= '1' && fingers[p] <= '4';
        if (played && !fingered) {
            problems.push_back("string " + std::to_string(6 - p) + " has no finger");
        } else if (!played && fingers[p] != '-') {
            problems.push_back("finger on unplayed string " + std::to_string(6 - p));
        } else if (played) {
            stringsOfFinger[fingers[p] - '0'].push_back(p);
        }
    }
    std::map<int, int> columnOfFinger;
    for (const auto& [finger, positions] : stringsOfFinger) {
        const int column = frets[positions.front()] - '0';
        for (std::size_t p : positions) {
            if (frets[p] - '0' != column) {
                problems.push_back("finger " + std::to_string(finger) + " on two columns");
            }
        }
        for (std::size_t p = positions.front(); p <= positions.back(); ++p) {
            const bool under = frets[p] >= '0' && frets[p] <= '4' && frets[p] - '0' >= column;
            if (!under) {
                problems.push_back("barre of finger " + std::to_string(finger) +
                                   " crosses string " + std::to_string(6 - p));
            }
        }
        columnOfFinger[finger] = column;
    }
    int lastColumn = -1;
    for (const auto& [finger, column] : columnOfFinger) {
        if (column < lastColumn) {
            problems.push_back("finger " + std::to_string(finger) + " below a lower finger");
        }
        lastColumn = std::max(lastColumn, column);
    }
    return problems;
}

// Whether some voicing of `type` within four columns has its root on string 4 as the lowest
// played string.
bool RootOnString4IsPossible(const ChordType& type) {
    const int minimum = MinimumStrings(type.name);
    for (int code = 0; code < 4 * 5 * 5 * 5; ++code) {
        int rest = code;
        const int rootColumn = rest % 4;
        rest /= 4;
        const int root = PitchClass(OpenPitch(4) + rootColumn);
        ToneSet sounding = 1;
        int played = 1;
        for (int s = 3; s >= 1; --s, rest /= 5) {
            const int column = rest % 5 - 1;  // -1: not played
            if (column >= 0) {
                sounding |= 1u << PitchClass(OpenPitch(s) + column - root);
                ++played;
            }
        }
        if (played >= minimum && Contains(type.tones, sounding) &&
            Contains(sounding, type.defining)) {
            return true;
        }
    }
    return false;
}

TEST(BuiltInTable, HoldsTheTypesInOrderWithTheirCounts) {
    std::vector<std::pair<std::string, int>> found;
    for (const Row& row : TableRows()) {
        if (found.empty() || found.back().first != row.chord.Name) {
            found.emplace_back(row.chord.Name, 0);
        }
        ++found.back().second;
    }
    std::vector<std::pair<std::string, int>> expected;
    for (const ChordType& type : kTypes) {
        expected.emplace_back(type.name, type.rows);
    }
    EXPECT_EQ(found, expected);
}

TEST(BuiltInTable, RowsAreStoredAsTheyReadWithTheFlagsAndFamilies) {
    const std::vector<Row> rows = TableRows();
    ASSERT_EQ(rows.size(), 451u);
    EXPECT_EQ(rows.front().text,
              "Name=maj;Chord=022100;Finger=134211;Root=4;Family=1;In100=1;Fret=8;");
    EXPECT_EQ(rows.back().text, "Name=7b9b5;Chord=-00112;Finger=-11334;Root=8;Family=315;Fret=1;");
    for (const char* quoted : {
             "Name=maj;Chord=032010;Finger=143121;Root=0;Family=4;Fret=0;",
             "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Family=106;In100=1;Fret=19;Sharp=1;",
         }) {
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const Row& row) { return row.text == quoted; }),
                  1)
            << quoted;
    }

    std::vector<std::string> problems;
    std::set<int> families;
    int in100 = 0;
    for (const Row& row : rows) {
        const TDAXChord& chord = row.chord;
        // Written back unchanged: normalised, keys in the written order, nothing unknown.
        if (chord.ToText() != row.text) {
            problems.push_back(Where(row) + ": written back as " + chord.ToText());
        }
        if (chord.Nut) {
            problems.push_back(Where(row) + ": nut chord");
        }
        const bool sharpType = chord.Name == "7#9" || chord.Name == "7#5" || chord.Name == "9#5";
        if (row.text.ends_with("Sharp=1;") != sharpType) {
            problems.push_back(Where(row) + ": Sharp=1 belongs to the 7#9, 7#5 and 9#5 rows");
        }
        in100 += chord.In100 ? 1 : 0;
        families.insert(chord.Family);
    }
    EXPECT_THAT(problems, IsEmpty());
    EXPECT_EQ(in100, 126);
    ASSERT_EQ(families.size(), 316u);
    EXPECT_EQ(*families.begin(), 1);
    EXPECT_EQ(*families.rbegin(), 316);
}

TEST(BuiltInTable, EveryRowSoundsItsTypeAndIsPlayable) {
    std::vector<std::string> problems;
    for (const Row& row : TableRows()) {
        const TDAXChord& chord = row.chord;
        const ChordType* type = TypeNamed(chord.Name);
        if (type == nullptr) {
            problems.push_back(Where(row) + ": unknown type");
            continue;
        }
        const ToneSet sounding = SoundingTones(chord, chord.Root);
        if (!Contains(type->tones, sounding)) {
            problems.push_back(Where(row) + ": sounds a tone outside its type");
        }
        if (!Contains(sounding, type->defining | 1u)) {
            problems.push_back(Where(row) + ": lacks a defining tone or the root");
        }
        if (chord.Width > 4) {
            problems.push_back(Where(row) + ": spans more than four columns");
        }
        if (chord.PlayedCount() < MinimumStrings(chord.Name)) {
            problems.push_back(Where(row) + ": too few strings");
        }
        for (const std::string& p :
             FingeringProblems(GetParam(row.text, "Chord", ""), GetParam(row.text, "Finger", ""))) {
            problems.push_back(Where(row) + ": " + p);
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST(BuiltInTable, RowsAreDistinctAndSpreadAcrossTheNeck) {
    std::map<std::string, std::vector<const Row*>> byType;
    const std::vector<Row> rows = TableRows();
    for (const Row& row : rows) {
        byType[row.chord.Name].push_back(&row);
    }
    std::vector<std::string> problems;
    for (const ChordType& type : kTypes) {
        const std::vector<const Row*>& ofType = byType[type.name];
        std::set<std::pair<std::string, int>> seen;
        std::set<int> bassRoots;
        for (const Row* row : ofType) {
            if (!seen.emplace(row->chord.FretString(), row->chord.Root).second) {
                problems.push_back(Where(*row) + ": repeats an earlier row");
            }
            bassRoots.insert(row->chord.BassRootString());
        }
        // The common movable forms come first: roots on the two bass strings.
        if (ofType.size() >= 3 && ofType.front()->chord.BassRootString() < 5) {
            problems.push_back(std::string(type.name) + ": first row has no root on string 6 or 5");
        }
        if (ofType.size() >= 6) {
            for (int s : {6, 5, 4}) {
                if (!bassRoots.contains(s) && (s != 4 || RootOnString4IsPossible(type))) {
                    problems.push_back(std::string(type.name) + ": no root on string " +
                                       std::to_string(s));
                }
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST(BuiltInTable, FingeringRulesCatchUnplayableShapes) {
    const struct {
        const char* frets;
        const char* fingers;
        bool playable;
    } cases[] = {
        {"022100", "134211", true},   // E-shape barre
        {"-00112", "-11334", true},   // two short barres
        {"0-010-", "1-121-", false},  // barre over an unplayed string
        {"-1010-", "-2131-", true},
        {"-2010-", "-1324-", false},  // finger 1 on a higher column than finger 2
        {"-2010-", "-3-24-", false},  // played string without a finger
        {"-201--", "-3241-", false},  // finger on an unplayed string
        {"-2012-", "-3122-", false},  // finger 2 on two columns
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FingeringProblems(c.frets, c.fingers).empty(), c.playable)
            << c.frets << " " << c.fingers;
    }
}

std::vector<std::vector<std::string>> GroupsOf(const std::string& text) {
    std::vector<std::vector<std::string>> groups;
    for (const std::string& line : Split(text, '\n')) {
        if (line.empty()) {
            continue;
        }
        const std::string content = line.substr(0, line.size() - 1);
        if (content.starts_with('[')) {
            groups.push_back({content});
        } else if (!groups.empty()) {
            groups.back().push_back(content);
        }
    }
    return groups;
}

bool LinesEndWithCrLf(const std::string& text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r') {
            return false;
        }
    }
    return text.ends_with("\r\n");
}

TEST(BuiltInGroups, PairsAreHundredChordsOfTheArchive) {
    const std::string text = HundredGroupText();
    EXPECT_TRUE(LinesEndWithCrLf(text));
    const auto groups = GroupsOf(text);
    ASSERT_EQ(groups.size(), 50u);
    const std::vector<std::string> expectedFirst = {"[Group#]",
                                                    "Name=maj;Chord=022100;Finger=134211;Root=4;",
                                                    "Name=m;Chord=022000;Finger=134111;Root=4;"};
    EXPECT_EQ(groups.front(), expectedFirst);

    // clang-format off
    const char* const kPairTypes[50][2] = {
        {"maj", "m"}, {"maj", "m"}, {"maj", "7sus4"}, {"maj", "maj"}, {"maj", "7#5"},
        {"maj7", "add9"}, {"maj7", "m7"}, {"maj7", "maj7#5"}, {"maj7", "maj9"},
        {"maj7", "maj7b5"}, {"maj7", "7"}, {"maj7b5", "m7b5"}, {"maj7b5", "7"}, {"maj7b5", "6"},
        {"maj7#5", "7#5"}, {"add9", "m"}, {"add9", "11"}, {"add9", "9b5"}, {"6", "7"},
        {"6", "m6/9"}, {"6/9", "m/9"}, {"6/9", "dim7"}, {"6/9", "m"}, {"maj9", "m9"},
        {"7", "m6"}, {"m7", "7"}, {"7", "7b5"}, {"7b9", "7#9"}, {"7b9", "7#5"}, {"7#9", "aug"},
        {"7b5", "13"}, {"7b5", "9b5"}, {"7sus4", "11"}, {"9", "m7"}, {"9", "m7"}, {"9", "m/9"},
        {"9#5", "m6/9"}, {"9#5", "m7"}, {"m9", "13"}, {"m", "m6"}, {"m7", "m11"},
        {"m7b5", "m11"}, {"m7b5", "dim7"}, {"m9", "m+7"}, {"m11", "sus4"}, {"m11", "m+7"},
        {"dim", "5"}, {"dim", "b5"}, {"aug", "b5"}, {"5", "sus4"},
    };
    // clang-format on
    std::vector<TDAXChord> archive;
    for (Row& row : TableRows()) {
        archive.push_back(row.chord);
    }
    std::vector<std::string> problems;
    std::set<std::string> fretStrings;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        const std::string where = "pair " + std::to_string(g + 1);
        if (group.front() != "[Group#]" || group.size() != 3) {
            problems.push_back(where + ": not a header and two records");
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            const std::string& record = group[static_cast<std::size_t>(k) + 1];
            TDAXChord chord;
            chord.FromText(record);
            if (chord.Name != kPairTypes[g][k]) {
                problems.push_back(where + ": " + record + " is not " + kPairTypes[g][k]);
            }
            const std::string written = "Name=" + chord.Name + ";Chord=" + chord.FretString() +
                                        ";Finger=" + chord.FingerString() +
                                        ";Root=" + std::to_string(chord.Root) + ";";
            if (record != written) {
                problems.push_back(where + ": " + record + " holds more than a movable shape");
            }
            // The group pages key skills by fret string: one chord, one fret string.
            if (!fretStrings.insert(chord.FretString()).second) {
                problems.push_back(where + ": fret string of " + record + " used twice");
            }
            const bool inArchive =
                std::any_of(archive.begin(), archive.end(), [&](const TDAXChord& row) {
                    return row.In100 && row.Name == chord.Name && row.Root == chord.Root &&
                           row.FretString() == chord.FretString() &&
                           row.FingerString() == chord.FingerString();
                });
            if (!inArchive) {
                problems.push_back(where + ": " + record + " has no \"100 chords\" row");
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST(BuiltInGroups, BeginnersGroupsAreOpenChordsNamedByWhatTheySound) {
    const std::string text = BeginnersGroupText();
    EXPECT_TRUE(LinesEndWithCrLf(text));
    const auto groups = GroupsOf(text);
    ASSERT_EQ(groups.size(), 8u);
    const std::size_t kChords[8] = {4, 4, 4, 4, 4, 4, 9, 12};
    const std::map<std::string, std::string> kSuffix = {
        {"maj", ""}, {"m", "m"}, {"maj7", "maj7"}, {"m7", "m7"}, {"7", "7"}};
    std::vector<std::string> problems;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        const std::string header = g < 6 ? "[Basic##Info;Cols=2;##]" : "[Basic##Info;Cols=3;##]";
        EXPECT_EQ(group.front(), header);
        EXPECT_EQ(group.size(), kChords[g] + 1) << "group " << g + 1;
        for (std::size_t k = 1; k < group.size(); ++k) {
            const std::string& record = group[k];
            TDAXChord chord;
            chord.FromText(record);
            const ChordType* type = TypeNamed(chord.Name);
            const auto suffix = kSuffix.find(chord.Name);
            if (!chord.Nut || type == nullptr || suffix == kSuffix.end()) {
                problems.push_back(record + ": not an open chord of a beginners' type");
                continue;
            }
            if (chord.Nome !=
                std::string(NoteName(Notation::English, chord.Root, false)) + suffix->second) {
                problems.push_back(record + ": display name does not match root and type");
            }
            const ToneSet sounding = SoundingTones(chord, chord.Root);
            if (!Contains(type->tones, sounding) || !Contains(sounding, type->defining)) {
                problems.push_back(record + ": does not sound its type");
            }
            const std::string fingers = GetParam(record, "Finger", "");
            const std::string frets = chord.FretString();
            for (std::size_t p = 0; p < 6; ++p) {
                if (frets[p] > '0' &&
                    (fingers.size() != 6 || fingers[p] < '1' || fingers[p] > '4')) {
                    problems.push_back(record + ": fretted string without a finger");
                }
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

}  // namespace
}  // namespace kelwise
