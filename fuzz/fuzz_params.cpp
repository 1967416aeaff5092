// Parameter lookups and escaping on arbitrary text: no crash, and the documented invariants.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/escaping.h"
#include "storage/params.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line is the key, the rest the text.
    const std::size_t cut = input.find('\n');
    const std::string key = input.substr(0, cut == std::string::npos ? 0 : cut);
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);

    kelwise::FindParam(text, key);
    kelwise::ParamInt(text, key, 7);
    kelwise::ParamFlag(text, key, true);
    kelwise::ParamFlagIfPresent(text, key, false);
    if (kelwise::GetParam(text, key, "").size() > kelwise::kMaxLooseValue) {
        std::abort();
    }
    kelwise::GetParamBool(text, key, true);
    if (kelwise::UnescapeText(kelwise::EscapeText(text)) != text) {
        std::abort();
    }
    kelwise::UnescapeText(text);
    return 0;
}
