/*
 * Holds the ready-made progressions in one constant array and looks them up by id.
 * BuiltinProgressions returns the whole array as a span over static storage, so the span and the
 * pointers FindBuiltinProgression returns stay valid for the program's whole run.
 */
#include "practice/builtin_progressions.h"

#include <array>

namespace kelwise {

namespace {

// clang-format off
constexpr std::array kBuiltins = {
    BuiltinProgression{"i-iv-v", "I\u2013IV\u2013V", "I IV V I", "G", 4},
    BuiltinProgression{"i-v-vi-iv", "I\u2013V\u2013vi\u2013IV", "I V vi IV", "C", 4},
    BuiltinProgression{"i-vi-iv-v", "I\u2013vi\u2013IV\u2013V", "I vi IV V", "C", 4},
    BuiltinProgression{"ii-v-i", "ii\u2013V\u2013I", "ii V I I", "C", 4},
    BuiltinProgression{"ii-v-i-7", "ii7\u2013V7\u2013Imaj7", "ii7 V7 Imaj7 Imaj7", "Bb", 4},
    BuiltinProgression{"minor-ii-v-i", "Minor ii\u2013V\u2013i", "ii7b5 V7 i7 i7", "Am", 4},
    BuiltinProgression{"blues-7", "12-bar blues (sevenths)",
                       "I7 IV7 I7 I7 IV7 IV7 I7 I7 V7 IV7 I7 V7", "A", 4},
    BuiltinProgression{"blues-9", "12-bar blues (ninths)",
                       "I9 IV9 I9 I9 IV9 IV9 I9 I9 V9 IV9 I9 V9", "F", 4},
    BuiltinProgression{"minor-blues", "Minor blues",
                       "i7 iv7 i7 i7 iv7 iv7 i7 i7 bVI7 V7 i7 V7", "Am", 4},
    BuiltinProgression{"i-bvii-bvi-v", "i\u2013bVII\u2013bVI\u2013V", "i bVII bVI V", "Am", 4},
    BuiltinProgression{"turnaround", "I\u2013vi\u2013ii\u2013V (turnaround)",
                       "Imaj7 vi7 ii7 V7", "C", 4},
    BuiltinProgression{"rhythm-a", "Rhythm changes, A section",
                       "I6 vi7 ii7 V7 iii7 VI7 ii7 V7 I6 I7 IV6 iv6 iii7 VI7 ii7 V7", "Bb", 2},
};
// clang-format on

}  // namespace

std::span<const BuiltinProgression> BuiltinProgressions() {
    // The array's element type and count are deduced from its entries, so a new entry needs no
    // other change.
    return kBuiltins;
}

const BuiltinProgression* FindBuiltinProgression(std::string_view id) {
    // A linear scan with exact, case-sensitive comparison; the first entry with the id wins, and
    // an unknown id gives nullptr.
    for (const BuiltinProgression& builtin : kBuiltins) {
        if (builtin.id == id) {
            return &builtin;
        }
    }
    return nullptr;
}

}  // namespace kelwise
