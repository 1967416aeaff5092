#include "widgets/legacy_html.h"

#include <gtest/gtest.h>

#include "base/html_text.h"

namespace kelwise {
namespace {

TEST(LegacyHtml, RewritesTagsAsBrowsersReadThem) {
    struct Case {
        const char* page;
        const char* html;
    };
    const Case cases[] = {
        // Bare hex colours get their "#", names become values Qt cannot misread.
        {"<td bgcolor=e0e0e0>x", "<td bgcolor=\"#e0e0e0\">x"},
        {"<font color=C00000 size=2>", "<font color=\"#c00000\" size=\"2\">"},
        {"<TR BGCOLOR=yellow>", "<TR BGCOLOR=\"#ffff00\">"},
        {"<body text=000080 link=red>", "<body text=\"#000080\" link=\"#ff0000\">"},
        {"<td bgcolor=\"\">", "<td>"},  // an empty colour is ignored
        // Unquoted, single-quoted and bare attributes are written quoted; unknown ones stay.
        {"<table  cellspacing=0 xbgcolor=f0f0f0 xwidth=100%>",
         "<table cellspacing=\"0\" xbgcolor=\"f0f0f0\" xwidth=\"100%\">"},
        {"<td nowrap align='center' title='a \"b\" <3>'>",
         "<td nowrap align=\"center\" title=\"a &quot;b&quot; &lt;3&gt;\">"},
        {"<p align = right>", "<p align=\"right\">"},
        {"<br/>", "<br>"},
        // A line break that ends a block makes no empty line in a browser.
        {"<td><b>Chords</b><br></td>", "<td><b>Chords</b></td>"},
        {"<td>a<br><br> </TD>", "<td>a<br> </TD>"},
        {"<p>a<br>b</p><p>c<br><img src=x></p>", "<p>a<br>b</p><p>c<br><img src=\"kwimg:0\"></p>"},
        {"<p a=1 A=2>", "<p a=\"1\">"},  // a repeated attribute is ignored
        // Text and end tags pass; a "<" that starts no tag is text.
        {"a < b &amp; c</P >", "a &lt; b &amp; c</P>"},
        {"x</ y>z", "xz"},
        {"<BOOKMARK:intro>", "<BOOKMARK:intro>"},
        // Comments, declarations and scripts are not shown; style sheets are kept.
        {"<!DOCTYPE html><!-- <b> -->a<!-->b<?x?>c", "abc"},
        {"<script>if (a<b) x();</script>d", "<script></script>d"},
        {"<style>p > b {color: red}</style>", "<style>p > b {color: red}</style>"},
        // A tag cut off by the end of the text is dropped, as a browser drops it.
        {"ok<font color=\"red", "ok"},
        {"ok<a href=", "ok"},
        {"ok</", "ok&lt;/"},
        // Attribute names Qt would misread are left out.
        {"<p \"x\" align=left>", "<p align=\"left\">"},
        {"<p\"x\">y", "y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormaliseLegacyHtml(c.page).html, c.html) << c.page;
    }
}

// Link targets and picture names come back exactly as a browser reads them from the page,
// however they were quoted.
TEST(LegacyHtml, KeepsLinkTargetsAndPictureNamesAsWritten) {
    struct Case {
        std::string page;
        std::string text;
    };
    const std::string tricky = "Name=7\"#9';Chord=x3 4;50%?a=b&c=d";
    const Case cases[] = {
        {"<img src=\"CHORD?Name=C;Chord=x32010;Finger=-32010;Root=0;\">",
         "CHORD?Name=C;Chord=x32010;Finger=-32010;Root=0;"},
        {"<img src=Object=Map;Skill=123;GIndex=3; border=0>", "Object=Map;Skill=123;GIndex=3;"},
        {"<img src=SKL:120.bmp transp border=0 align=bottom>", "SKL:120.bmp"},
        {"<img src='say \"hi\" #1 %41'>", "say \"hi\" #1 %41"},
        {"<img src=\"" + HtmlAttributeText(tricky) + "\">", tricky},
        {"<img src=\"&#67;&#x48;&lt;&unknown;&amp\">", "CH<&unknown;&amp"},
        {"<a href=ChordDrill@2Name=maj;Chord=022100;Finger=134211;Root=4;>", ""},
    };
    for (const Case& c : cases) {
        const NormalisedHtml page = NormaliseLegacyHtml(c.page);
        if (c.text.empty()) {
            ASSERT_EQ(page.links.size(), 1u) << c.page;
            EXPECT_EQ(page.links[0], "ChordDrill@2Name=maj;Chord=022100;Finger=134211;Root=4;");
            EXPECT_EQ(page.html, "<a href=\"kwlink:0\">");
            continue;
        }
        ASSERT_EQ(page.images.size(), 1u) << c.page;
        EXPECT_EQ(page.images[0].name, c.text) << c.page;
        EXPECT_EQ(page.html.find(c.text.substr(0, 4)), std::string::npos)
            << "the name reached Qt: " << page.html;
    }
}

TEST(LegacyHtml, PicturesAreCountedOncePerNameAndAlt) {
    const NormalisedHtml page = NormaliseLegacyHtml(
        "<img src=A alt=1><img src=A alt=1><img src=A alt=2><img src=B><td background=B>"
        "<img src=\"\">");
    const std::vector<PageImage> expected = {{"A", "1"}, {"A", "2"}, {"B", ""}};
    EXPECT_EQ(page.images, expected);
    EXPECT_EQ(page.html,
              "<img src=\"kwimg:0\" alt=\"1\"><img src=\"kwimg:0\" alt=\"1\">"
              "<img src=\"kwimg:1\" alt=\"2\"><img src=\"kwimg:2\"><td background=\"kwimg:2\">"
              "<img src=\"\">");
}

// The archive's big diagram writes a quote inside its alt text; the rest of the tag must not
// swallow the page.
TEST(LegacyHtml, SurvivesTheBigDiagramTag) {
    const std::string name = "BIGCHORD?Name=m7;Chord=x02010;";
    const NormalisedHtml page =
        NormaliseLegacyHtml("<img src=\"" + name + "\" border=0 Alt=\"IMG_SRC=" + name +
                            "  OnClick=\"IMG_SRC=" + name + "  \">after");
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].name, name);
    EXPECT_EQ(page.images[0].alt, "IMG_SRC=" + name + "  OnClick=");
    EXPECT_TRUE(page.html.ends_with(">after")) << page.html;
}

// Qt breaks lines before pictures even within <nobr>; pictures side by side there are shown as
// one.
TEST(LegacyHtml, PicturesSideBySideInNobrBecomeOne) {
    const NormalisedHtml page = NormaliseLegacyHtml(
        "<nobr><a href=\"MSG:20,0\"><img src=SKL:120.bmp transp border=0 align=bottom>"
        "<img src=\"CHORD?x\" alt=\"0\" border=0 align=top width=61 height=76></a>&nbsp;</nobr> "
        "<nobr><img src=A><b>x</b><img src=B><img src=C width=50%><img src=D align=middle></nobr>"
        "<img src=E><img src=F>");
    EXPECT_EQ(page.html,
              "<nobr><a href=\"kwlink:0\"><img src=\"kwgrp:0\"></a>&nbsp;</nobr> "
              "<nobr><img src=\"kwimg:2\"><b>x</b><img src=\"kwgrp:1\"></nobr>"
              "<img src=\"kwimg:6\"><img src=\"kwimg:7\">");
    ASSERT_EQ(page.images.size(), 8u);
    EXPECT_EQ(page.images[1], (PageImage{"CHORD?x", "0"}));
    const std::vector<std::vector<GroupPart>> groups = {
        {{0, 0, 0, PictureAlign::Bottom}, {1, 61, 76, PictureAlign::Top}},
        {{3, 0, 0, PictureAlign::Bottom},
         {4, 0, 0, PictureAlign::Bottom},
         {5, 0, 0, PictureAlign::Middle}}};
    EXPECT_EQ(page.groups, groups);
}

// Qt squeezes a table cell as if <nobr> were not there; a run that opens a cell becomes a block
// that does not wrap, any other stays as it is.
TEST(LegacyHtml, NobrOpeningATableCellKeepsTheCellWide) {
    struct Case {
        const char* page;
        const char* html;
    };
    const Case cases[] = {
        {"<td width=1%><font size=3><nobr>&nbsp;<a href=x>Finger training</a></nobr></font></td>",
         "<td width=\"1%\"><font size=\"3\"><div style=\"white-space:nowrap\">&nbsp;<a "
         "href=\"kwlink:0\">Finger training</a></div></font></td>"},
        {"<td> <b><nobr>a</nobr> b</b></td>",
         "<td> <b><div style=\"white-space:nowrap\">a</div> b</b></td>"},
        {"<td>text <nobr>a b</nobr></td>", "<td>text <nobr>a b</nobr></td>"},
        {"<td><img src=x><nobr>a</nobr>", "<td><img src=\"kwimg:0\"><nobr>a</nobr>"},
        {"<p><nobr>a</nobr></p>", "<p><nobr>a</nobr></p>"},
        {"<td><nobr><nobr>a</nobr></nobr>x</nobr>",
         "<td><div style=\"white-space:nowrap\"><nobr>a</nobr></div>x</nobr>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormaliseLegacyHtml(c.page).html, c.html) << c.page;
    }
}

TEST(LegacyHtml, FormButtonsBecomeLinkedButtonPictures) {
    const NormalisedHtml page = NormaliseLegacyHtml(
        "<input type=Button OnClick=MIDIDEVICE_0 Value=\"Synth\"> SELECTED"
        "<input type=button onclick=\"MIDIDEVICE_1\" value=\"Port &quot;A&quot; &lt;1&gt;\">"
        "<input type=Button OnClick=X Value=\"Synth\" disabled>"
        "<input type=submit><input type=text value=t>");
    EXPECT_EQ(page.controls, (std::vector<std::string>{"MIDIDEVICE_0", "MIDIDEVICE_1"}));
    const std::vector<PageButton> buttons = {
        {"Synth", true}, {"Port \"A\" <1>", true}, {"Synth", false}, {"Submit", true}};
    EXPECT_EQ(page.buttons, buttons);
    EXPECT_EQ(page.html,
              "<a href=\"kwctl:0\"><img src=\"kwbtn:0\" align=\"middle\"></a> SELECTED"
              "<a href=\"kwctl:1\"><img src=\"kwbtn:1\" align=\"middle\"></a>"
              "<img src=\"kwbtn:2\" align=\"middle\">"
              "<img src=\"kwbtn:3\" align=\"middle\">"
              "<input type=\"text\" value=\"t\">");
}

TEST(LegacyHtml, ReferencesParseOnlyTheirOwnKind) {
    EXPECT_EQ(ParseReference("kwimg:12", kImageRef), 12);
    EXPECT_EQ(ParseReference("KWIMG:0", kImageRef), 0);
    for (const char* ref : {"kwimg:", "kwimg:1x", "kwimg:-1", "kwlink:1", "kwimg:1234567890"}) {
        EXPECT_EQ(ParseReference(ref, kImageRef), -1) << ref;
    }
}

}  // namespace
}  // namespace kelwise
