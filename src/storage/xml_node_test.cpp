/*
 * Unit tests of the XML node model: the writer's indentation, attribute quoting and entity
 * encoding; the reader's handling of attributes, skipped declarations, malformed and deeply nested
 * input, unique ids and attachments; and the tree's notification and factory rules. Each test
 * builds a TXMLNode tree in memory and checks the written text or the tree read back.
 */
#include "storage/xml_node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelwise {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::StartsWith;

// Indent 2 puts each node on its own line, two spaces per level; SaveToString uses indent 0, which
// adds neither spaces nor line feeds.
TEST(XmlWriter, IndentedAndPlainForms) {
    TXMLNode root("Root");
    TXMLNode* a = root.AddChild("A", "t");
    a->SetAttribute("x", "1");
    std::string indented;
    root.WriteToStream(indented, 2);
    EXPECT_EQ(indented, "<Root>\n  <A x=\"1\">t</A>\n</Root>\n");
    EXPECT_EQ(root.SaveToString(), "<Root><A x=\"1\">t</A></Root>");
}

TEST(XmlWriter, AttributeQuotesFollowTheValue) {
    TXMLNode node("n");
    node.SetAttribute("plain", "v");
    node.SetAttribute("double", "say \"hi\"");
    node.SetAttribute("both", "it's \"x\"");
    node.UniqueId = 4;
    // "both" holds both quote kinds and is left out, "double" switches to single quotes, and UNI
    // follows the attributes.
    EXPECT_EQ(node.SaveToString(), "<n plain=\"v\" double='say \"hi\"' UNI=\"4\"></n>");
}

TEST(XmlText, EntitiesRoundTripAndDecodeOnce) {
    TXMLNode node("t");
    node.Text = "a<b>&c";
    const std::string written = node.SaveToString();
    EXPECT_EQ(written, "<t>a&lt;b&gt;&amp;c</t>");
    TXMLNode back;
    back.LoadFromString(written);
    EXPECT_EQ(back.Text, "a<b>&c");

    // Writing encodes the ampersand, so the four characters read back unchanged.
    node.Text = "&lt;";  // four characters, not an entity to keep
    back.LoadFromString(node.SaveToString());
    EXPECT_EQ(back.Text, "&lt;");

    // Each entity is decoded once: "&amp;lt;" leaves "&lt;", and "&#65;" and "&nbsp;" stay as
    // written.
    back.LoadFromString("<t>&apos;&quot;&amp;lt;&#65;&nbsp;</t>");
    EXPECT_EQ(back.Text, "'\"&lt;&#65;&nbsp;");
}

TEST(XmlReader, ReadsAttributesChildrenAndSkipsDeclarations) {
    TXMLNode root;
    // Text before, between and after children is dropped, the processing instruction and comment
    // are skipped, and spaces around '=' are allowed.
    root.LoadFromString(
        "<Doc  a = 'one' b=\"two 'q'\">ignored<?pi?><!-- note -->\n"
        "<Item k=\"1\">first</Item>between<Item>second</Item></Doc>");
    EXPECT_EQ(root.LastXmlError(), "");
    EXPECT_EQ(root.Name, "Doc");
    EXPECT_EQ(root.Attribute("a"), "one");
    EXPECT_EQ(root.Attribute("B"), "two 'q'");
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Text, "");  // a node with children keeps no text
    EXPECT_EQ(root.Child(0)->Attribute("k"), "1");
    EXPECT_EQ(root.ChildText("Item"), "first");
    EXPECT_EQ(root.Child(1)->Text, "second");
    EXPECT_EQ(root.Child(1)->Level, 1);
    EXPECT_EQ(root.Child(1)->Parent, &root);
}

TEST(XmlReader, MalformedTextStopsWithAnErrorAndKeepsWhatWasRead) {
    struct Case {
        const char* text;
        const char* error;
        int children;
    };
    // Each case pairs the expected error prefix with the number of root children read before the
    // parse stopped; "<a/>" gives a node named "a/" whose end tag never appears.
    const Case cases[] = {
        {"no tag", "Missing <tag> start tag", 0},
        {"<a", "Missing > at end of tag", 0},
        {"<a>text", "Missing </tag> end tag", 0},
        {"<r><a>1</a><b>2", "Missing </tag> end tag", 2},
        {"<r><a>1</a><b", "Missing > at end of tag", 1},
        {"<a/>", "Missing </tag> end tag", 0},  // no empty-element tags: the name is "a/"
        {"<r><a/></r>", "Missing </tag> end tag", 1},
    };
    for (const Case& c : cases) {
        TXMLNode root;
        root.LoadFromString(c.text);
        EXPECT_THAT(root.LastXmlError(), StartsWith(c.error)) << c.text;
        EXPECT_THAT(root.LastXmlError(), HasSubstr(" - Position: ")) << c.text;
        EXPECT_EQ(root.Count(), c.children) << c.text;
    }
    TXMLNode root;
    // Children read before the error stay in the tree with their text.
    root.LoadFromString("<r><a>1</a><b>2");
    EXPECT_EQ(root.Child(0)->Text, "1");
    root.LoadFromString("<a/>");
    EXPECT_EQ(root.Name, "a/");
    // A successful load clears the previous error.
    root.LoadFromString("<r></r>");
    EXPECT_EQ(root.LastXmlError(), "");
}

TEST(XmlReader, DeepNestingEndsWithAnErrorInsteadOfExhaustingTheStack) {
    std::string text;
    // 100000 levels exceed kMaxDepth, so the parse stops with an error long before that depth.
    for (int i = 0; i < 100000; ++i) {
        text += "<a>";
    }
    TXMLNode root;
    root.LoadFromString(text);
    EXPECT_THAT(root.LastXmlError(), StartsWith("Too deeply nested"));
}

TEST(XmlReader, UniqueIdsRaiseTheParentsNextId) {
    TXMLNode root;
    // "x" is not a number and leaves the id at 0; the int maximum sets NextUniqueId to itself
    // instead of overflowing.
    root.LoadFromString("<r><a UNI=\"7\"></a><b UNI=\"x\"></b><c UNI=\"2147483647\"></c></r>");
    ASSERT_EQ(root.Count(), 3);
    EXPECT_EQ(root.Child(0)->UniqueId, 7);
    EXPECT_EQ(root.Child(1)->UniqueId, 0);
    EXPECT_EQ(root.NextUniqueId, 2147483647);

    TXMLNode other;
    other.NextUniqueId = 3;
    // UNI="7" raises NextUniqueId from 3 to 8.
    other.LoadFromString("<r><a UNI=\"7\"></a></r>");
    EXPECT_EQ(other.NextUniqueId, 8);
    // Children added later get the next id.
    TXMLNode* added = other.AddChild("n");
    EXPECT_EQ(added->UniqueId, 8);
    EXPECT_EQ(other.NextUniqueId, 9);
}

TEST(XmlReader, EmptyTextOnlyRemovesChildren) {
    TXMLNode root;
    root.LoadFromString("<r><a></a></r>");
    // Only the children go; the name read before stays.
    root.LoadFromString("");
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(root.Name, "r");
}

TEST(XmlAttachment, BytesFollowTheStartTagAndRoundTrip) {
    const std::string text =
        "<r><pic x=\"kept\" BINARY_TYPE=\"photo.jpg\" BINARY_SIZE=\"5\">a<>\0b</pic></r>"s;
    TXMLNode root;
    root.LoadFromString(text);
    ASSERT_EQ(root.LastXmlError(), "");
    TXMLNode* pic = root.Child(0);
    ASSERT_TRUE(pic->HasAttachment());
    EXPECT_EQ(pic->AttachmentType(), "jpg");
    std::string bytes;
    ASSERT_TRUE(pic->ReadAttachment(bytes));
    EXPECT_EQ(bytes, "a<>\0b"s);
    // Attributes are written before the attachment's and survive reading it back.
    const std::string written = root.SaveToString();
    EXPECT_EQ(written,
              "<r><pic x=\"kept\" BINARY_SIZE=\"5\" BINARY_TYPE=\"jpg\">a<>\0b</pic></r>"s);
    TXMLNode back;
    back.LoadFromString(written);
    EXPECT_EQ(back.SaveToString(), written);

    // Any tag but the end tag after the attachment is an error, reported without a position.
    root.LoadFromString("<r><pic BINARY_SIZE=\"2\">ab<x></x></pic></r>");
    EXPECT_EQ(root.LastXmlError(), "Binary data not followed by closing tag");

    // A size beyond the text ends the read; nothing is read past the end.
    root.LoadFromString("<r><pic BINARY_SIZE=\"99999999999\">ab</pic></r>");
    EXPECT_THAT(root.LastXmlError(), StartsWith("Missing </tag> end tag"));
}

TEST(XmlAttachment, UnreadableAttachmentIsLeftOutAndRecorded) {
    TXMLNode node("n");
    // Ten bytes from position 0 of a three-byte source cannot be read, so the node is written with
    // no attributes or content and ErrorCode is 20 + kRange.
    node.SetAttachmentRange(std::make_shared<MemorySource>("abc"), 10, 0);
    EXPECT_EQ(node.SaveToString(), "<n></n>");
    EXPECT_EQ(node.Attachment->ErrorCode, 22);
}

TEST(XmlTree, ChangesNotifyUpToTheRootUnlessUpdating) {
    TXMLNode root;
    TXMLNode* a = root.AddChild("a");
    std::vector<std::string> heard;
    root.OnChange = [&](TXMLNode& changed) { heard.push_back("root:" + changed.Name); };
    a->OnChange = [&](TXMLNode& changed) { heard.push_back("a:" + changed.Name); };
    // AddChild above already marked the root; resetting lets the check below see the new change.
    root.Modified = false;

    a->AddChild("b");
    // Adding under a notifies a first, then root, both naming a as the changed node.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:a", "root:a"}));
    EXPECT_TRUE(root.Modified);

    heard.clear();
    // Locking the root locks a too, since IsUpdating looks at ancestors.
    root.BeginUpdate();
    EXPECT_TRUE(a->IsUpdating());
    a->AddChild("c");
    a->DeleteChildAt(0);
    root.EndUpdate();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(a->IsUpdating());

    a->SetText("ignored, a has children");
    EXPECT_EQ(a->Text, "");
    root.SetChildText("z", "5");
    EXPECT_EQ(root.ChildInt("z", -1), 5);
    EXPECT_EQ(root.ChildInt("a", -1), -1);
    // z was appended after a, so the swap puts it first.
    root.Exchange(0, 1);
    EXPECT_EQ(root.Child(0)->Name, "z");
    root.DeleteChild(a);
    EXPECT_EQ(root.Count(), 1);
}

// A document whose root decides the class of every node read into it.
class TaggedNode : public TXMLNode {};
class TaggedRoot : public TXMLNode {
  public:
    // Only the root's factory is asked, so Special nodes at any depth become TaggedNode.
    std::unique_ptr<TXMLNode> CreateNode(std::string_view name) override {
        if (name == "Special") {
            return std::make_unique<TaggedNode>();
        }
        return TXMLNode::CreateNode(name);
    }
};

TEST(XmlTree, TheRootChoosesTheClassOfEveryNode) {
    TaggedRoot root;
    root.LoadFromString("<r><x><Special></Special></x><Special></Special></r>");
    ASSERT_EQ(root.Count(), 2);
    EXPECT_NE(dynamic_cast<TaggedNode*>(root.Child(0)->Child(0)), nullptr);
    EXPECT_NE(dynamic_cast<TaggedNode*>(root.Child(1)), nullptr);
    // x is not Special and stays a plain TXMLNode.
    EXPECT_EQ(dynamic_cast<TaggedNode*>(root.Child(0)), nullptr);
}

}  // namespace
}  // namespace kelwise
