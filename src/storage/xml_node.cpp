/*
 * Tree operations, change tracking and attachment access for TXMLNode, plus the in-memory byte
 * source that parsed documents point into. InsertChild creates each child through CreateChildNode,
 * which asks the root's CreateNode, and the parent owns it in children_. Edits walk up the Parent
 * chain: SetModified marks every ancestor, Changed calls OnChange from the node up to the root,
 * and BeginUpdate/EndUpdate counters on that chain silence Changed while any ancestor is updating.
 * Attachments are byte ranges of a shared ByteSource, copied out only by ReadAttachment.
 */
#include "storage/xml_node.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "base/text_util.h"
#include "storage/params.h"

namespace kelwise {

// ---------------------------------------------------------------------------------------------
// Sources

std::size_t MemorySource::ReadAt(std::int64_t position, char* buffer, std::size_t count) const {
    // Positions outside the bytes copy nothing; otherwise the copy is cut at the end, e.g. 10
    // bytes asked at position 1 of "abc" gives 2.
    if (position < 0 || position >= Size()) {
        return 0;
    }
    const auto start = static_cast<std::size_t>(position);
    const std::size_t n = std::min(count, bytes_.size() - start);
    std::memcpy(buffer, bytes_.data() + start, n);
    return n;
}

// ---------------------------------------------------------------------------------------------
// Tree

TXMLNode::~TXMLNode() {
    ReleaseAttachment();
}

std::unique_ptr<TXMLNode> TXMLNode::CreateNode(std::string_view name) {
    auto node = std::make_unique<TXMLNode>();
    node->Name.assign(name);
    return node;
}

std::unique_ptr<TXMLNode> TXMLNode::CreateChildNode(TXMLNode& /*node*/, std::string_view name) {
    // Walking up to the root lets one CreateNode override on the root decide the class of nodes at
    // every depth.
    TXMLNode* root = this;
    while (root->Parent != nullptr) {
        root = root->Parent;
    }
    return root->CreateNode(name);
}

void TXMLNode::Clear() {
    // Only a text or attachment present beforehand marks the node modified; the name is kept.
    const bool hadContent = !Text.empty() || Attachment != nullptr;
    Attributes.clear();
    children_.clear();
    Text.clear();
    ReleaseAttachment();
    if (hadContent) {
        SetModified();
    }
}

TXMLNode* TXMLNode::Child(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

TXMLNode* TXMLNode::AddChild(std::string_view name, std::string_view text) {
    return InsertChild(name, text, -1);
}

TXMLNode* TXMLNode::InsertChild(std::string_view name, std::string_view text, int index) {
    std::unique_ptr<TXMLNode> child = CreateChildNode(*this, name);
    if (!child) {
        return nullptr;
    }
    // The name is set again since a CreateNode override need not set it; Level and Parent join the
    // child to this tree before any notification.
    child->Level = Level + 1;
    child->Parent = this;
    child->Name.assign(name);
    child->Text.assign(text);
    TXMLNode* added = child.get();
    // Any negative index, including AddChild's -1, and any index past Count append.
    if (index < 0 || index > Count()) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
    // While updating, as during parsing, the child gets no id and no one is notified; otherwise a
    // NextUniqueId of 0 keeps ids off, and a positive one is handed out and advanced.
    if (!IsUpdating()) {
        if (NextUniqueId > 0) {
            added->UniqueId = NextUniqueId++;
        }
        Changed();
    }
    return added;
}

void TXMLNode::SetText(std::string_view text) {
    // Unchanged text does not mark the node modified.
    if (!children_.empty() || Text == text) {
        return;
    }
    Text.assign(text);
    ReleaseAttachment();
    SetModified();
}

TXMLNode* TXMLNode::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->Name == name) {
            return child.get();
        }
    }
    return nullptr;
}

TXMLNode* TXMLNode::EnsureChild(std::string_view name) {
    TXMLNode* child = FindChild(name);
    return child != nullptr ? child : AddChild(name);
}

std::string TXMLNode::ChildText(std::string_view name) const {
    const TXMLNode* child = FindChild(name);
    return child != nullptr ? child->Text : std::string();
}

void TXMLNode::SetChildText(std::string_view name, std::string_view text) {
    if (TXMLNode* child = EnsureChild(name)) {
        child->SetText(text);
    }
}

int TXMLNode::ChildInt(std::string_view name, int fallback) const {
    return ParseInt(ChildText(name)).value_or(fallback);
}

void TXMLNode::DeleteChild(TXMLNode* node) {
    for (int i = 0; i < Count(); ++i) {
        if (Child(i) == node) {
            DeleteChildAt(i);
            return;
        }
    }
}

void TXMLNode::DeleteChildAt(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    // Erasing destroys the child and its whole subtree.
    children_.erase(children_.begin() + index);
    Changed();
}

void TXMLNode::Exchange(int i, int j) {
    if (i < 0 || j < 0 || i >= Count() || j >= Count()) {
        return;
    }
    std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
    // Reordering marks the chain modified but calls no OnChange.
    SetModified();
}

void TXMLNode::Changed() {
    if (IsUpdating()) {
        return;
    }
    SetModified();
    // Handlers run from this node up to the root, each given this node, so a root handler hears
    // changes from any depth.
    for (TXMLNode* node = this; node != nullptr; node = node->Parent) {
        if (node->OnChange) {
            node->OnChange(*this);
        }
    }
}

void TXMLNode::SetModified() {
    for (TXMLNode* node = this; node != nullptr; node = node->Parent) {
        node->Modified = true;
    }
}

void TXMLNode::BeginUpdate() {
    // Every node up to the root is counted, so BeginUpdate and EndUpdate must be paired on the
    // same node; meanwhile IsUpdating holds for that chain and all descendants of this node.
    for (TXMLNode* node = this; node != nullptr; node = node->Parent) {
        ++node->UpdateCount;
    }
}

void TXMLNode::EndUpdate() {
    for (TXMLNode* node = this; node != nullptr; node = node->Parent) {
        --node->UpdateCount;
    }
}

bool TXMLNode::IsUpdating() const {
    for (const TXMLNode* node = this; node != nullptr; node = node->Parent) {
        if (node->UpdateCount > 0) {
            return true;
        }
    }
    return false;
}

std::string TXMLNode::Attribute(std::string_view name, std::string_view fallback) const {
    for (const auto& [key, value] : Attributes) {
        if (EqualsNoCase(key, name)) {
            return value;
        }
    }
    return std::string(fallback);
}

void TXMLNode::SetAttribute(std::string_view name, std::string_view value) {
    for (auto& [key, old] : Attributes) {
        if (EqualsNoCase(key, name)) {
            old.assign(value);
            SetModified();
            return;
        }
    }
    Attributes.emplace_back(std::string(name), std::string(value));
    SetModified();
}

// ---------------------------------------------------------------------------------------------
// Attachments

void TXMLNode::ReleaseAttachment() {
    Attachment.reset();
}

bool TXMLNode::HasAttachment() const {
    // A size of 0, including a type-only attachment still awaiting BINARY_SIZE, counts as no
    // attachment.
    return Attachment && Attachment->Kind != TXMLBinaryInfo::kNone && Attachment->Size > 0;
}

void TXMLNode::ClearAttachment() {
    ReleaseAttachment();
    SetModified();
}

std::string TXMLNode::AttachmentType() const {
    return Attachment ? Attachment->TypeText : std::string();
}

void TXMLNode::SetAttachmentRange(std::shared_ptr<ByteSource> stream, std::int64_t size,
                                  std::int64_t position) {
    Clear();
    Attachment = std::make_unique<TXMLBinaryInfo>();
    Attachment->Kind = TXMLBinaryInfo::kRange;
    Attachment->Stream = std::move(stream);
    Attachment->Size = size;
    Attachment->Position = position;
}

bool TXMLNode::ReadAttachment(std::string& bytes) {
    bytes.clear();
    if (!HasAttachment()) {
        return false;
    }
    TXMLBinaryInfo& info = *Attachment;
    bool ok = false;
    // The size is compared with the bytes left after Position rather than added to it; a short
    // read also fails.
    if (info.Kind == TXMLBinaryInfo::kRange && info.Stream && info.Position >= 0 &&
        info.Size <= info.Stream->Size() - info.Position) {
        bytes.resize(static_cast<std::size_t>(info.Size));
        ok = info.Stream->ReadAt(info.Position, bytes.data(), bytes.size()) == bytes.size();
    }
    if (!ok) {
        bytes.clear();
        // For a range this gives 22.
        info.ErrorCode = 20 + info.Kind;
    }
    return ok;
}

}  // namespace kelwise
