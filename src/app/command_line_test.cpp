#include "app/command_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelwise
