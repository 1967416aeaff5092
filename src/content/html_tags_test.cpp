/*
 * Checks the tag reader with table-driven cases: tokens in every quoting style, attribute and word
 * lookup, the order and positions ForEachTag reports, element removal, and comment and tag
 * stripping. Each table loop uses SCOPED_TRACE so that a failure names the input it came from.
 */
#include "content/html_tags.h"

#include <gtest/gtest.h>

#include <utility>

namespace kelwise {
namespace {

using Tokens = std::vector<std::string>;

// Blanks around "=" and either quote style give the same token, a quote inside the other kind is
// kept, CR and LF separate tokens, and inputs not wrapped as `<...>` with more than two characters
// give none.
TEST(TagTokens, ReadsAttributesInEveryQuotingStyle) {
    struct Case {
        const char* tag;
        Tokens tokens;
    } cases[] = {
        {R"(<PAGE title="Chord diagrams" caption=Diagrams>)",
         {"PAGE", "title=Chord diagrams", "caption=Diagrams"}},
        {R"(<PAGE title = "a b">)", {"PAGE", "title=a b"}},
        {R"(<PAGE title='a b'>)", {"PAGE", "title=a b"}},
        {R"(<PAGE title= "a b">)", {"PAGE", "title=a b"}},
        {R"(<PAGE title ="a b">)", {"PAGE", "title=a b"}},
        {R"(<CALC year>)", {"CALC", "year"}},
        {R"(<CALC "two words" x>)", {"CALC", "two words", "x"}},
        {R"(<a title='say "hi"'>)", {"a", "title=say \"hi\""}},
        {"  <b>  ", {"b"}},
        {"<CALC\r\nyear\r\n>", {"CALC", "year"}},
        {R"(<PAGE title="">)", {"PAGE", "title="}},
        // An empty value leaves the name ending in "=", which takes the next token.
        {R"(<PAGE title="" caption=x>)", {"PAGE", "title=caption=x"}},
        {"<>", {}},
        {"x<b>", {}},
        {"<b", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(TagTokens(c.tag), c.tokens);
    }
}

// `Title=` comes before `title=2` and wins; the name is trimmed and matched in any case, a prefix
// such as `tit` matches nothing, and only the first "=" splits the value.
TEST(TagAttribute, FindsTheFirstTokenNamingTheAttribute) {
    const char* tag = R"(<PAGE Title="Moving shapes|The movable shape" caption="Shapes" title=2>)";
    EXPECT_EQ(TagAttribute(tag, "title"), "Moving shapes|The movable shape");
    EXPECT_EQ(TagAttribute(tag, " CAPTION "), "Shapes");
    EXPECT_EQ(TagAttribute(tag, "tit"), "");
    EXPECT_EQ(TagAttribute(tag, "name"), "");
    EXPECT_EQ(TagAttribute(R"(<PASTE name="a=b">)", "name"), "a=b");
    EXPECT_EQ(TagToken(tag, 0), "PAGE");
    EXPECT_EQ(TagToken(tag, 2), "caption=Shapes");
    EXPECT_EQ(TagToken(tag, 9), "");
}

// `introduction` runs on past the word, and `name=intro` has "=" before it rather than a blank.
TEST(HasWord, NeedsABlankBeforeAndABlankOrTheEndAfter) {
    EXPECT_TRUE(HasWord("<PASTE intro>", "INTRO"));
    EXPECT_TRUE(HasWord("<paste Intro x>", " intro "));
    EXPECT_FALSE(HasWord("<PASTE introduction>", "intro"));
    EXPECT_FALSE(HasWord("<PASTE name=intro>", "intro"));
}

// Copies each tag into a string, since the reported view points into the walked text.
std::vector<std::pair<std::string, std::size_t>> TagsOf(std::string_view text) {
    std::vector<std::pair<std::string, std::size_t>> tags;
    ForEachTag(text, [&](std::string_view tag, std::size_t position) {
        tags.emplace_back(std::string(tag), position);
    });
    return tags;
}

// Positions are byte offsets of the "<": in `x<a>y<b>`, `<b>` starts at 5 and is reported before
// `<a>` at 1. A ">" with no "<" before it reports nothing.
TEST(ForEachTag, ReportsTagsFromTheEnd) {
    using Tags = std::vector<std::pair<std::string, std::size_t>>;
    EXPECT_EQ(TagsOf("x<a>y<b>"), (Tags{{"<b>", 5}, {"<a>", 1}}));
    // A comment is one tag, whatever ">" it holds.
    EXPECT_EQ(TagsOf("a<!-- x > y -->b<i>"), (Tags{{"<i>", 16}, {"<!-- x > y -->", 1}}));
    // The leftmost ">" before the "<" closes the tag.
    EXPECT_EQ(TagsOf("<a>>"), (Tags{{"<a>", 0}}));
    EXPECT_EQ(TagsOf("no tags > here <"), Tags{});
    EXPECT_EQ(TagsOf(""), Tags{});
}

// The walk runs over `copy` while `text` is rewritten, so replacing each tag at its reported
// position leaves the walked text unchanged.
TEST(ForEachTag, CallbackMayEditTheTextAtThePositionItIsGiven) {
    std::string text = "<b>bold</b> and <i>x</i>";
    const std::string copy = text;
    ForEachTag(copy, [&](std::string_view tag, std::size_t position) {
        std::string bracketed(1, '[');
        bracketed.append(tag.substr(1, tag.size() - 2)).push_back(']');
        text.replace(position, tag.size(), bracketed);
    });
    EXPECT_EQ(text, "[b]bold[/b] and [i]x[/i]");
}

// Covers both modes, any letter case and a blank before ">" in a closing tag, a name given with
// its "<", a longer name that must not match, an element with no closing tag, and CR LF ending a
// name.
TEST(RemoveElements, RemovesWholeElementsOrOnlyTheirContent) {
    struct Case {
        const char* name;
        bool whole;
        const char* text;
        const char* result;
        int count;
    } cases[] = {
        {"editing", true, "A<editing>x</editing>B<EDITING y>z</Editing >C", "ABC", 2},
        {"editing", false, "A<editing>x</editing>B", "A<editing></editing>B", 1},
        {"<editing", true, "A<editing>x</editing>B", "AB", 1},
        {"editing", true, "A<editingx>x</editingx>B", "A<editingx>x</editingx>B", 0},
        {"editing", true, "A<editing>x no end", "A<editing>x no end", 0},
        {"haschord", true, "<haschord\r\n>x</haschord>!", "!", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(RemoveElements(c.name, text, c.whole), c.count);
        EXPECT_EQ(text, c.result);
    }
}

// The unclosed comment at the end is removed through the end of the text, while the include
// directive is kept whole.
TEST(StripComments, KeepsIncludeDirectives) {
    std::string text = "a<!-- note -->b<!--#include x-->c<!-- open";
    StripComments(text);
    EXPECT_EQ(text, "ab<!--#include x-->c");
}

// Comments go first, then each tag, leaving only the text between them.
TEST(StripTags, LeavesOnlyText) {
    std::string text = "<p>One <b>two</b><!-- three --></p>";
    StripTags(text);
    EXPECT_EQ(text, "One two");
}

}  // namespace
}  // namespace kelwise
