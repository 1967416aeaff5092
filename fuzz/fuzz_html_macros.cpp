// The page macros on arbitrary text: COPY/CUT/PASTE and CALC expansion end, stay within their
// size bound, and the tag readers never crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/html_macros.h"
#include "content/html_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::string text = input;
    kelwise::ExpandCopyPaste(text);
    if (text.size() > std::max(input.size(), kelwise::kMaxMacroText)) {
        std::abort();
    }

    // A computed value that may hold further tags, as a careless value supplier would give.
    text = input;
    kelwise::ExpandCalc(text, [](const std::vector<std::string>& tokens, std::string& out) {
        for (const std::string& token : tokens) {
            const bool again = token.size() > 3 && token[0] == 'r';
            out.append(again ? "<" : "").append(token).append(again ? ">" : "");
        }
    });
    if (text.size() > std::max(input.size(), kelwise::kMaxMacroText)) {
        std::abort();
    }

    kelwise::ForEachTag(input, [&input](std::string_view tag, std::size_t position) {
        if (input.compare(position, tag.size(), tag) != 0) {
            std::abort();
        }
        kelwise::TagTokens(tag);
        kelwise::HasWord(tag, "intro");
    });
    text = input;
    kelwise::RemoveElements("editing", text, (size & 1) != 0);
    text = input;
    kelwise::StripTags(text);
    return 0;
}
