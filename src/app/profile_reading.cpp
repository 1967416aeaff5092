#include "app/profile_reading.h"

#include <iostream>

#include "base/platform.h"
#include "base/system_clock.h"
#include "practice/user_profiles.h"
#include "practice/user_settings.h"
#include "storage/data_folder.h"
#include "storage/error_log.h"

namespace kelwise {

namespace {

// A command-line run has no window: messages go to the error stream, questions get "no".
class ConsoleDialogs : public Dialogs {
  public:
    void ShowMessage(std::string_view text) override { std::cerr << "kelwise: " << text << "\n"; }
    bool Confirm(std::string_view) override { return false; }
};

// Reads the current profile of the folder's user file and hands it to `read`.
template <typename Read>
auto ReadCurrentProfile(const std::filesystem::path& dataFolder, Read read)
    -> std::optional<decltype(read(std::declval<const TDataItem&>()))> {
    const DataFiles files{dataFolder};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(files.UserFile(), ec)) {
        return std::nullopt;
    }
    ErrorLog log;
    ConsoleDialogs dialogs;
    SystemClock clock;
    UserProfiles profiles(files.UserFile(), log, dialogs, clock);
    profiles.LoadUsers();
    return read(profiles.CurrentUser());
}

}  // namespace

std::filesystem::path DataFolderFor(const std::vector<std::string>& args) {
    return ResolveDataFolder(DataFolderInputsFromEnvironment(DataDirArgument(args).value_or("")));
}

bool VisitCurrentProfile(const std::filesystem::path& dataFolder,
                         const std::function<void(const TDataItem&)>& read) {
    return ReadCurrentProfile(dataFolder,
                              [&read](const TDataItem& profile) {
                                  read(profile);
                                  return true;
                              })
        .has_value();
}

std::optional<std::string> CurrentProfileUserChords(const std::filesystem::path& dataFolder) {
    return ReadCurrentProfile(
        dataFolder, [](const TDataItem& profile) { return Get(profile, setting::kUserChords); });
}

std::optional<DiagramSettings> CurrentProfileDiagramSettings(
    const std::filesystem::path& dataFolder) {
    return ReadCurrentProfile(dataFolder, DiagramSettingsFromProfile);
}

}  // namespace kelwise
