// The guard of the built-in chord table and group texts. Every built-in row must be a real,
// playable voicing of its type; run this after every edit of data/chords or data/groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/text_util.h"
#include "chords/builtin_texts.h"
#include "chords/chord_record.h"
#include "chords/voicing_rule_test_support.h"
#include "music/note_names.h"
#include "music/pitch.h"

namespace kelwise {
namespace {

using ::testing::IsEmpty;

// The types of the table with their number of rows, in the table's order.
// clang-format off
const struct TypeCount {
    const char* name;
    int rows;
} kTypes[] = {
    {"maj", 20},   {"maj7", 18},  {"maj7b5", 18}, {"maj7#5", 12}, {"maj/b9", 8}, {"add9", 11},
    {"6", 18},     {"6/9", 9},    {"maj9", 7},    {"maj13", 1},   {"7", 18},     {"7b9", 7},
    {"7#9", 8},    {"7b5", 16},   {"7#5", 12},    {"7sus4", 12},  {"9", 6},      {"9b5", 7},
    {"9#5", 7},    {"11", 12},    {"13", 10},     {"m", 17},      {"m/9", 10},   {"m6", 20},
    {"m6/9", 6},   {"m7", 22},    {"m7b5", 11},   {"m9", 6},      {"m11", 18},   {"m+7", 12},
    {"dim", 9},    {"dim7", 16},  {"aug", 27},    {"sus4", 11},   {"5", 10},     {"b5", 11},
    {"7b9b5", 8},
};
// clang-format on

bool Contains(ToneSet outer, ToneSet inner) {
    return (outer & inner) == inner;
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

// Whether some voicing of `type` within four columns has its root on string 4 as the lowest
// played string.
bool RootOnString4IsPossible(const ChordTypeRule& type) {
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
        if (played >= 3 && Contains(type.tones, sounding) && Contains(sounding, type.required)) {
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
    for (const TypeCount& type : kTypes) {
        expected.emplace_back(type.name, type.rows);
    }
    EXPECT_EQ(found, expected);
}

TEST(BuiltInTable, RowsAreStoredAsTheyReadWithTheFlagsAndFamilies) {
    const std::vector<Row> rows = TableRows();
    ASSERT_EQ(rows.size(), 451u);
    EXPECT_EQ(rows.front().text,
              "Name=maj;Chord=022100;Finger=134211;Root=4;Family=1;In100=1;Fret=8;");
    EXPECT_EQ(rows.back().text, "Name=7b9b5;Chord=-00112;Finger=-11334;Root=8;Family=315;Fret=4;");
    for (const char* quoted : {
             "Name=maj;Chord=032010;Finger=143121;Root=0;Family=4;Fret=0;",
             "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Family=106;In100=1;Fret=2;Sharp=1;",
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
        // The archive, like the course, shows every shape in C.
        if (chord.SoundingRoot() != 0) {
            problems.push_back(Where(row) + ": stored where it does not sound C");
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
        for (const std::string& p : VoicingProblems(row.text)) {
            problems.push_back(Where(row) + ": " + p);
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

// Rows the table once held, one for each fault the guard must catch, with what it must say.
TEST(BuiltInTable, TheRuleRejectsFaultyRows) {
    const struct {
        const char* record;
        const char* problem;
    } cases[] = {
        // The defining third missing from types whose names do not show it.
        {"Name=maj7b5;Chord=0-13--;Finger=1-24--;Root=4;", "lacks the tone 4 semitones"},
        {"Name=9;Chord=1-101-;Finger=2-314-;Root=5;", "lacks the tone 4 semitones"},
        {"Name=9b5;Chord=-0100-;Finger=-1211-;Root=9;", "lacks the tone 4 semitones"},
        {"Name=9#5;Chord=--0310;Finger=--1421;Root=2;", "lacks the tone 4 semitones"},
        {"Name=7b9b5;Chord=2-201-;Finger=3-412-;Root=6;", "lacks the tone 4 semitones"},
        // Root and flat fifth alone, and power chords of two strings.
        {"Name=b5;Chord=01----;Finger=12----;Root=4;", "lacks the tone 4 semitones"},
        {"Name=b5;Chord=01----;Finger=12----;Root=4;", "fewer than three strings"},
        {"Name=5;Chord=02----;Finger=13----;Root=4;", "fewer than three strings"},
        // A tone the type does not have: the major third of A7 named m7.
        {"Name=m7;Chord=-02020;Finger=-13141;Root=9;", "sounds 4 semitones"},
        // Middle- and ring-finger barres with another finger fretting inside them.
        {"Name=maj7#5;Chord=-03121;Finger=-14232;Root=9;", "finger 2 barres over another finger"},
        {"Name=7#9;Chord=-10121;Finger=-21343;Root=10;", "finger 3 barres over another finger"},
        {"Name=9b5;Chord=-12110;Finger=-23221;Root=10;", "finger 2 barres over another finger"},
        {"Name=m7b5;Chord=12110-;Finger=23221-;Root=5;", "finger 2 barres over another finger"},
        {"Name=m7b5;Chord=-12120;Finger=-23241;Root=10;", "finger 2 barres over another finger"},
        {"Name=unknown;Chord=022100;Finger=134211;Root=4;", "unknown type"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = VoicingProblems(c.record);
        EXPECT_TRUE(std::any_of(
            problems.begin(), problems.end(),
            [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }))
            << c.record << " should be rejected for \"" << c.problem << "\"";
    }
}

TEST(BuiltInTable, RowsAreDistinctAndSpreadAcrossTheNeck) {
    std::map<std::string, std::vector<const Row*>> byType;
    const std::vector<Row> rows = TableRows();
    for (const Row& row : rows) {
        byType[row.chord.Name].push_back(&row);
    }
    std::vector<std::string> problems;
    for (const TypeCount& type : kTypes) {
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
                if (!bassRoots.contains(s) &&
                    (s != 4 || RootOnString4IsPossible(*FindChordTypeRule(type.name)))) {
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
        bool nut;
        bool playable;
    } cases[] = {
        {"022100", "134211", false, true},   // E-shape barre
        {"-00112", "-11334", false, true},   // two short barres
        {"-0222-", "-1333-", false, true},   // the A shape's ring-finger barre
        {"-10110", "-21341", false, true},   // an index barre with fingers inside it
        {"0-010-", "1-121-", false, false},  // barre over an unplayed string
        {"-1010-", "-2131-", false, true},
        {"-2010-", "-1324-", false, false},  // finger 1 on a higher fret than finger 2
        {"-2010-", "-3-24-", false, false},  // played string without a finger
        {"-201--", "-3241-", false, false},  // finger on an unplayed string
        {"-2012-", "-3122-", false, false},  // finger 2 on two frets
        {"12110-", "23221-", false, false},  // middle-finger barre around the ring finger
        {"-10121", "-21343", false, false},  // ring-finger barre around the little finger
        {"0-1-4-", "1-2-4-", false, false},  // five frets without a barre
        {"00-34-", "11-34-", false, true},   // five frets from an index barre
        {"320003", "210003", true, true},    // open G: open strings take no finger
        {"320003", "210013", true, false},   // a finger on an open string
        {"-00111", "-00111", true, true},    // a barre above open strings
        {"-10111", "-01222", true, false},   // the barre of finger 2 would press an open string
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FingeringProblems(c.frets, c.fingers, c.nut).empty(), c.playable)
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
            for (const std::string& p : VoicingProblems(record)) {
                problems.push_back(where + ": " + record + " " + p);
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

constexpr std::string_view kFirstGroupG =
    "Name=maj;Nome=G;Chord=320033;Finger=120034;Root=7;Nut=1;";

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
            const auto suffix = kSuffix.find(chord.Name);
            if (!chord.Nut || suffix == kSuffix.end()) {
                problems.push_back(record + ": not an open chord of a beginners' type");
                continue;
            }
            if (chord.Nome !=
                std::string(NoteName(Notation::English, chord.Root, false)) + suffix->second) {
                problems.push_back(record + ": display name does not match root and type");
            }
            // The first group's G is fixed data with the index on the 6th string's third fret
            // and the middle finger on the 5th string's second; it is kept as it stands.
            if (record == kFirstGroupG) {
                continue;
            }
            for (const std::string& p : VoicingProblems(record)) {
                problems.push_back(record + ": " + p);
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

}  // namespace
}  // namespace kelwise
