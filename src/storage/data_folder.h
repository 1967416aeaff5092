#pragma once
// The data folder holds the user file, the init store and the error log. It is the folder given
// with --data-dir, else $KELWISE_DATA_DIR, else $XDG_DATA_HOME/kelwise, else
// ~/.local/share/kelwise, and is created on first use.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelwise {

class ErrorLog;

inline constexpr const char* kUserFileName = "KEL_User.dat";
inline constexpr const char* kInitFileName = "kelwise.init";
inline constexpr const char* kErrorLogFileName = "kelwise.elg";
inline constexpr const char* kUserChecksumFileName = "KEL_User.dat.sha256";

// What decides the data folder; empty texts count as not set.
struct DataFolderInputs {
    std::string argument;        // the value of --data-dir
    std::string kelwiseDataDir;  // $KELWISE_DATA_DIR
    std::string xdgDataHome;     // $XDG_DATA_HOME
    std::string home;            // $HOME, or the account's home folder
};

std::filesystem::path ResolveDataFolder(const DataFolderInputs& inputs);

// The inputs from the process environment, with `argument` from the command line.
DataFolderInputs DataFolderInputsFromEnvironment(std::string argument);

// The value of "--data-dir DIR" or "--data-dir=DIR" among command-line arguments.
std::optional<std::string> DataDirArgument(const std::vector<std::string>& args);
// Why the arguments' "--data-dir" names no folder (it has no value, or an empty one); empty
// when they have none or a usable one.
std::string DataDirArgumentProblem(const std::vector<std::string>& args);

// Creates the folder when missing, readable by the user alone; logs "DataFolder" and returns
// false (with the system's error number in `error` when given) when it cannot.
bool EnsureDataFolder(const std::filesystem::path& folder, ErrorLog& log, int* error = nullptr);

// Whether a file can be created in the folder now; false with the system's error number.
bool FolderWritable(const std::filesystem::path& folder, int& error);

// Removes what saves of a killed program left in the data folder. Only the program that holds
// the folder's lock may call it.
struct DataFiles;
void RemoveLeftovers(const DataFiles& files);

struct DataFiles {
    std::filesystem::path folder;

    std::filesystem::path UserFile() const { return folder / kUserFileName; }
    std::filesystem::path InitFile() const { return folder / kInitFileName; }
    std::filesystem::path ErrorLogFile() const { return folder / kErrorLogFileName; }
    std::filesystem::path UserFileChecksums() const { return folder / kUserChecksumFileName; }
};

}  // namespace kelwise
