/*
 * Calls RunCommandLine in the same process, with string streams, and checks exit codes, printed
 * text and the files written. Tests that need a profile save a user file into a scratch folder
 * through UserProfiles, then pass that folder with --data-dir, so the user's real data is never
 * touched. The cases cover help and version output, usage errors with code 2, the rule that
 * options reading the folder are declared read-only, and several options: the chord report,
 * archive listing with the profile's own chords, picture rendering as BMP and PNG, today's plan
 * and the progress figures, and a drill heard from a WAV file.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "base/system_clock.h"
#include "playback/synth_render.h"
#include "practice/chord_groups.h"
#include "practice/practice_history_test_support.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/skill_records.h"
#include "practice/user_profiles.h"
#include "practice/user_settings.h"
#include "storage/data_folder.h"
#include "storage/error_log.h"
#include "testing/manual_scheduler.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

// One command-line run: its exit code and everything written to each stream.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Each call gets fresh streams, so no run sees another run's output.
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
    // --chord without a record is a usage error.
    EXPECT_EQ(RunWith({"--chord"}).code, 2);
}

// Each case must give code 2, the message after the "kelwise: " prefix, and nothing on out.
TEST(CommandLine, IncompleteOrSurplusArgumentsAreErrorsNotGuesses) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--list-chords", "--data-dir"}, "--data-dir needs a folder"},
        {{"--version", "extra"}, "--version takes no arguments"},
        {{"--screenshot"},
         "--screenshot needs a tab: course, 100, archive, finder, patterns, setup or "
         "progressions"},
        {{"--nosplash", "--screenshot"}, "--screenshot needs a tab"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunWith(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_NE(run.err.find(std::string("kelwise: ") + c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// These handlers dereference run.data, so an entry not marked kReadOnly would hand them a null
// folder.
TEST(CommandLine, OptionsThatReadTheDataFolderAreDeclaredReadOnly) {
    for (const std::string_view name : {"--list-chords", "--render", "--export-drill",
                                        "--listen-drill", "--plan", "--progress"}) {
        const auto& options = CommandOptions();
        const auto option = std::find_if(options.begin(), options.end(),
                                         [name](const CommandOption& o) { return o.name == name; });
        ASSERT_NE(option, options.end()) << name;
        EXPECT_EQ(option->access, DataAccess::kReadOnly) << name;
    }
}

TEST(CommandLine, ChordPrintsTheReport) {
    // The test expects this chord's name, C, in its report.
    const Outcome run = RunWith({"--chord", "Name=maj;Chord=022100;Root=4;Fret=8;"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("English Cmaj;"), std::string::npos);
}

TEST(CommandLine, ListChordsPrintsTheArchiveOrFailsForAnUnknownType) {
    const Outcome all = RunWith({"--list-chords"});
    EXPECT_EQ(all.code, 0);
    // The counts are lines of the archive as the test expects it: 451 records in all, 16 of type
    // dim7.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 451);
    const Outcome dim7 = RunWith({"--list-chords", "dim7"});
    EXPECT_EQ(std::count(dim7.out.begin(), dim7.out.end(), '\n'), 16);
    // An unknown type exits with 1, not 2, and prints nothing on out.
    const Outcome unknown = RunWith({"--list-chords", "maj77"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("no chords of type 'maj77'"), std::string::npos);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Confirm answers yes to any question, so UserProfiles can run without a window.
class SilentDialogs : public Dialogs {
  public:
    void ShowMessage(std::string_view) override {}
    bool Confirm(std::string_view) override { return true; }
};

// Stores a user file in `folder` whose current profile is a new one that `prepare` sets up.
void SaveProfile(const ScratchFolder& folder, const std::function<void(TDataItem&)>& prepare) {
    ErrorLog log;
    SilentDialogs dialogs;
    ManualScheduler clock;
    UserProfiles profiles(DataFiles{folder.Path()}.UserFile(), log, dialogs, clock);
    profiles.LoadUsers();
    ASSERT_TRUE(profiles.CreateUser("Ana"));
    prepare(profiles.CurrentUser());
    ASSERT_TRUE(profiles.SaveUsers());
}

TEST(CommandLine, ListChordsAddsTheCurrentProfilesOwnChords) {
    ScratchFolder folder("kelwise-list-chords");
    SaveProfile(folder, [](TDataItem& profile) {
        Set(profile, setting::kUserChords,
            "Name=maj;Chord=-0123-;Finger=-1234-;Root=9;Family=0;Fret=3;");
    });
    // This fret string belongs only to the added chord, so finding it proves the profile was read.
    const std::string own = "Chord=-0123-;";
    // Without --data-dir the run does not see the scratch folder's profile, so the chord must be
    // absent.
    const Outcome without = RunWith({"--list-chords", "maj"});
    EXPECT_EQ(without.out.find(own), std::string::npos);
    const Outcome with = RunWith({"--data-dir", folder.Path().string(), "--list-chords", "maj"});
    EXPECT_EQ(with.code, 0);
    EXPECT_NE(with.out.find(own), std::string::npos) << with.out;
    // Reading the profile writes nothing.
    EXPECT_FALSE(std::filesystem::exists(DataFiles{folder.Path()}.ErrorLogFile()));

    // A damaged file is read as the program would restore it, with a note, and left as it is.
    const std::filesystem::path file = DataFiles{folder.Path()}.UserFile();
    {
        // A second save, with the tempo changed, before the file is damaged; the expected note
        // names a saved copy that is read instead.
        ErrorLog log;
        SilentDialogs dialogs;
        ManualScheduler clock;
        UserProfiles profiles(file, log, dialogs, clock);
        profiles.LoadUsers();
        Set(profiles.CurrentUser(), setting::kDefaultTempo, 120);
        ASSERT_TRUE(profiles.SaveUsers());
    }
    std::string bytes = FileBytes(file);
    // Cutting the file in half damages it.
    bytes.resize(bytes.size() / 2);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // The names and bytes of every file are recorded, so any write during the run, whether a
    // restore or an error log, breaks the comparison below.
    std::vector<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        before.push_back(entry.path().filename().string() + " " + FileBytes(entry.path()));
    }
    const Outcome restored =
        RunWith({"--data-dir", folder.Path().string(), "--list-chords", "maj"});
    EXPECT_NE(restored.out.find(own), std::string::npos);
    EXPECT_NE(restored.err.find("kelwise: note: the progress file " + file.string() +
                                " was damaged; read instead: the copy saved on "),
              std::string::npos)
        << restored.err;
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        after.push_back(entry.path().filename().string() + " " + FileBytes(entry.path()));
    }
    EXPECT_EQ(after, before);
}

TEST(CommandLine, RenderWritesThePictureAPageWouldGetInTheProfilesOrientation) {
    ScratchFolder folder("kelwise-render");
    SaveProfile(folder, [](TDataItem& profile) { Set(profile, setting::kVerticalChords, true); });
    const std::string dir = folder.Path().string();
    // Reads a 16-bit little-endian value. In a BMP header, offset 18 holds the width, 22 the
    // height and 28 the bits per pixel; only the low two bytes of the width and height are read.
    const auto little = [](const std::string& bytes, std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                           << 8;
    };

    const std::string bmp = (folder.Path() / "c.bmp").string();
    const Outcome small =
        RunWith({"--data-dir", dir, "--render", "CHORD?C6=022100;Name=maj;Root=4", "-o", bmp});
    ASSERT_EQ(small.code, 0) << small.err;
    const std::string file = FileBytes(bmp);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(little(file, 18), 57);  // vertical, as the profile has it
    EXPECT_EQ(little(file, 22), 79);
    EXPECT_EQ(little(file, 28), 16);  // bits per pixel

    // The upper-case .PNG still selects PNG, and -o may come before the name.
    const std::string png = (folder.Path() / "map.PNG").string();
    ASSERT_EQ(
        RunWith({"--data-dir", dir, "--render", "-o", png, "Object=Map;GIndex=4;Skill=;"}).code, 0);
    // Bytes 1 to 3 of a PNG signature are the letters "PNG".
    EXPECT_EQ(FileBytes(png).substr(1, 3), "PNG");

    // An unknown name and an unwritable path exit with 1; a missing -o is a usage error, 2.
    const Outcome unknown = RunWith({"--render", "nothing.bmp", "-o", bmp});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("no picture is drawn for 'nothing.bmp'"), std::string::npos);
    EXPECT_EQ(RunWith({"--render", "ChordSkill1"}).code, 2);
    EXPECT_EQ(RunWith({"--render", "ChordSkill1", "-o", dir + "/missing/x.bmp"}).code, 1);
}

TEST(CommandLine, PlanAndProgressPrintTheCurrentProfilesPlanAndFigures) {
    ScratchFolder folder("kelwise-plan");
    // Without a user file the plan is a new learner's: the first pairs of the hundred.
    const std::vector<std::string> dataDir = {"--data-dir", folder.Path().string()};
    // Runs one option against the scratch folder.
    const auto run = [&dataDir](std::string option) {
        std::vector<std::string> args = dataDir;
        args.push_back(std::move(option));
        return RunWith(args);
    };
    const Outcome fresh = run("--plan");
    EXPECT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_TRUE(fresh.out.starts_with("ChordDrillX@1")) << fresh.out;
    EXPECT_NE(fresh.out.find("\tnew\n"), std::string::npos);
    EXPECT_EQ(fresh.out.find("\tdue"), std::string::npos);

    // A drill rated "Easy" a month ago is due and comes first; a run today starts a streak.
    TDAXUser empty;
    TGroups groups;
    groups.LoadForProfile(empty);
    const PlanDrill first = PlanCatalogue(groups).front();
    SaveProfile(folder, [&first](TDataItem& profile) {
        ManualScheduler clock;
        // The rating is dated 30 days before today, so the review is due now.
        clock.SetNow(DayNumberOf(SystemClock().Now()) - 30);
        SetSkill(profile, first.key, 3, clock);
        PracticeEntry entry;
        entry.when = DayNumberOf(SystemClock().Now());
        entry.key = first.key;
        // 150 seconds shows as "0:02" in the total time below.
        entry.seconds = 150;
        AppendPracticeEntry(profile, entry);
    });
    const Outcome plan = run("--plan");
    EXPECT_EQ(plan.code, 0) << plan.err;
    EXPECT_TRUE(plan.out.starts_with(first.link + "\tdue\n")) << plan.out;
    const Outcome progress = run("--progress");
    EXPECT_EQ(progress.code, 0) << progress.err;
    EXPECT_NE(progress.out.find("days practised: 1\ncurrent streak: 1\ntotal time: 0:02\n"),
              std::string::npos)
        << progress.out;
    EXPECT_NE(progress.out.find("reviews due: 1\n"), std::string::npos) << progress.out;

    // An extra word after --progress is a usage error.
    std::vector<std::string> args = dataDir;
    args.insert(args.end(), {"--progress", "x"});
    EXPECT_EQ(RunWith(args).code, 2);
}

TEST(CommandLine, PlanAndProgressOfAThreeMonthHistory) {
    // With KELWISE_SHOT_DIR set, the user file is also kept there ("three-months/") for
    // pictures of the Today section.
    const char* shots = std::getenv("KELWISE_SHOT_DIR");
    ScratchFolder scratch("kelwise-three-months");
    const std::filesystem::path folder =
        shots != nullptr ? std::filesystem::path(shots) / "three-months" : scratch.Path();
    // Needed when the path comes from the environment, where the folder may not exist yet.
    std::filesystem::create_directories(folder);
    TDAXUser empty;
    TGroups groups;
    groups.LoadForProfile(empty);
    groups.NumberChords();
    const std::vector<PlanDrill> catalogue = PlanCatalogue(groups);
    const double today = DayNumberOf(SystemClock().Now());
    int runs = 0;
    {
        ErrorLog log;
        SilentDialogs dialogs;
        ManualScheduler clock;
        UserProfiles profiles(DataFiles{folder}.UserFile(), log, dialogs, clock);
        profiles.LoadUsers();
        ASSERT_TRUE(profiles.CreateUser("Ana"));
        // FillThreeMonths returns how many runs it logged; the "drills logged" figure must match
        // it.
        runs = testing::FillThreeMonths(profiles.CurrentUser(), catalogue, today);
        ASSERT_TRUE(profiles.SaveUsers());
    }
    const std::vector<std::string> dataDir = {"--data-dir", folder.string()};
    std::vector<std::string> args = dataDir;
    args.push_back("--progress");
    const Outcome progress = RunWith(args);
    EXPECT_NE(progress.out.find("days practised: 72\n"), std::string::npos) << progress.out;
    EXPECT_NE(progress.out.find("drills logged: " + std::to_string(runs) + "\n"), std::string::npos)
        << progress.out;
    args.back() = "--plan";
    const Outcome plan = RunWith(args);
    EXPECT_EQ(plan.code, 0);
    // The learner rated drills Hard and Medium; reviews fall due; the plan starts with them.
    EXPECT_NE(plan.out.find("\tdue\n"), std::string::npos) << plan.out;
    EXPECT_EQ(plan.out.find("\tnew\n"), std::string::npos) << plan.out;

    // The Progress page's charts: the history's, and a new learner's from a folder without a
    // user file; a chart of another name is none.
    ScratchFolder newcomer("kelwise-no-history");
    // Every chart must be 600 wide and must differ between the history and an empty folder, so
    // each one is drawn from the profile's data.
    for (const char* chart : {"calendar", "weeks", "levels", "tempo"}) {
        const std::string name = std::string("PROGRESS?") + chart;
        const std::string mine = (scratch.Path() / (std::string(chart) + ".bmp")).string();
        const std::string none = (newcomer.Path() / (std::string(chart) + ".bmp")).string();
        ASSERT_EQ(RunWith({"--data-dir", folder.string(), "--render", name, "-o", mine}).code, 0);
        ASSERT_EQ(
            RunWith({"--data-dir", newcomer.Path().string(), "--render", name, "-o", none}).code,
            0);
        const std::string bytes = FileBytes(mine);
        ASSERT_GE(bytes.size(), 54U);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(static_cast<unsigned char>(bytes[18]) | static_cast<unsigned char>(bytes[19])
                                                              << 8,
                  600);
        EXPECT_NE(bytes, FileBytes(none)) << chart;
    }
    // An unknown chart name draws nothing and exits with 1.
    EXPECT_EQ(RunWith({"--data-dir", folder.string(), "--render", "PROGRESS?pie", "-o",
                       (scratch.Path() / "pie.bmp").string()})
                  .code,
              1);
}

}  // namespace
}  // namespace kelwise

namespace kelwise {
namespace {

TEST(CommandLine, ListenDrillPrintsALineEachStepAndTheScoreOrSaysWhatIsWrong) {
    const ScratchFolder folder("listen-drill");
    const std::string data = folder.Path().string();
    const std::string link = "ChordDrill@1Name=maj7;Chord=0-110-;Finger=2-341-;Root=4;MaxAtoms=3;";
    // One second of stereo silence at 44100 samples a second.
    RenderedAudio silence;
    silence.left.assign(44100, 0.0f);
    silence.right = silence.left;
    const std::string wav = (folder.Path() / "silence.wav").string();
    ASSERT_TRUE(WriteWav(wav, silence));
    const std::string text = (folder.Path() / "text.wav").string();
    std::ofstream(text) << "not audio";

    // A recording that stops after a second: every chord asked is not heard.
    const Outcome run = RunWith({"--data-dir", data, "--listen-drill", link, "--input", wav});
    EXPECT_EQ(run.code, 0) << run.err;
    // rfind at position 0 checks that out begins with "step 1 ".
    EXPECT_EQ(run.out.rfind("step 1 ", 0), 0u) << run.out;
    // MaxAtoms=3 gives three steps, so three step lines plus the score line make four lines.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
    EXPECT_NE(run.out.find("step 3 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" s: not heard\nscore: right=0 of=3 mean_ms=0 spread_ms=0 "
                           "suggested=Hard\n"),
              std::string::npos)
        << run.out;

    // Following the tempo, 22 silent seconds: the first round of four falls by the step, said
    // after its last step's line.
    const std::string five = "ChordDrill@1Name=maj7;Chord=0-110-;Finger=2-341-;Root=4;MaxAtoms=5;";
    // Twenty-two seconds are enough for a fifth step to come after the first round's tempo change.
    silence.left.assign(22 * 44100, 0.0f);
    silence.right = silence.left;
    const std::string longer = (folder.Path() / "longer.wav").string();
    ASSERT_TRUE(WriteWav(longer, silence));
    const Outcome followed =
        RunWith({"--data-dir", data, "--listen-drill", five, "--input", longer, "--follow-tempo"});
    EXPECT_EQ(followed.code, 0) << followed.err;
    const std::size_t tempoLine = followed.out.find("\ntempo: ");
    ASSERT_NE(tempoLine, std::string::npos) << followed.out;
    EXPECT_LT(followed.out.find("\nstep 4 "), tempoLine) << followed.out;
    EXPECT_GT(followed.out.find("\nstep 5 "), tempoLine) << followed.out;
    const std::string line =
        followed.out.substr(tempoLine + 1, followed.out.find('\n', tempoLine + 1) - tempoLine - 1);
    int from = 0;
    int to = 0;
    double at = 0.0;
    // sscanf returns 3 only when the old tempo, the new tempo and the time all parse.
    ASSERT_EQ(std::sscanf(line.c_str(), "tempo: %d -> %d at %lf s", &from, &to, &at), 3) << line;
    // A round with nothing heard is under 60 % right, so the tempo falls, here by 5.
    EXPECT_EQ(to, from - 5) << line;
    EXPECT_GT(at, 0.0) << line;

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Argument mistakes give 2 and problems with the input file give 1; in every case nothing is
    // printed on out.
    const Case cases[] = {
        {{link}, 2, "--listen-drill needs a drill link and --input FILE.wav"},
        {{"--input", wav}, 2, "--listen-drill needs a drill link"},
        {{link, "--input", wav, "--offset", "12x"}, 2, "--offset takes milliseconds"},
        {{link, "--input", wav, "--offset", "5000"}, 2, "--offset takes milliseconds"},
        {{link, "--input", wav, "--seed", "-1"}, 2, "--seed takes a whole number"},
        {{link, "--input", wav, "extra"}, 2, "unexpected 'extra'"},
        {{link, "--input", data + "/missing.wav"}, 1, "missing.wav"},
        {{link, "--input", text}, 1, "not a WAV file"},
        {{"ChordDrill@x", "--input", wav}, 1, "not a drill link"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", data, "--listen-drill"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome failed = RunWith(args);
        EXPECT_EQ(failed.code, c.code) << c.message;
        EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
        EXPECT_EQ(failed.out, "");
    }
}

}  // namespace
}  // namespace kelwise
