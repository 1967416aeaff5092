/*
 * Tests for ExpandCopyPaste and ExpandCalc. They cover block kinds and naming, the size guard on
 * pastes that double, token passing, unclosed CALC tags, and answers that hold further CALC tags.
 */
#include "content/html_macros.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(ExpandCopyPaste, CopyStaysCutMovesPasteReceives) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"<COPY intro>Hello</COPY> - <PASTE intro>", "Hello - Hello"},
        {"<CUT intro>Hello</CUT> - <PASTE intro>", " - Hello"},
        {"<COPY_DEL intro>Hello</COPY> - <PASTE intro>", " - Hello"},
        {"<copy name=\"Intro\">Hi</Copy>|<PASTE name=intro>|<paste INTRO>", "Hi|Hi|Hi"},
        // Two blocks: each round takes the last one.
        {"<COPY a>1</COPY><CUT b>2</CUT><PASTE b><PASTE a>", "121"},
        // A paste that names no block stays as it is.
        {"<COPY a>1</COPY><PASTE z>", "1<PASTE z>"},
        // An opening tag without its closing tag is left alone.
        {"<COPY a>1 <PASTE a>", "<COPY a>1 <PASTE a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_TRUE(ExpandCopyPaste(text));
        EXPECT_EQ(text, c.result);
    }
}

TEST(ExpandCopyPaste, PastesThatMultiplyTheTextStop) {
    // Block k pastes block k+1 twice; blocks are taken from the end, so each round doubles.
    std::string text = "<PASTE b0>";
    // Block b0 pastes b1 twice, b1 pastes b2 twice, and so on. b40 also holds 1000 x's, and b41 is
    // never defined.
    for (int k = 40; k >= 0; --k) {
        const std::string next = std::to_string(k + 1);
        text.append("<CUT b").append(std::to_string(k)).append(">");
        text.append(k == 40 ? 1000 : 0, 'x');
        text.append("<PASTE b").append(next).append("><PASTE b").append(next).append("></CUT>");
    }
    EXPECT_FALSE(ExpandCopyPaste(text));
    // The text ends between a quarter of the limit and the limit: the guard refuses the paste that
    // would cross it and keeps the last text that fitted.
    EXPECT_LE(text.size(), kMaxMacroText);
    EXPECT_GT(text.size(), kMaxMacroText / 4);
}

TEST(ExpandCalc, ReplacesEveryTagByTheCallbacksAnswer) {
    std::vector<std::vector<std::string>> calls;
    std::string text =
        "(c) <CALC year>, v<calc version_number>!<CALC ListChords=maj7 x>"
        "<CALC\r\nAutoInc>";
    // Answers left empty for unknown tags remove the tag, which is why the third and fourth tags
    // vanish.
    EXPECT_TRUE(ExpandCalc(text, [&](const std::vector<std::string>& tokens, std::string& out) {
        calls.push_back(tokens);
        if (tokens.size() == 1 && tokens[0] == "year") {
            out = "2024";
        } else if (tokens.size() == 1 && tokens[0] == "version_number") {
            out = "0.1.0";
        }
    }));
    EXPECT_EQ(text, "(c) 2024, v0.1.0!");
    ASSERT_EQ(calls.size(), 4u);
    // Tokens keep their letter case and any "=" inside them.
    EXPECT_EQ(calls[2], (std::vector<std::string>{"ListChords=maj7", "x"}));
    EXPECT_EQ(calls[3], (std::vector<std::string>{"AutoInc"}));
}

TEST(ExpandCalc, TagWithoutEndStopsTheExpansion) {
    std::string text = "<CALC a> <CALC b";
    EXPECT_TRUE(ExpandCalc(
        text, [](const std::vector<std::string>&, std::string& out) { out = std::string("A"); }));
    // The first tag is still replaced; the unclosed tag and the rest stay.
    EXPECT_EQ(text, "A <CALC b");
}

TEST(ExpandCalc, AnswersHoldingCalcTagsStop) {
    std::string text = "<CALC loop>";
    int calls = 0;
    // Each answer doubles the number of tags, so either the size guard or the round limit ends the
    // expansion with false.
    EXPECT_FALSE(ExpandCalc(text, [&](const std::vector<std::string>&, std::string& out) {
        ++calls;
        out = "x<CALC loop><CALC loop>";
    }));
    EXPECT_LE(text.size(), kMaxMacroText);
    EXPECT_GT(calls, 0);
    // One level of nesting is still fine.
    text = "<CALC outer>";
    EXPECT_TRUE(ExpandCalc(text, [](const std::vector<std::string>& tokens, std::string& out) {
        out = tokens[0] == "outer" ? "[<CALC inner>]" : "in";
    }));
    EXPECT_EQ(text, "[in]");
}

}  // namespace
}  // namespace kelwise
