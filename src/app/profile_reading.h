#pragma once
// Read-only access to the current profile for command-line options that print what the program
// would load, without starting the window and without writing anything.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chords/diagram_settings.h"

namespace kelwise {

// The data folder that the options select (--data-dir, $KELWISE_DATA_DIR, XDG default).
std::filesystem::path DataFolderFor(const std::vector<std::string>& args);

// The current profile's own chord records, when the folder holds a readable user file.
std::optional<std::string> CurrentProfileUserChords(const std::filesystem::path& dataFolder);

// The current profile's diagram orientation and notation, when the folder holds a readable user
// file.
std::optional<DiagramSettings> CurrentProfileDiagramSettings(
    const std::filesystem::path& dataFolder);

class TDataItem;

// Hands the current profile of the folder's user file to `read`; false when there is none.
bool VisitCurrentProfile(const std::filesystem::path& dataFolder,
                         const std::function<void(const TDataItem&)>& read);

}  // namespace kelwise
