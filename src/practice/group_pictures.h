#pragma once
// The pictures the group pages ask for: small chord diagrams, skill strips and skill icons. They
// are drawn by the chord library's picture code, which the window owns; it hands the group
// list these callbacks, so that the practice code stays free of drawing.

#include <functional>
#include <string>
#include <string_view>

namespace kelwise {

// Each callback returns false when it has no picture; an unset callback has none. A picture is
// the bytes of an image file.
struct GroupPictures {
    using Source = std::function<bool(std::string_view name, std::string& picture)>;
    Source smallDiagram;  // "CHORD?" names
    Source skillStrip;    // "SKL:" names
    // The skill icon of a level 0..5.
    std::function<bool(int level, std::string& picture)> skillIcon;
};

}  // namespace kelwise
