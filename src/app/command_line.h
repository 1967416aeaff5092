#pragma once
// The command-line options. Each option that does its work without the window is a small
// function of its own, listed in one table with what it may do with the data folder;
// `RunCommandLine` picks one and returns the process exit code.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

class ReadOnlyDataFolder;

// What an option may do with the data folder.
enum class DataAccess {
    // Never looks at it.
    kNone,
    // Reads the current profile and writes nothing there, so it works beside a running window
    // (which holds the folder). Its function gets the folder only as a ReadOnlyDataFolder.
    kReadOnly,
};

// One run of an option: the words after it, the folder for kReadOnly options (null for others),
// and the streams.
struct OptionRun {
    std::vector<std::string> args;
    const ReadOnlyDataFolder* data = nullptr;
    std::ostream& out;
    std::ostream& err;
};

struct CommandOption {
    std::string_view name;
    DataAccess access;
    int (*run)(const OptionRun&);
};

// Every option that runs without the window. The window's own options (none, --nosplash,
// --screenshot) hold the data folder for their run instead.
const std::vector<CommandOption>& CommandOptions();

std::vector<std::string> ArgumentsOf(int argc, char** argv);

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string UsageText();
std::string VersionText();

}  // namespace kelwise
