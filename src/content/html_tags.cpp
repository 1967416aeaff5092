/*
 * Splits hand-written HTML tags into a name and attribute tokens, finds named elements, and strips
 * comments and tags from text. TagTokens runs a byte scanner whose raw pieces pass through
 * AddToken and Unquoted, which drop quotes and rejoin pieces split around "="; TagToken and
 * TagAttribute tokenize the tag again on every call. ForEachTag pairs "<" with ">" while scanning
 * from the end, and StripTags uses it after StripComments. RemoveElements uses FindElementTag to
 * pair each opening tag with the first closing tag after it.
 */
#include "content/html_tags.h"

#include "base/text_util.h"

namespace kelwise {

std::string_view TrimLow(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

namespace {

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Removes the quotes of "value", 'value', NAME="value" and NAME='value'.
std::string Unquoted(std::string_view token) {
    token = TrimLow(token);
    std::string result(token);
    // A token wholly in quotes loses them, `'a b'` becoming `a b`; both ends must be the same
    // quote character.
    if (result.size() >= 2 && IsQuote(result.front()) && result.back() == result.front()) {
        result = result.substr(1, result.size() - 2);
    } else {
        // With a quote right after the first "=", `title="a b"` (size 11, equals 5) keeps `title=`
        // and takes 3 characters from index 7, giving `title=a b`; `title=""` gives `title=`.
        const std::size_t equals = result.find('=');
        if (equals != std::string::npos && equals + 2 < result.size() &&
            IsQuote(result[equals + 1]) && result.back() == result[equals + 1]) {
            result = result.substr(0, equals + 1) +
                     result.substr(equals + 2, result.size() - equals - 3);
        }
    }
    // Trimming again drops blanks that sat just inside the quotes.
    return std::string(TrimLow(result));
}

void AddToken(std::vector<std::string>& tokens, std::string_view raw) {
    std::string token = Unquoted(raw);
    // A pair of empty quotes standing alone yields no token.
    if (token.empty()) {
        return;
    }
    // Rejoins an attribute written with blanks around "=": `title`, `=` and `"a b"` become
    // `title=`, then `title=a b`. Because a name ending in "=" takes the next piece, an empty
    // value swallows the following attribute.
    if (!tokens.empty() && (token.front() == '=' || tokens.back().back() == '=')) {
        tokens.back() += token;
    } else {
        tokens.push_back(std::move(token));
    }
}

bool IsNameEnd(char c) {
    return static_cast<unsigned char>(c) <= 32 || c == '>';
}

// Finds `<name` (name upper-cased, beginning with "<" or "</") at or after `from`, followed by a
// blank, a control character or ">", with a ">" somewhere after it. Returns the start and sets
// `end` to the position of that ">".
std::size_t FindElementTag(std::string_view text, std::string_view name, std::size_t from,
                           std::size_t& end) {
    while (true) {
        const std::size_t at = FindNoCase(text, name, from);
        if (at == std::string_view::npos) {
            return at;
        }
        const std::size_t after = at + name.size();
        // A match with no name end after it, such as `<EDITINGX`, or one at the very end of the
        // text, is skipped by searching again one byte later.
        if (after < text.size() && IsNameEnd(text[after])) {
            end = text.find('>', after);
            // A name with no ">" after it ends the search with npos, even if later matches exist.
            return end == std::string_view::npos ? end : at;
        }
        from = at + 1;
    }
}

}  // namespace

std::vector<std::string> TagTokens(std::string_view tag) {
    std::vector<std::string> tokens;
    tag = TrimLow(tag);
    // `<>` and text not wrapped in angle brackets give no tokens.
    if (tag.size() <= 2 || tag.front() != '<' || tag.back() != '>') {
        return tokens;
    }
    std::string text(tag);
    // The closing ">" becomes a blank, so the blank rule in the loop flushes the last token.
    text.back() = ' ';
    std::string current;
    bool open = false;
    char quote = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // Inside a quote every byte, blanks and the other quote character included, is kept until
        // the same quote returns, which ends the token at once; `current` may already hold
        // `title=` before the quote.
        if (quote != 0) {
            current += c;
            if (c == quote) {
                quote = 0;
                AddToken(tokens, current);
                current.clear();
                open = false;
            }
            continue;
        }
        if (IsQuote(c)) {
            current += c;
            quote = c;
            open = true;
        } else if (static_cast<unsigned char>(c) <= 32) {
            if (open) {
                AddToken(tokens, current);
                current.clear();
                open = false;
            }
        } else {
            current += c;
            open = true;
        }
    }
    // Only an unclosed quote reaches here, since the final blank flushes anything else; the
    // unfinished token is still added.
    if (open) {
        AddToken(tokens, current);
    }
    return tokens;
}

std::string TagToken(std::string_view tag, std::size_t n) {
    const std::vector<std::string> tokens = TagTokens(tag);
    return n < tokens.size() ? tokens[n] : std::string();
}

std::string TagAttribute(std::string_view tag, std::string_view name) {
    // The key ends in "=", so `tit` does not match `title=...`; the first matching token wins, and
    // only its first "=" splits, so `name=a=b` gives `a=b`.
    const std::string key = UpperCase(TrimLow(name)) + "=";
    for (const std::string& token : TagTokens(tag)) {
        if (StartsWithNoCase(token, key)) {
            return token.substr(token.find('=') + 1);
        }
    }
    return {};
}

bool HasWord(std::string_view tag, std::string_view word) {
    const std::string upper = UpperCase(tag);
    // The leading blank keeps `name=intro` and `xintro` from matching; only a space counts before
    // the word, and only a space or ">" after it.
    std::string needle(1, ' ');
    needle += UpperCase(TrimLow(word));
    for (std::size_t at = upper.find(needle); at != std::string::npos;
         at = upper.find(needle, at + 1)) {
        const std::size_t after = at + needle.size();
        if (after < upper.size() && (upper[after] == ' ' || upper[after] == '>')) {
            return true;
        }
    }
    return false;
}

void ForEachTag(std::string_view text, const TagCallback& callback) {
    constexpr std::size_t kNone = std::string_view::npos;
    // At most one of tagEnd and commentEnd is pending, because each ">" sets one only while the
    // other is unset.
    std::size_t tagEnd = kNone;
    std::size_t commentEnd = kNone;
    for (std::size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (c == '>') {
            // A "-->" with no tag pending starts a comment; while it is pending, other ">" are
            // ignored, so `<!-- x > y -->` is reported as one piece.
            if (i >= 2 && text[i - 1] == '-' && text[i - 2] == '-' && tagEnd == kNone) {
                commentEnd = i;
            } else if (commentEnd == kNone) {
                // Each further ">" met before the "<" replaces the pending end, so the ">" nearest
                // the "<" closes the tag: `<a>>` gives `<a>`.
                tagEnd = i;
            }
        } else if (c == '<') {
            if (tagEnd != kNone) {
                const std::size_t end = tagEnd;
                tagEnd = commentEnd = kNone;
                callback(text.substr(i, end - i + 1), i);
            } else if (commentEnd != kNone && text.substr(i, 4) == "<!--") {
                const std::size_t end = commentEnd;
                tagEnd = commentEnd = kNone;
                callback(text.substr(i, end - i + 1), i);
            }
        }
    }
}

int RemoveElements(std::string_view name, std::string& text, bool whole) {
    std::string bare = UpperCase(TrimLow(name));
    // A leading "<" is dropped, so "<editing" and "editing" find the same tags.
    if (!bare.empty() && bare.front() == '<') {
        bare.erase(0, 1);
    }
    const std::string opening = "<" + bare;
    const std::string closing = "</" + bare;
    int removed = 0;
    std::size_t from = 0;
    while (true) {
        std::size_t openEnd = 0;
        const std::size_t open = FindElementTag(text, opening, from, openEnd);
        if (open == std::string::npos) {
            return removed;
        }
        std::size_t closeEnd = 0;
        // The first closing tag after the opening one ends the element; an opening tag without one
        // stops the whole removal.
        const std::size_t close = FindElementTag(text, closing, openEnd + 1, closeEnd);
        if (close == std::string::npos) {
            return removed;
        }
        if (whole) {
            text.erase(open, closeEnd + 1 - open);
            // The search restarts where the element began, because the erase moved the rest of the
            // text down to that point.
            from = open;
        } else {
            text.erase(openEnd + 1, close - openEnd - 1);
            // The search resumes after the kept opening tag; its closing tag now follows at once
            // and, starting "</", cannot match the opening name.
            from = openEnd + 1;
        }
        ++removed;
    }
}

void StripComments(std::string& text) {
    // Include directives are disguised so that the comment scan passes over them.
    for (std::size_t at = text.find("<!--#"); at != std::string::npos;
         at = text.find("<!--#", at + 1)) {
        // Byte 2 is the first "-", so "<!--#" reads "<!#-#" until the last loop restores it.
        text[at + 2] = '#';
    }
    // The search resumes at the same offset because the erase pulled the following text to it; an
    // unclosed comment is erased to the end.
    for (std::size_t at = text.find("<!--"); at != std::string::npos; at = text.find("<!--", at)) {
        const std::size_t end = text.find("-->", at + 4);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
    }
    for (std::size_t at = text.find("<!#-#"); at != std::string::npos;
         at = text.find("<!#-#", at + 1)) {
        text[at + 2] = '-';
    }
}

void StripTags(std::string& text) {
    // Include directives survive this step but are comment-shaped, so ForEachTag then reports them
    // and they are removed as tags.
    StripComments(text);
    // ForEachTag reports in descending position, so walking the pairs in reverse copies the text
    // between tags from the front.
    std::vector<std::pair<std::size_t, std::size_t>> tags;  // position, size; last first
    ForEachTag(text, [&tags](std::string_view tag, std::size_t position) {
        tags.emplace_back(position, tag.size());
    });
    std::string result;
    std::size_t done = 0;
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        result.append(text, done, it->first - done);
        done = it->first + it->second;
    }
    result.append(text, done);
    text = std::move(result);
}

}  // namespace kelwise
