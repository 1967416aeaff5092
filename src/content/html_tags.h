#pragma once
// Reading tags out of hand-written HTML: the attribute reader shared by the page engine and the
// macros, a walk over every tag from the end of a text, and removal of elements, comments and
// tags. Letter case is ASCII only; positions are byte offsets counted from 0.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

// Trims characters with codes 0..32 at both ends.
std::string_view TrimLow(std::string_view text);

// The tokens of a tag such as `<PAGE title="Chord diagrams" caption=Diagrams>`: the tag name
// first, then one token per attribute with its quotes removed (`title=Chord diagrams`). The text
// must, after trimming, be longer than two characters, begin with "<" and end with ">";
// otherwise there are no tokens. title="a b", title = "a b" and title='a b' all read as
// `title=a b`.
std::vector<std::string> TagTokens(std::string_view tag);
// The n-th token (0 = the tag name); empty when there is none.
std::string TagToken(std::string_view tag, std::size_t n);
// The value of the first token that begins, ignoring case, with `name` followed by "=";
// empty when there is none.
std::string TagAttribute(std::string_view tag, std::string_view name);
// True when the upper-cased tag holds a blank, the upper-cased trimmed word and then a blank or
// ">": `<PASTE intro>` has the word intro.
bool HasWord(std::string_view tag, std::string_view word);

// Reports every tag and every comment of `text`, from the end towards the start, with its
// position. Because tags come from the end, the callback may change a copy of the text at the
// reported position without moving the tags still to come.
using TagCallback = std::function<void(std::string_view tag, std::size_t position)>;
void ForEachTag(std::string_view text, const TagCallback& callback);

// Removes every element named `name` (`<name ...>` ... `</name>`, any letter case): the whole
// element with `whole`, otherwise only what lies between its two tags. Returns how many.
int RemoveElements(std::string_view name, std::string& text, bool whole);
// Removes comments ("<!--" through "-->", or to the end of an unclosed one) but keeps include
// directives ("<!--#" ... "-->").
void StripComments(std::string& text);
// Removes comments, then every tag.
void StripTags(std::string& text);

}  // namespace kelwise
