/*
 * Checks the listing against the built-in archive: 451 records, the exact text of the third, eight
 * "7#9" records all marked sharp, no built-in "M7", and one added user "M7" from a text that also
 * holds a line with no chord.
 */
#include "app/archive_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_util.h"

namespace kelwise {
namespace {

// Splitting on the final newline leaves an empty last piece; dropping it makes the line count
// equal the record count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

TEST(ArchiveListing, ListsTheArchiveInReadingOrderOrOneType) {
    const std::vector<std::string> all = Lines(ArchiveListing("", std::nullopt));
    ASSERT_EQ(all.size(), 451u);
    // The first five places hold the sorted chords 2, 3, 4, 1, 0: the E-shape major barre comes
    // third, and its family is renumbered by the reading order.
    EXPECT_EQ(all[2], "Name=maj;Chord=022100;Finger=134211;Root=4;Family=2;In100=1;Fret=8;");

    const std::vector<std::string> sharp9 = Lines(ArchiveListing("7#9", std::nullopt));
    ASSERT_EQ(sharp9.size(), 8u);
    for (const std::string& line : sharp9) {
        EXPECT_TRUE(line.starts_with("Name=7#9;")) << line;
        EXPECT_TRUE(line.ends_with(";Sharp=1;")) << line;
    }
    EXPECT_EQ(ArchiveListing("M7", std::nullopt), "");
}

TEST(ArchiveListing, AddsTheUserChordsOfTheGivenText) {
    // Only the first line is a chord, so one record is added: 451 + 1 = 452 in all, in spite of
    // the CRLF endings and the line that holds no chord.
    const std::string user = "Name=M7;Chord=-0211-;Finger=-1322-;Root=9;\r\nno chord here\r\n";
    const std::vector<std::string> mine = Lines(ArchiveListing("M7", user));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0], "Name=M7;Chord=-0211-;Finger=-1322-;Root=9;Family=0;Fret=0;");
    EXPECT_EQ(Lines(ArchiveListing("", user)).size(), 452u);
}

}  // namespace
}  // namespace kelwise
