/*
 * Turns the process arguments into an exit code. The checks of --data-dir run first and apply to
 * every run. With no remaining words, or a first word naming NOSPLASH or --screenshot, it starts
 * the window. Otherwise the first word is looked up in the option table, and its function gets the
 * remaining words, the output streams and, only for kReadOnly options, a read-only data folder.
 * Usage errors print through Fail and return 2; some handlers return 1 for other failures, and
 * success is 0.
 */
#include "app/command_line.h"

#include "app/archive_listing.h"
#include "app/chord_report.h"
#include "app/drill_export_option.h"
#include "app/listen_command.h"
#include "app/listen_drill_option.h"
#include "app/practice_report.h"
#include "app/profile_reading.h"
#include "app/render_picture.h"
#include "app/version.h"
#include "app/window/window_program.h"
#include "base/command_codes.h"
#include "base/system_clock.h"
#include "base/text_util.h"

namespace kelwise {

// argv[0] is the program path, so the copy starts at index 1.
std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return args;
}

std::string VersionText() {
    // kVersion is appended to a std::string, because two string literals cannot be joined with +.
    return std::string("Kelwise ") + kVersion;
}

std::string UsageText() {
    return "Usage: kelwise [OPTION]...\n"
           "A guitar chord course and practice program. Without options it starts the\n"
           "program's window.\n"
           "\n"
           "  --nosplash       start the window without the splash window\n"
           "  --screenshot TAB [--click LINK]... -o FILE.png\n"
           "                   start off screen and silent, show the tab page TAB (course,\n"
           "                   100, archive, finder, patterns, setup or progressions) once\n"
           "                   start-up has\n"
           "                   finished, follow the links given (\"" +
           CommandLink(CommandCode::OpenArchiveChord, 23) +
           "\" opens and\n"
           "                   plays archive chord 23), write a picture of the whole window\n"
           "                   to FILE.png, save as at a normal exit and quit\n"
           "  --chord RECORD   name a chord record (\"Name=...;Chord=...;Finger=...;Root=...;\"):\n"
           "                   its names in the four notations, fret and finger strings,\n"
           "                   sounding notes and the tone caption of each string\n"
           "  --list-chords [TYPE]\n"
           "                   print the chord archive, one record a line in reading order,\n"
           "                   or only the chords of TYPE (\"maj7\", \"m7b5\" ...)\n"
           "  --render NAME -o FILE\n"
           "                   draw the picture that a page naming NAME shows into FILE,\n"
           "                   as PNG when FILE ends in .png, else as BMP; NAME is\n"
           "                   \"CHORD?...\", \"BIGCHORD?...\", \"SKL:...\", \"ChordSkill3\" ...\n"
           "                   or a progress chart: \"PROGRESS?calendar\", \"PROGRESS?weeks\",\n"
           "                   \"PROGRESS?levels\", \"PROGRESS?tempo\"\n"
           "  --export-drill LINK -o FILE [--seed N]\n"
           "                   play the drill that the drill link LINK (\"ChordDrill@1\" and a\n"
           "                   chord record, \"ChordDrillX@2\" and records ...) starts, with the\n"
           "                   current profile's groove, tempo and options, count-in included,\n"
           "                   into FILE: a MIDI file (.mid) or a WAV file (.wav)\n"
           "  --listen SECONDS [--input DEVICE] [--expect RECORD [--fret N]]\n"
           "                   listen to the audio input and print every strum (and, with an\n"
           "                   expected chord at fret N, whether it was played right)\n"
           "  --listen-drill LINK --input FILE.wav [--offset MS] [--seed N] [--follow-tempo]\n"
           "                   run the drill LINK starts silently with FILE.wav as the\n"
           "                   microphone (its first sample at the first count-in click):\n"
           "                   a line for every chord asked (accepted, what was wrong, or\n"
           "                   not heard, and how early or late), then the score; MS is the\n"
           "                   input's calibrated delay, N the question order's seed;\n"
           "                   --follow-tempo: the tempo rises after a round with 90 % right\n"
           "                   and falls after one under 60 % (a \"tempo:\" line each change)\n"
           "  --list-inputs    print the audio input devices\n"
           "  --plan           print today's practice plan of the current profile, one drill\n"
           "                   a line: its drill link, a tab, and why it is there (due, hard,\n"
           "                   medium or new)\n"
           "  --progress       print the current profile's progress figures, one\n"
           "                   \"name: value\" line each\n"
           "  --data-dir DIR   keep the user data in DIR (default: $KELWISE_DATA_DIR, else\n"
           "                   $XDG_DATA_HOME/kelwise, else ~/.local/share/kelwise)\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
}

namespace {

// Every usage error ends here: a message prefixed with "kelwise: ", a hint to --help, and exit
// code 2. Callers return its value unchanged.
int Fail(std::ostream& err, const std::string& message) {
    err << "kelwise: " << message << "\nTry 'kelwise --help' for more information.\n";
    return 2;
}

// The arguments without the options that only set up the run (--data-dir DIR).
std::vector<std::string> CommandArguments(const std::vector<std::string>& all) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The separate form also drops the next word, the folder. A trailing --data-dir with no
        // word after it steps i past the end, which ends the loop; RunCommandLine has already
        // rejected that case through DataDirArgumentProblem.
        if (all[i] == "--data-dir") {
            ++i;
        } else if (!all[i].starts_with("--data-dir=")) {
            rest.push_back(all[i]);
        }
    }
    return rest;
}

// Only the first word decides. Any first word containing NOSPLASH in any letter case counts, so
// "--nosplash --screenshot" still goes to the window, which then reports the missing tab.
bool IsWindowStart(const std::vector<std::string>& args) {
    return args.empty() || UpperCase(args[0]).find("NOSPLASH") != std::string::npos ||
           args[0] == "--screenshot";
}

// Any words after --help are ignored.
int Help(const OptionRun& run) {
    run.out << UsageText();
    return 0;
}

int Version(const OptionRun& run) {
    if (!run.args.empty()) {
        return Fail(run.err, "--version takes no arguments");
    }
    run.out << VersionText() << "\n";
    return 0;
}

// Only the first word is read as the record; any further words are ignored.
int Chord(const OptionRun& run) {
    if (run.args.empty()) {
        return Fail(run.err, "--chord needs a chord record");
    }
    run.out << ChordReport(run.args[0]);
    return 0;
}

int ListChords(const OptionRun& run) {
    // An empty type lists the whole archive.
    const std::string type = run.args.empty() ? "" : run.args[0];
    // The view passed on points into userChords, which lives until the listing is built.
    const std::optional<std::string> userChords = run.data->CurrentProfileUserChords();
    const std::string listing = ArchiveListing(
        type, userChords ? std::optional<std::string_view>(*userChords) : std::nullopt);
    // An empty listing means no chords matched, so this exits with 1 rather than 2, since the
    // arguments themselves were well formed.
    if (listing.empty()) {
        run.err << "kelwise: no chords of type '" << type << "'\n";
        return 1;
    }
    run.out << listing;
    return 0;
}

// These five pass their words and streams on and return the code their runner gives. Render,
// ExportDrillFile and ListenDrill dereference run.data, so their table entries must be kReadOnly.
int Render(const OptionRun& run) {
    return RenderPicture(run.args, *run.data, run.err);
}

int ExportDrillFile(const OptionRun& run) {
    return RunDrillExport(run.args, *run.data, run.out, run.err);
}

int Listen(const OptionRun& run) {
    return RunListen(run.args, run.out, run.err);
}

int ListenDrill(const OptionRun& run) {
    return RunListenDrill(run.args, *run.data, run.out, run.err);
}

int ListInputs(const OptionRun& run) {
    return RunListInputs(run.out);
}

// Prints the report of the current profile; a folder without a user file reads as a new
// profile.
int PrintProfileReport(const OptionRun& run, std::string_view option,
                       std::string (*report)(const TDataItem&, const Clock&)) {
    if (!run.args.empty()) {
        return Fail(run.err, std::string(option) + " takes no arguments");
    }
    // The real clock makes "today" the current date for the plan and the progress figures.
    const SystemClock clock;
    std::string text;
    // VisitCurrentProfile returning false means no profile was visited; the report is then built
    // from an empty TDataItem.
    if (!run.data->VisitCurrentProfile(
            [&](const TDataItem& profile) { text = report(profile, clock); })) {
        text = report(TDataItem(), clock);
    }
    run.out << text;
    return 0;
}

int Plan(const OptionRun& run) {
    return PrintProfileReport(run, "--plan", PlanReport);
}

int Progress(const OptionRun& run) {
    return PrintProfileReport(run, "--progress", ProgressReport);
}

}  // namespace

// The table is built once, on the first call. Names are compared exactly, so "-h" needs its own
// entry and "--help=x" is an unknown option.
const std::vector<CommandOption>& CommandOptions() {
    static const std::vector<CommandOption> options = {
        {"--help", DataAccess::kNone, Help},
        {"-h", DataAccess::kNone, Help},
        {"--version", DataAccess::kNone, Version},
        {"--chord", DataAccess::kNone, Chord},
        {"--list-chords", DataAccess::kReadOnly, ListChords},
        {"--render", DataAccess::kReadOnly, Render},
        {"--export-drill", DataAccess::kReadOnly, ExportDrillFile},
        {"--listen", DataAccess::kNone, Listen},
        {"--listen-drill", DataAccess::kReadOnly, ListenDrill},
        {"--list-inputs", DataAccess::kNone, ListInputs},
        {"--plan", DataAccess::kReadOnly, Plan},
        {"--progress", DataAccess::kReadOnly, Progress},
    };
    return options;
}

int RunCommandLine(const std::vector<std::string>& allArgs, std::ostream& out, std::ostream& err) {
    // The --data-dir check runs on all the words before anything else, so a bad folder argument
    // fails even when it comes after another option.
    if (const std::string problem = DataDirArgumentProblem(allArgs); !problem.empty()) {
        return Fail(err, problem);
    }
    const std::vector<std::string> args = CommandArguments(allArgs);
    if (IsWindowStart(args)) {
        std::string error;
        const std::optional<WindowOptions> options =
            ReadWindowOptions(allArgs, DataFolderFor(allArgs), error);
        if (!options) {
            return Fail(err, error);
        }
        return RunWindow(*options, err);
    }
    // args is not empty here, since an empty list started the window.
    for (const CommandOption& option : CommandOptions()) {
        if (args[0] != option.name) {
            continue;
        }
        // The folder is opened for every matched option but handed over only to kReadOnly ones.
        // Its notes, such as reading a damaged file, go to err.
        const ReadOnlyDataFolder folder(DataFolderFor(allArgs), &err);
        // The option's own name is dropped, so handlers see only the words after it.
        const OptionRun run{{args.begin() + 1, args.end()},
                            option.access == DataAccess::kReadOnly ? &folder : nullptr,
                            out,
                            err};
        return option.run(run);
    }
    return Fail(err, "unknown option '" + args[0] + "'");
}

}  // namespace kelwise
