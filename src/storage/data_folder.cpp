/*
 * Decides where the data folder is, prepares it, and clears what interrupted saves left there.
 * ResolveDataFolder chooses from a DataFolderInputs. DataFolderInputsFromEnvironment fills those
 * inputs from the environment and the account database, together with the value DataDirArgument
 * takes from the command line. DataDirArgumentProblem checks the same arguments for a missing
 * value. EnsureDataFolder creates the folder, FolderWritable probes it with a throwaway file, and
 * RemoveLeftovers passes each known file name to RemoveLeftoverTemporaries.
 */
#include "storage/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "storage/error_log.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

// An unset variable and one set to an empty text both give an empty result, which the inputs count
// as not set.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Used only when $HOME is empty; an empty result means the lookup failed or gave no folder, for
// instance when the 4096-byte buffer is too small for the entry's strings.
std::string AccountHome() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "";
}

}  // namespace

std::filesystem::path ResolveDataFolder(const DataFolderInputs& inputs) {
    if (!inputs.argument.empty()) {
        return inputs.argument;
    }
    if (!inputs.kelwiseDataDir.empty()) {
        return inputs.kelwiseDataDir;
    }
    // A relative XDG_DATA_HOME is invalid and ignored.
    const std::filesystem::path xdg(inputs.xdgDataHome);
    // A relative value such as "relative" is skipped, and the path falls through to the one under
    // home.
    if (!inputs.xdgDataHome.empty() && xdg.is_absolute()) {
        return xdg / "kelwise";
    }
    // With no home at all, "." makes the result relative to the working folder, as in
    // "./.local/share/kelwise".
    const std::filesystem::path home(inputs.home.empty() ? "." : inputs.home);
    return home / ".local" / "share" / "kelwise";
}

DataFolderInputs DataFolderInputsFromEnvironment(std::string argument) {
    DataFolderInputs inputs;
    inputs.argument = std::move(argument);
    inputs.kelwiseDataDir = Environment("KELWISE_DATA_DIR");
    inputs.xdgDataHome = Environment("XDG_DATA_HOME");
    inputs.home = Environment("HOME");
    if (inputs.home.empty()) {
        inputs.home = AccountHome();
    }
    return inputs;
}

// The first "--data-dir" form found decides the result: a bare "--data-dir" as the last argument
// gives nullopt without looking further. "--data-dir=" gives an empty text, which
// DataDirArgumentProblem reports.
std::optional<std::string> DataDirArgument(const std::vector<std::string>& args) {
    constexpr std::string_view kOption = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kOption) {
            if (i + 1 < args.size()) {
                return args[i + 1];
            }
            return std::nullopt;
        }
        // The length test keeps arg[kOption.size()] in range; "--data-directory=/z" fails the '='
        // test at position 10 and is not taken.
        if (arg.size() > kOption.size() && arg.compare(0, kOption.size(), kOption) == 0 &&
            arg[kOption.size()] == '=') {
            return arg.substr(kOption.size() + 1);
        }
    }
    return std::nullopt;
}

// Unlike DataDirArgument it checks every occurrence, stepping over each option's value so that a
// value spelled "--data-dir" is not read as another option.
std::string DataDirArgumentProblem(const std::vector<std::string>& args) {
    constexpr std::string_view kOption = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kOption) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return "--data-dir needs a folder";
            }
            ++i;
        } else if (arg == "--data-dir=") {
            return "--data-dir needs a folder";
        }
    }
    return "";
}

bool EnsureDataFolder(const std::filesystem::path& folder, ErrorLog& log, int* error) {
    std::error_code code;
    if (!std::filesystem::exists(folder, code)) {
        std::filesystem::create_directories(folder, code);
        if (!code) {
            // The user's progress is nobody else's business.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, code);
            // A failure to narrow the permissions is ignored, because the folder exists and can
            // still be used.
            code.clear();
        }
    }
    // The last !code lets an error from is_directory itself be reported instead of being replaced
    // by not_a_directory; an existing regular file gives not_a_directory.
    if (!code && !std::filesystem::is_directory(folder, code) && !code) {
        code = std::make_error_code(std::errc::not_a_directory);
    }
    if (code) {
        // The log records code 0; only `error` receives the system's error number.
        log.LogError(0, "DataFolder");
        if (error != nullptr) {
            *error = code.value();
        }
        return false;
    }
    return true;
}

}  // namespace kelwise

namespace kelwise {

// O_EXCL makes the open fail rather than reuse an existing file, and the probe name is derived
// from the base name that RemoveLeftovers also passes on.
bool FolderWritable(const std::filesystem::path& folder, int& error) {
    const std::filesystem::path probe = TemporaryNameFor(folder / ".kelwise-write-test");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Each path serves as a base name for RemoveLeftoverTemporaries, including the write probe's,
// which need not exist.
void RemoveLeftovers(const DataFiles& files) {
    for (const std::filesystem::path& file :
         {files.UserFile(), files.UserFileChecksums(), files.InitFile(), files.ErrorLogFile(),
          files.folder / ".kelwise-write-test"}) {
        RemoveLeftoverTemporaries(file);
    }
}

}  // namespace kelwise
