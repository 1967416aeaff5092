/*
 * Maps a wood position to its entry name in the wood collection, with an empty view outside
 * 0..kWoodCount - 1.
 */
#include "views/wood_source.h"

#include <array>

#include "base/numbers.h"

namespace kelwise {

std::string_view WoodEntryName(int position) {
    static constexpr std::array<std::string_view, kWoodCount> kNames = {
        "10 MAPLE", "04 WOOD", "MAHOGANY.JPG", "05 EBONY", "30 MAHOGANY"};
    return (position >= 0 && position < kWoodCount) ? At(kNames, position) : std::string_view();
}

}  // namespace kelwise
