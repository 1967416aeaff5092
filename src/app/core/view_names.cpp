/*
 * Turns viewer ids and tab positions into fixed names through arrays indexed by their numeric
 * value, and maps a screenshot name back to its tab position. Input out of range gives an empty
 * name or -1.
 */
#include <array>

#include "app/core/main_view.h"

namespace kelwise {

std::string_view ViewerName(ViewerId id) {
    // Entries follow the order of ViewerId. A list longer than kViewerCount fails to compile,
    // while a shorter one leaves empty names at the end.
    static constexpr std::array<std::string_view, kViewerCount> kNames = {
        "HCourseNavBar", "HCourseMain",  "HMap",         "H100",
        "HArchive",      "HArchiveHelp", "HChordDrills", "HFind",
        "HFinderHelp",   "HPatternHelp", "HRunDrill",    "HProgressions"};
    // An id below zero wraps to a large value, so the single upper bound check covers it too.
    const auto i = static_cast<std::size_t>(id);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

namespace {

constexpr std::array<std::string_view, kTabCount> kCaptions = {
    "Course", "100 Chords", "Archive", "Finder", "Patterns", "Setup", "Progressions"};
constexpr std::array<std::string_view, kTabCount> kScreenshotNames = {
    "course", "100", "archive", "finder", "patterns", "setup", "progressions"};

}  // namespace

std::string_view TabCaption(int position) {
    return position >= 0 && position < kTabCount ? kCaptions[static_cast<std::size_t>(position)]
                                                 : std::string_view();
}

// Linear search by screenshot name: "archive" gives 2, while an unknown or differently cased name
// gives -1.
int TabOfName(std::string_view name) {
    for (int i = 0; i < kTabCount; ++i) {
        if (kScreenshotNames[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

}  // namespace kelwise
