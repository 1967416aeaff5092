/*
 * Clamps and orders six-character tuning texts, and reads a string's pitch from them.
 */
#include "music/tuning.h"

#include <algorithm>

namespace kelwise {

std::string NormaliseTuning(std::string_view text) {
    if (text.size() != 6) {
        return std::string(kStandardTuning);
    }
    std::string result(text);
    int previous = 0;
    for (char& c : result) {
        // Each code is read as unsigned, so codes above 127 clamp to 72 rather than turning
        // negative.
        int code = std::clamp(static_cast<int>(static_cast<unsigned char>(c)), 33, 72);
        code = std::max(code, previous);
        c = static_cast<char>(code);
        previous = code;
    }
    return result;
}

int TuningPitch(std::string_view tuning, int string) {
    if (tuning.size() != 6 || string < 1 || string > 6) {
        return 0;
    }
    // String 6 is index 0.
    return static_cast<unsigned char>(tuning[static_cast<std::size_t>(6 - string)]);
}

}  // namespace kelwise
