/*
 * Reads the current profile of a data folder through UserProfiles without a window. NoDialogs
 * answers every question with no and shows nothing. A local error log and the system clock serve
 * the load, and the profile reaches the callback only while the loaded profiles exist. The getters
 * and the free functions all go through VisitCurrentProfile and give nullopt or false when there
 * is no profile.
 */
#include "app/profile_reading.h"

#include "app/core/data_notices.h"
#include "base/platform.h"
#include "base/system_clock.h"
#include "practice/user_profiles.h"
#include "practice/user_settings.h"
#include "storage/data_folder.h"
#include "storage/error_log.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

// A read has nobody to ask: questions get "no", and no load shows a message.
class NoDialogs : public Dialogs {
  public:
    void ShowMessage(std::string_view) override {}
    bool Confirm(std::string_view) override { return false; }
};

}  // namespace

std::filesystem::path DataFolderFor(const std::vector<std::string>& args) {
    // An absent --data-dir is passed on as an empty string.
    return ResolveDataFolder(DataFolderInputsFromEnvironment(DataDirArgument(args).value_or("")));
}

ReadOnlyDataFolder::ReadOnlyDataFolder(std::filesystem::path folder, std::ostream* notes)
    : folder_(std::move(folder)), notes_(notes) {}

bool ReadOnlyDataFolder::VisitCurrentProfile(
    const std::function<void(const TDataItem&)>& read) const {
    const DataFiles files{folder_};
    std::filesystem::path backup = files.UserFile();
    backup += ".bak";
    // The backup's name is the user file's full name with ".bak" appended. With neither file
    // present, false returns before UserProfiles is built.
    if (KindOfFile(files.UserFile()) == FileKind::kNone && KindOfFile(backup) == FileKind::kNone) {
        return false;
    }
    ErrorLog log;
    NoDialogs dialogs;
    SystemClock clock;
    UserProfiles profiles(files.UserFile(), log, dialogs, clock);
    profiles.LoadUsers();
    const StoreLoad& load = profiles.LastLoad();
    // The files can exist and still yield nothing loadable, which also counts as no profile.
    if (load.from == LoadedFrom::kNothing) {
        return false;
    }
    if (notes_ != nullptr && load.Notable()) {
        *notes_ << "kelwise: note: " << ReadOnlyLoadNote(load, files.UserFile()) << "\n";
    }
    // The profile is a reference into profiles, which is destroyed on return, so read must copy
    // anything it keeps.
    read(profiles.CurrentUser());
    return true;
}

// chords is set only if the lambda runs, so nullopt means no profile was found, not an empty chord
// list.
std::optional<std::string> ReadOnlyDataFolder::CurrentProfileUserChords() const {
    std::optional<std::string> chords;
    VisitCurrentProfile(
        [&chords](const TDataItem& profile) { chords = Get(profile, setting::kUserChords); });
    return chords;
}

std::optional<DiagramSettings> ReadOnlyDataFolder::CurrentProfileDiagramSettings() const {
    std::optional<DiagramSettings> settings;
    VisitCurrentProfile(
        [&settings](const TDataItem& profile) { settings = DiagramSettingsFromProfile(profile); });
    return settings;
}

// Each call builds a temporary folder object with no notes stream, so notes about a damaged file
// are not printed.
std::optional<std::string> CurrentProfileUserChords(const std::filesystem::path& dataFolder) {
    return ReadOnlyDataFolder(dataFolder).CurrentProfileUserChords();
}

std::optional<DiagramSettings> CurrentProfileDiagramSettings(
    const std::filesystem::path& dataFolder) {
    return ReadOnlyDataFolder(dataFolder).CurrentProfileDiagramSettings();
}

bool VisitCurrentProfile(const std::filesystem::path& dataFolder,
                         const std::function<void(const TDataItem&)>& read) {
    return ReadOnlyDataFolder(dataFolder).VisitCurrentProfile(read);
}

}  // namespace kelwise
