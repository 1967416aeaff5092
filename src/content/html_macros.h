#pragma once
// Macros that rewrite a course page before it is shown: copy, cut and paste of marked blocks,
// and computed values (CALC tags) supplied by the program.
//
//   <COPY intro> ... </COPY>       the block stays and is remembered as "intro"
//   <COPY_DEL intro> ... </COPY>   the block is remembered and removed
//   <CUT intro> ... </CUT>         the same as COPY_DEL
//   <PASTE intro>                  replaced by the remembered block
//   <CALC year>                    replaced by what the callback answers for ["year"]
//
// A paste that holds further pastes can multiply the text, a paste next to a fragment of a tag can
// re-create a block, and a computed value may hold further CALC tags. So the expansions stop,
// reporting false, when the text would grow past kMaxMacroText or after a bounded number of
// rounds (one round takes one COPY/CUT block, or replaces the CALC tags present).

#include <functional>
#include <string>
#include <vector>

namespace kelwise {

inline constexpr int kMaxCalcRounds = 64;
inline constexpr int kMaxCopyPasteRounds = 1000;
inline constexpr std::size_t kMaxMacroText = 2u << 20;

// Takes one COPY, COPY_DEL or CUT block per round (the last one in the text) and pastes it, until
// a round finds none. An opening tag with no closing tag after it is left alone. True unless a
// guard stopped it.
bool ExpandCopyPaste(std::string& text);

// `tokens` are the tag's tokens after the tag name; `replacement` starts empty.
using CalcCallback =
    std::function<void(const std::vector<std::string>& tokens, std::string& replacement)>;
// Replaces every "<CALC ...>" tag (also "<CALC" followed by CR LF) by the callback's answer, in
// text order. A tag without a closing ">" ends the expansion. True unless the guard stopped it.
bool ExpandCalc(std::string& text, const CalcCallback& callback);

}  // namespace kelwise
