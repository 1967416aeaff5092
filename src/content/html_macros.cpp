/*
 * Expands COPY/CUT/PASTE blocks and CALC tags in page text over bounded rounds. ExpandCopyPaste
 * alternates two steps until no block remains: TakeBlock removes the last complete block (or only
 * its tags for COPY), and PasteBlock replaces the PASTE tags that name it. In each round,
 * ExpandCalc replaces all CALC tags of one opening form and then rescans, so answers that hold
 * CALC tags expand in the next round. Both functions rebuild the text in one pass and check
 * kMaxMacroText before letting it grow.
 */
#include "content/html_macros.h"

#include "base/text_util.h"
#include "content/html_tags.h"

namespace kelwise {

namespace {

// Records the kind of the closing tag seen most recently; an opening tag is taken only if its kind
// agrees.
enum class BlockKind { kNone, kCopy, kCut };

struct Block {
    std::string name;
    std::string content;
};

// One round of ExpandCopyPaste, step 1: finds the last block, takes it out of `text` (or only its
// tags for COPY) and returns it. False when the text holds no complete block.
bool TakeBlock(std::string& text, Block& block) {
    BlockKind kind = BlockKind::kNone;
    std::size_t closeAt = 0;
    std::size_t closeSize = 0;
    bool taken = false;
    // Tags are walked over a copy because `text` is erased from inside the callback. After the
    // erase, `taken` makes the remaining visits return at once.
    const std::string copy = text;
    ForEachTag(copy, [&](std::string_view tag, std::size_t position) {
        if (taken) {
            return;
        }
        const std::string upper = UpperCase(tag);
        // ForEachTag visits tags last first (see PasteBlock), so a closing tag is met before its
        // opening tag. Each new closing tag replaces the recorded one, which pairs an opening tag
        // with the nearest closing tag after it. An opening tag met before any closing tag has no
        // closing tag after it and is skipped.
        if (upper == "</COPY>" || upper == "</CUT>") {
            kind = upper == "</COPY>" ? BlockKind::kCopy : BlockKind::kCut;
            closeAt = position;
            closeSize = tag.size();
            return;
        }
        const bool keep = upper.starts_with("<COPY ");
        const bool opensCopy = keep || upper.starts_with("<COPY_DEL ");
        if (!(opensCopy && kind == BlockKind::kCopy) &&
            !(upper.starts_with("<CUT ") && kind == BlockKind::kCut)) {
            return;
        }
        // A NAME attribute is uppercased; without one, the tag's second token is used as written.
        block.name = UpperCase(TagAttribute(tag, "NAME"));
        if (block.name.empty()) {
            block.name = TagToken(tag, 1);
        }
        const std::size_t contentAt = position + tag.size();
        block.content = text.substr(contentAt, closeAt - contentAt);
        if (keep) {
            // The closing tag is erased first because it lies after the opening tag, so erasing it
            // leaves `position` valid.
            text.erase(closeAt, closeSize);
            text.erase(position, tag.size());
        } else {
            // Example: in "<CUT a>Hi</CUT>x" the content is "Hi" (positions 7–8) and the erase
            // removes positions 0 to 14, leaving "x".
            text.erase(position, closeAt + closeSize - position);
        }
        taken = true;
    });
    return taken;
}

// Step 2: replaces the PASTE tags that name the block. False when the result would pass the size
// limit; the text is then unchanged.
bool PasteBlock(std::string& text, const Block& block) {
    std::vector<std::pair<std::size_t, std::size_t>> pastes;  // position, size; last first
    ForEachTag(text, [&](std::string_view tag, std::size_t position) {
        if (!StartsWithNoCase(tag, "<PASTE ")) {
            return;
        }
        if (UpperCase(TagAttribute(tag, "NAME")) == block.name || HasWord(tag, block.name)) {
            pastes.emplace_back(position, tag.size());
        }
    });
    // Each paste changes the size by the block size minus the tag size, checked after every paste,
    // so an oversize result is refused before anything is built. Example: 50 characters with two
    // 12-character tags and a 100-character block grow to 138, then 226.
    std::size_t size = text.size();
    for (const auto& paste : pastes) {
        size = size - paste.second + block.content.size();
        if (size > kMaxMacroText) {
            return false;
        }
    }
    // Built in one pass: replacing in place would move the rest of the text for every paste.
    std::string result;
    result.reserve(size);
    std::size_t done = 0;
    // `pastes` runs last first, so walking it in reverse copies the text in order.
    for (auto it = pastes.rbegin(); it != pastes.rend(); ++it) {
        result.append(text, done, it->first - done);
        result += block.content;
        done = it->first + it->second;
    }
    result.append(text, done);
    text = std::move(result);
    return true;
}

}  // namespace

bool ExpandCopyPaste(std::string& text) {
    // Each round removes one block. A text with more than kMaxCopyPasteRounds blocks, or pastes
    // that keep re-creating blocks, ends with false and the text as far as it got.
    for (int round = 0; round < kMaxCopyPasteRounds; ++round) {
        Block block;
        if (!TakeBlock(text, block)) {
            return true;
        }
        if (!PasteBlock(text, block)) {
            return false;
        }
    }
    return false;
}

bool ExpandCalc(std::string& text, const CalcCallback& callback) {
    for (int round = 0; round < kMaxCalcRounds; ++round) {
        // "<CALC " is searched first; a round takes the CR LF form only when none is left, so the
        // two forms never mix in one round.
        std::string_view opening = "<CALC ";
        std::size_t at = FindNoCase(text, opening);
        if (at == std::string::npos) {
            opening = "<CALC\r\n";
            at = FindNoCase(text, opening);
        }
        if (at == std::string::npos) {
            return true;
        }
        std::string result;
        std::size_t done = 0;
        // The search resumes after the replaced tag, so an answer holding a CALC tag waits until
        // the next round rescans the text.
        for (; at != std::string::npos; at = FindNoCase(text, opening, done)) {
            const std::size_t end = text.find('>', at + opening.size());
            if (end == std::string::npos) {
                // The unclosed tag and everything after it stay unchanged; replacements made
                // earlier in this round are kept.
                text = result + text.substr(done);
                return true;
            }
            std::vector<std::string> tokens =
                TagTokens(std::string_view(text).substr(at, end + 1 - at));
            if (!tokens.empty()) {
                // The first token is the tag name and is dropped, so "<CALC ListChords=maj7 x>"
                // passes {"ListChords=maj7", "x"}.
                tokens.erase(tokens.begin());
            }
            std::string replacement;
            callback(tokens, replacement);
            // This is the size the text would have if this tag were the last: the part already
            // built, the gap before the tag, the answer, and everything after the tag.
            if (result.size() + (at - done) + replacement.size() + (text.size() - end - 1) >
                kMaxMacroText) {
                text = result + text.substr(done);
                return false;
            }
            result.append(text, done, at - done);
            result += replacement;
            done = end + 1;
        }
        result.append(text, done);
        text = std::move(result);
    }
    return false;
}

}  // namespace kelwise
