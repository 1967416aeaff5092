#include "practice/builtin_progressions.h"

namespace kelwise {

std::span<const BuiltinProgression> BuiltinProgressions() {
    return {};
}
const BuiltinProgression* FindBuiltinProgression(std::string_view) {
    return nullptr;
}

}  // namespace kelwise
