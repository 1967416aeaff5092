#pragma once
// Where the fretboard woods come from: the pictures by position (the user's wood choice), as
// JPEG file bytes. The program reads them from its collection "FbdColl"
// (app/core/collection_woods.h); any other source only has to implement WoodSource.

#include <string>
#include <string_view>

namespace kelwise {

inline constexpr int kWoodCount = 5;

// Entry names of the woods in their collection, by position: "10 MAPLE", "04 WOOD",
// "MAHOGANY.JPG", "05 EBONY", "30 MAHOGANY". Empty outside 0..4.
std::string_view WoodEntryName(int position);

class WoodSource {
  public:
    virtual ~WoodSource() = default;
    // The picture's bytes, empty when there is none at that position.
    virtual std::string WoodBytes(int position) const = 0;
};

}  // namespace kelwise
