#pragma once
// The progressions the program offers ready-made, as numerals in their written form and a key
// they are usually played in. Plain C++, static data.

#include <span>
#include <string_view>

namespace kelwise {

struct BuiltinProgression {
    std::string_view id;      // stable identifier: "i-iv-v", "blues-7" ...
    std::string_view title;   // as listed: "I–IV–V", "12-bar blues (sevenths)"
    std::string_view chords;  // numerals, a chord a token
    std::string_view key;     // usual key: "C", "A", "Am"
    int beats = 4;            // beats per chord
};

std::span<const BuiltinProgression> BuiltinProgressions();
// The progression with this id, or nullptr.
const BuiltinProgression* FindBuiltinProgression(std::string_view id);

}  // namespace kelwise
