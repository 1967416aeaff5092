/*
 * Builds the search list, with the override first when it is set and non-empty, and returns the
 * first entry that is a regular file.
 */
#include "playback/soundfont.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kelwise {

std::vector<std::string> SoundFontCandidates(const char* override) {
    std::vector<std::string> paths;
    if (override != nullptr && *override != '\0') {
        paths.emplace_back(override);
    }
    for (const char* path : {
             "/usr/share/sounds/sf2/FluidR3_GM.sf2",
             "/usr/share/sounds/sf2/default-GM.sf2",
             "/usr/share/sounds/sf3/default-GM.sf3",
             "/usr/share/sounds/sf2/TimGM6mb.sf2",
         }) {
        paths.emplace_back(path);
    }
    return paths;
}

std::string FindSoundFont(const char* override) {
    for (const std::string& path : SoundFontCandidates(override)) {
        std::error_code error;
        // The error_code overload gives false for a missing or unreadable path instead of
        // throwing; directories are skipped.
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return {};
}

std::string FindSoundFont() {
    // getenv gives null when the variable is unset, which drops the override.
    return FindSoundFont(std::getenv("KELWISE_SOUNDFONT"));
}

}  // namespace kelwise
