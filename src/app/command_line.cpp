#include "app/command_line.h"

#include "app/archive_listing.h"
#include "app/chord_report.h"
#include "app/version.h"
#include "storage/text_util.h"

namespace kelwise {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return args;
}

std::string VersionText() {
    return std::string("Kelwise ") + kVersion;
}

std::string UsageText() {
    return "Usage: kelwise [OPTION]...\n"
           "A guitar chord course and practice program.\n"
           "\n"
           "  --chord RECORD   name a chord record (\"Name=...;Chord=...;Finger=...;Root=...;\"):\n"
           "                   its names in the four notations, fret and finger strings,\n"
           "                   sounding notes and the tone caption of each string\n"
           "  --list-chords [TYPE]\n"
           "                   print the chord archive, one record a line in reading order,\n"
           "                   or only the chords of TYPE (\"maj7\", \"m7b5\" ...)\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
}

namespace {

int Fail(std::ostream& err, const std::string& message) {
    err << "kelwise: " << message << "\nTry 'kelwise --help' for more information.\n";
    return 2;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        out << UsageText();
        return 0;
    }
    const std::string& option = args[0];
    if (option == "--help" || option == "-h") {
        out << UsageText();
        return 0;
    }
    if (option == "--version") {
        out << VersionText() << "\n";
        return 0;
    }
    if (option == "--chord") {
        if (args.size() < 2) {
            return Fail(err, "--chord needs a chord record");
        }
        out << ChordReport(args[1]);
        return 0;
    }
    if (option == "--list-chords") {
        const std::string type = args.size() > 1 ? args[1] : "";
        const std::string listing = ArchiveListing(type, std::nullopt);
        if (listing.empty()) {
            err << "kelwise: no chords of type '" << type << "'\n";
            return 1;
        }
        out << listing;
        return 0;
    }
    return Fail(err, "unknown option '" + option + "'");
}

}  // namespace kelwise
