#pragma once
// Read-only access to the data folder for command-line options that print or draw what the
// program would load, without starting the window. Nothing here writes: such an option works
// beside a running program and leaves the folder as it found it. A damaged progress file is
// read as the program would restore it (from its backup), and a note says so.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chords/diagram_settings.h"

namespace kelwise {

class TDataItem;

// The data folder that the options select (--data-dir, $KELWISE_DATA_DIR, XDG default).
std::filesystem::path DataFolderFor(const std::vector<std::string>& args);

class ReadOnlyDataFolder {
  public:
    // Notes on a damaged progress file go to `notes` when given.
    explicit ReadOnlyDataFolder(std::filesystem::path folder, std::ostream* notes = nullptr);

    // Hands the current profile of the folder's user file to `read`; false when there is none.
    bool VisitCurrentProfile(const std::function<void(const TDataItem&)>& read) const;
    // The current profile's own chord records.
    std::optional<std::string> CurrentProfileUserChords() const;
    // The current profile's diagram orientation and notation.
    std::optional<DiagramSettings> CurrentProfileDiagramSettings() const;

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::ostream* notes_;
};

// The same for callers that hold only the folder's path.
std::optional<std::string> CurrentProfileUserChords(const std::filesystem::path& dataFolder);
std::optional<DiagramSettings> CurrentProfileDiagramSettings(
    const std::filesystem::path& dataFolder);
bool VisitCurrentProfile(const std::filesystem::path& dataFolder,
                         const std::function<void(const TDataItem&)>& read);

}  // namespace kelwise
