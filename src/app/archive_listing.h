#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelwise {

// The chord archive as start-up builds it, one record a line in archive order: the built-in
// chords, then the user chords of `userChordText` (the text the current profile stores) when
// there is one. With a type name, only the chords of that type (compared exactly).
std::string ArchiveListing(std::string_view type, std::optional<std::string_view> userChordText);

}  // namespace kelwise
