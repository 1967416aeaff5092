#pragma once

#include <string>
#include <string_view>

namespace kelwise {

// A plain-text description of a chord record: names in the four notations, fret and finger
// strings, the sounding notes from low to high, and the tone caption of each string.
std::string ChordReport(std::string_view record);

}  // namespace kelwise
