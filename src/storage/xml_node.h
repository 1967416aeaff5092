#pragma once
// A small XML document model. A node is at once the list of its child nodes, with a name, a text,
// named attributes and an optional attachment of raw bytes; it notifies changes and can be locked
// against notification while it is being updated.
//
// The dialect is restricted: no self-closing tags, no character references, attribute values
// unescaped; a node's text is kept only when it has no children and no attachment. An
// attachment's bytes follow the start tag directly, announced by BINARY_SIZE and BINARY_TYPE.
// The class of every node created while parsing is chosen by the root's CreateNode.
//
// Attachments read from a document stay ranges of the text they were read from; the text is
// shared, so they stay readable for as long as any node refers to them, and a document written
// again carries them unchanged. Single-threaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelwise {

class XmlInput;
struct XmlReadState;

// Random-access bytes that attachments can point into.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::int64_t Size() const = 0;
    // Copies up to `count` bytes from `position`; returns how many were copied.
    virtual std::size_t ReadAt(std::int64_t position, char* buffer, std::size_t count) const = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::size_t ReadAt(std::int64_t position, char* buffer, std::size_t count) const override;

  private:
    std::string bytes_;
};

struct TXMLBinaryInfo {
    static constexpr std::uint8_t kNone = 0;
    static constexpr std::uint8_t kRange = 2;  // a byte range of `Stream`
    // Markers in `Position` while a document is read.
    static constexpr std::int64_t kPositionPending = -2;
    static constexpr std::int64_t kSizePending = -3;

    int ErrorCode = 0;  // 20 + Kind when copying the attachment failed
    std::uint8_t Kind = kNone;
    std::shared_ptr<ByteSource> Stream;
    std::int64_t Size = 0;
    std::int64_t Position = 0;
    std::string TypeText;  // a file extension without dots, such as "jpg"
};

class TXMLNode {
  public:
    TXMLNode() = default;
    explicit TXMLNode(std::string name) : Name(std::move(name)) {}
    virtual ~TXMLNode();
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;

    bool Modified = false;
    int Level = 0;
    TXMLNode* Parent = nullptr;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Name = "MyXML";
    std::string Text;
    // Called with the changed node, on the node itself and then on each ancestor.
    std::function<void(TXMLNode&)> OnChange;
    std::unique_ptr<TXMLBinaryInfo> Attachment;
    int UpdateCount = 0;
    int UniqueId = 0;      // written as UNI; 0 = none
    int NextUniqueId = 0;  // 0 = children get no unique ids

    // The factory for nodes created in this tree; only the root's is asked.
    virtual std::unique_ptr<TXMLNode> CreateNode(std::string_view name);
    virtual std::unique_ptr<TXMLNode> CreateChildNode(TXMLNode& node, std::string_view name);
    // Frees attributes and children, empties the text, removes the attachment.
    virtual void Clear();

    int Count() const { return static_cast<int>(children_.size()); }
    // Null out of range.
    TXMLNode* Child(int index) const;
    TXMLNode* AddChild(std::string_view name, std::string_view text = {});
    // Inserts at `index`, or appends when it is out of range.
    TXMLNode* InsertChild(std::string_view name, std::string_view text, int index);
    // For a node without children: stores a different text and drops the attachment.
    void SetText(std::string_view text);
    TXMLNode* FindChild(std::string_view name) const;
    TXMLNode* EnsureChild(std::string_view name);
    std::string ChildText(std::string_view name) const;
    void SetChildText(std::string_view name, std::string_view text);
    int ChildInt(std::string_view name, int fallback) const;
    void DeleteChild(TXMLNode* node);
    void DeleteChildAt(int index);
    void Exchange(int i, int j);

    // Unless updating: marks the node modified and notifies it and its ancestors.
    void Changed();
    void SetModified();
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;

    // The first attribute of that name (letter case ignored), or the fallback.
    std::string Attribute(std::string_view name, std::string_view fallback = {}) const;
    void SetAttribute(std::string_view name, std::string_view value);

    bool HasAttachment() const;
    void ClearAttachment();
    std::string AttachmentType() const;
    // Clears the node, then attaches `size` bytes of `stream` from `position`.
    void SetAttachmentRange(std::shared_ptr<ByteSource> stream, std::int64_t size,
                            std::int64_t position);
    // The attachment's bytes; false (and ErrorCode set) when they cannot be read.
    bool ReadAttachment(std::string& bytes);

    // The document without indentation.
    std::string SaveToString();
    // An empty text only removes the children; otherwise the text is parsed into the node.
    void LoadFromString(std::string_view text);
    void LoadFromStream(std::shared_ptr<ByteSource> source);
    // Appends the node as XML; `indent` spaces per level and a line feed after each line when
    // `indent` > 0.
    void WriteToStream(std::string& out, int indent);
    // The first error of the last parse started at this node; empty when it succeeded.
    const std::string& LastXmlError() const { return lastXmlError_; }

  protected:
    // Reads this node from `in`: its start tag (given, or read first), then children or text up
    // to its end tag.
    void ReadFromStream(XmlInput& in, const std::string* startTag, XmlReadState& state);

  private:
    void ReleaseAttachment();
    void ParseStartTag(const std::string& tag, XmlInput& in);
    void ApplyAttribute(const std::string& key, const std::string& value, XmlInput& in);

    std::vector<std::unique_ptr<TXMLNode>> children_;
    std::string lastXmlError_;
};

// "&", "<" and ">" as entities.
std::string EncodeXmlText(std::string_view text);
// The five predefined entities, each decoded once; nothing else.
std::string DecodeXmlText(std::string_view text);

}  // namespace kelwise
