#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace kelwise {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunWith(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, HelpVersionAndErrors) {
    EXPECT_EQ(RunWith({"--help"}).code, 0);
    EXPECT_NE(RunWith({"--help"}).out.find("--chord RECORD"), std::string::npos);
    EXPECT_EQ(RunWith({"--version"}).out, VersionText() + "\n");
    const Outcome unknown = RunWith({"--bogus"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_EQ(RunWith({"--chord"}).code, 2);
}

TEST(CommandLine, ChordPrintsTheReport) {
    const Outcome run = RunWith({"--chord", "Name=maj;Chord=022100;Root=4;Fret=8;"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("English Cmaj;"), std::string::npos);
}

TEST(CommandLine, ListChordsPrintsTheArchiveOrFailsForAnUnknownType) {
    const Outcome all = RunWith({"--list-chords"});
    EXPECT_EQ(all.code, 0);
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 451);
    const Outcome dim7 = RunWith({"--list-chords", "dim7"});
    EXPECT_EQ(std::count(dim7.out.begin(), dim7.out.end(), '\n'), 16);
    const Outcome unknown = RunWith({"--list-chords", "maj77"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("no chords of type 'maj77'"), std::string::npos);
}

}  // namespace
}  // namespace kelwise
