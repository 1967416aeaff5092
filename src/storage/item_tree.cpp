/*
 * Reads and writes a tree of items as nested binary records, each a short head followed by a
 * component image of properties. Loading runs from LoadFromStream or CreateFromStream into
 * LoadRecord and ReadRecord, which hands each property name to the virtual ReadProperty chain,
 * most derived class first. The "ItemCount0" property recurses through ReadItems into each child's
 * LoadRecord with the depth raised by one. Saving mirrors this: each subclass writes its
 * properties after its base's, and child records nest inside the parent's binary block. One
 * LoadContext is shared by every item of a load, and FixLinks rebuilds the parent and neighbour
 * pointers after each change to a child list.
 */
#include "storage/item_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <typeinfo>

#include "base/platform.h"
#include "base/text_util.h"
#include "storage/error_log.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

// Real trees are two or three levels deep; a bound keeps a hostile file from exhausting the
// stack through nested records.
constexpr int kMaxItemDepth = 100;

// Tags given to ErrorLog::LogError, one per kind of fault; SaveToFile also logs kCodeFile + 1 when
// a save went through without a backup.
constexpr int kCodeItems = 104;
constexpr int kCodeImage = 101;
constexpr int kCodeVars = 102;
constexpr int kCodeFileData = 103;
constexpr int kCodeClass = 100;
constexpr int kCodeFile = 100;

// Property names as they stand in saved files: a renamed one is stepped over by a tolerant load
// and makes a strict load report damage.
constexpr std::string_view kItemCountProperty = "ItemCount0";
constexpr std::string_view kDataProperty = "DataX";
constexpr std::string_view kFileDataProperty = "FileData";

// True when an item record starts at the reader's position: more than the magic remains and the
// magic is there.
bool RecordStarts(const ByteReader& in) {
    std::uint32_t magic = 0;
    // Remaining() > 4 requires at least one byte after the magic, so a stream holding only the
    // magic is not a record; peeking leaves the position where it was.
    return in.Remaining() > 4 && in.PeekU32(magic) && magic == kItemMagic;
}

// The class name of the record at the reader's position, without moving on.
bool PeekClassName(ByteReader in, std::string& className) {
    // The reader is taken by value, so reading the magic, length and name here leaves the caller's
    // position untouched for LoadRecord to read them again.
    std::uint32_t magic = 0;
    std::int32_t length = 0;
    std::string_view name;
    if (!RecordStarts(in) || !in.ReadU32(magic) || !in.ReadI32(length) || length < 0 ||
        !in.ReadBytes(static_cast<std::size_t>(length), name)) {
        return false;
    }
    className.assign(name);
    return true;
}

bool ReadLengthPrefixed(ByteReader& in, std::string& text) {
    // A negative length or one running past the data fails without touching `text`.
    std::int32_t length = 0;
    std::string_view bytes;
    if (!in.ReadI32(length) || length < 0 ||
        !in.ReadBytes(static_cast<std::size_t>(length), bytes)) {
        return false;
    }
    text.assign(bytes);
    return true;
}

void WriteLengthPrefixed(ByteWriter& out, std::string_view text) {
    // The size goes out as a signed 32-bit count, the form ReadLengthPrefixed expects.
    out.WriteI32(static_cast<std::int32_t>(text.size()));
    out.WriteBytes(text);
}

// `upperPattern` is already upper case. In pattern mode only the part before the first "*" counts:
// "AB*C" matches "ABZ", while "*X" matches only "*X" itself, since a star at position 0 is
// refused.
bool NameMatches(std::string_view varName, std::string_view upperPattern, NameMatch match) {
    if (EqualsNoCase(varName, upperPattern)) {
        return true;
    }
    if (match == NameMatch::kPattern) {
        const std::size_t star = upperPattern.find('*');
        return star != std::string_view::npos && star >= 1 &&
               StartsWithNoCase(varName, upperPattern.substr(0, star));
    }
    return false;
}

std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// Reals live as string variables, so GetReal("x") and SetReal("x", ...) both use "REAL#X".
std::string RealName(std::string_view name) {
    return "REAL#" + UpperCase(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TItem

TItem::~TItem() = default;

std::unique_ptr<TItem> TItem::CreateInstance() const {
    return std::make_unique<TItem>();
}

// Names are compared case-sensitively; null tells the loader the class is unknown, which ends the
// reading of that parent's children.
std::unique_ptr<TItem> TItem::CreateItemOfClass(std::string_view className) const {
    if (className == "TItem") {
        return std::make_unique<TItem>();
    }
    if (className == "TDataItem") {
        return std::make_unique<TDataItem>();
    }
    if (className == "TFileItem") {
        return std::make_unique<TFileItem>();
    }
    return nullptr;
}

void TItem::Clear() {
    items_.clear();
}

TItem* TItem::Item(int index) const {
    if (index < 0 || index >= ItemCount()) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)].get();
}

// A null item is ignored and returns null. Relinking only the direct children is enough, since the
// new child's own subtree already has its links.
TItem* TItem::AddItem(std::unique_ptr<TItem> item) {
    if (!item) {
        return nullptr;
    }
    items_.push_back(std::move(item));
    FixLinks(false);
    return items_.back().get();
}

void TItem::DeleteItem(int index) {
    if (index < 0 || index >= ItemCount()) {
        return;
    }
    // The erased child and its whole subtree are destroyed here; the neighbours are then relinked
    // around the gap.
    items_.erase(items_.begin() + index);
    FixLinks(false);
}

int TItem::IndexInParent() const {
    if (parent_ == nullptr) {
        return -1;
    }
    // Linear search over the parent's list, so it costs one pass per call.
    for (int i = 0; i < parent_->ItemCount(); ++i) {
        if (parent_->Item(i) == this) {
            return i;
        }
    }
    return -1;
}

void TItem::FixLinks(bool recursive) {
    // For children A, B, C: A gets prev null and next B, and C gets next null. With `recursive`
    // every level below is redone the same way.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TItem& child = *items_[i];
        child.parent_ = this;
        child.prev_ = i > 0 ? items_[i - 1].get() : nullptr;
        child.next_ = i + 1 < items_.size() ? items_[i + 1].get() : nullptr;
        if (recursive) {
            child.FixLinks(true);
        }
    }
}

// --- loading

LoadStatus TItem::LoadFromStream(std::string_view bytes, ErrorLog& log, Dialogs* dialogs,
                                 ItemReading reading) {
    // Clearing first means even a kNotAnItem result leaves the item empty.
    Clear();
    ByteReader in(bytes);
    if (!RecordStarts(in)) {
        FixLinks(false);
        return LoadStatus::kNotAnItem;
    }
    // The context names this item as the class source, so every child's class comes from this
    // item's CreateItemOfClass.
    LoadContext context{*this, log, dialogs};
    if (!LoadRecord(in, context, 0)) {
        log.LogError(kCodeImage, "TItem.LoadFromStream)");
        return LoadStatus::kDamaged;
    }
    // An unknown child class stopped part of the read even though what followed still loaded, so
    // the result counts as damaged.
    if (context.incomplete) {
        return LoadStatus::kDamaged;
    }
    // What the tree saves back to is what it holds: a file that differs from it had something
    // the load stepped over or could not place.
    if (reading == ItemReading::kStrict && (!VariableTypesKnown() || SaveToStream() != bytes)) {
        log.LogError(kCodeImage, "TItem.LoadFromStream) strict");
        return LoadStatus::kDamaged;
    }
    return LoadStatus::kLoaded;
}

bool TItem::VariableTypesKnown() const {
    // Only data items and their subclasses carry variables; the recursion over children gives true
    // for a tree with no data items.
    if (const auto* data = dynamic_cast<const TDataItem*>(this)) {
        for (const TVarData& var : data->Vars()) {
            // The known types run from kIntVar (1) to 5; 4 and 5 are the block types.
            if (var.VarType < TDataItem::kIntVar || var.VarType > 5) {
                return false;
            }
        }
    }
    return std::all_of(items_.begin(), items_.end(),
                       [](const auto& item) { return item->VariableTypesKnown(); });
}

bool TItem::LoadRecord(ByteReader& in, LoadContext& context, int depth) {
    // Links are fixed whether or not the read succeeds, so the children read before a fault still
    // have correct parent and neighbour pointers.
    Clear();
    const bool ok = ReadRecord(in, context, depth);
    FixLinks(false);
    return ok;
}

bool TItem::ReadRecord(ByteReader& in, LoadContext& context, int depth) {
    std::uint32_t magic = 0;
    std::string className;
    // The class names in the head and in the image only move the reader on; the caller already
    // chose this item's class.
    if (!in.ReadU32(magic) || magic != kItemMagic || !ReadLengthPrefixed(in, className)) {
        return false;
    }
    ImageReader image(in);
    std::string imageClass;
    if (!image.ReadSignature() || !image.ReadShortString(imageClass) ||
        !image.ReadShortString(Name)) {
        return false;
    }
    for (;;) {
        std::string property;
        if (!image.ReadShortString(property)) {
            return false;
        }
        if (property.empty()) {
            break;  // the 0 byte ending the property list
        }
        // ReadProperty is virtual, so a subclass sees each name first and passes names it does not
        // handle to its base.
        switch (ReadProperty(property, image, context, depth)) {
            case PropertyRead::kRead:
                break;
            case PropertyRead::kFailed:
                return false;
            case PropertyRead::kUnknown:
                // A property of another version of the class: step over its value.
                if (!image.SkipValue()) {
                    return false;
                }
                break;
        }
    }
    // The list of sub-components, always empty.
    return image.ReadListEnd();
}

TItem::PropertyRead TItem::ReadProperty(const std::string& name, ImageReader& in,
                                        LoadContext& context, int depth) {
    if (name == "Tag") {
        // A failed Tag read ends the load; a Tag of 0 is never written, so a stored 0 fails the
        // strict round trip.
        return in.ReadInteger(Tag) ? PropertyRead::kRead : PropertyRead::kFailed;
    }
    if (name == kItemCountProperty) {
        std::string_view data;
        bool complete = false;
        // `complete` is false when the block was cut off before its stated length.
        if (!in.ReadBinary(data, complete)) {
            context.log.LogError(kCodeItems, "readItemTree");
            return PropertyRead::kFailed;
        }
        // A cut-off block still gives the children it holds in full.
        if (!ReadItems(data, context, depth)) {
            return PropertyRead::kFailed;
        }
        // The fault is reported only after ReadItems, so the children read in full from a cut-off
        // block stay in the tree.
        if (!complete) {
            context.log.LogError(kCodeItems, "readItemTree");
            return PropertyRead::kFailed;
        }
        return PropertyRead::kRead;
    }
    return PropertyRead::kUnknown;
}

bool TItem::ReadItems(std::string_view data, LoadContext& context, int depth) {
    ByteReader in(data);
    std::int32_t count = 0;
    // Depth starts at 0 for the item the load began at; an item at depth 100 may exist but may not
    // have children.
    if (!in.ReadI32(count) || count < 0 || (count > 0 && depth >= kMaxItemDepth)) {
        context.log.LogError(kCodeItems, "readItemTree");
        return false;
    }
    // A second "ItemCount0" in one record replaces the children of the first.
    items_.clear();
    // The count is not trusted: every child must find its record in the data.
    for (std::int32_t i = 0; i < count; ++i) {
        std::string className;
        if (!PeekClassName(in, className)) {
            context.log.LogError(kCodeItems, "readItemTree");
            return false;
        }
        // The class comes from the item the load started at, not from this item.
        std::unique_ptr<TItem> child = context.classes.CreateItemOfClass(className);
        if (!child) {
            // The rest of this item's children cannot be read; its own variables still can.
            const std::string message = "Error creating class " + className;
            context.log.LogError(kCodeClass, message);
            if (context.dialogs != nullptr) {
                context.dialogs->ShowMessage(message);
            }
            context.incomplete = true;
            // Returning true lets the parent's record go on to its remaining properties, such as
            // "DataX", since the children block was already consumed by the image reader.
            return true;
        }
        items_.push_back(std::move(child));
        // The child stays in the list even when its record fails, keeping whatever it read.
        if (!items_.back()->LoadRecord(in, context, depth + 1)) {
            return false;
        }
    }
    return true;
}

// --- saving

void TItem::SaveToStream(std::string& out) const {
    ByteWriter bytes(out);
    // The head is written raw before the image, matching what ReadRecord reads; both writers
    // append to the same string.
    bytes.WriteU32(kItemMagic);
    WriteLengthPrefixed(bytes, ClassName());
    ImageWriter image(out);
    image.WriteSignature();
    image.WriteShortString(ClassName());
    image.WriteShortString(Name);
    WritePublishedProperties(image);
    WriteBinaryProperties(image);
    // The first list end closes the property list; the second writes the empty sub-component list
    // that ReadRecord expects.
    image.WriteListEnd();  // properties
    image.WriteListEnd();  // sub-components
}

std::string TItem::SaveToStream() const {
    std::string out;
    SaveToStream(out);
    return out;
}

void TItem::WritePublishedProperties(ImageWriter& out) const {
    if (Tag != 0) {
        out.WriteIntegerProperty("Tag", Tag);
    }
}

void TItem::WriteBinaryProperties(ImageWriter& out) const {
    // The returned placeholder is handed back to EndBinaryProperty once the block's bytes have
    // been written.
    const std::size_t placeholder = out.BeginBinaryProperty(kItemCountProperty);
    WriteItems(out.Bytes());
    out.EndBinaryProperty(placeholder);
}

void TItem::WriteItems(ByteWriter& out) const {
    out.WriteI32(static_cast<std::int32_t>(items_.size()));
    for (const auto& item : items_) {
        // Each child writes its whole record, its own children included, into the same buffer.
        item->SaveToStream(out.Buffer());
    }
}

// --- files

LoadStatus TItem::LoadFromFile(const std::filesystem::path& fileName, ErrorLog& log,
                               Dialogs* dialogs, ItemReading reading) {
    std::error_code error;
    // With the error_code overload a failing check returns false instead of throwing, so it also
    // reports kMissing.
    if (!std::filesystem::exists(fileName, error)) {
        return LoadStatus::kMissing;
    }
    std::string bytes;
    // An unreadable file empties the item and forgets the file name.
    if (!ReadWholeFile(fileName, bytes)) {
        log.LogError(kCodeFile, "TItem.LoadFromFile");
        Clear();
        fileName_.clear();
        return LoadStatus::kDamaged;
    }
    const LoadStatus status = LoadFromStream(bytes, log, dialogs, reading);
    // The name is kept whenever the bytes were read, whatever the status of the load.
    fileName_ = fileName;
    return status;
}

bool TItem::SaveToFile(const std::filesystem::path& fileName, ErrorLog& log, FileOps* ops) {
    std::filesystem::path backup = fileName;
    // "user.dat" gets the backup "user.dat.bak".
    backup += ".bak";
    const SaveOutcome outcome =
        SaveFileAtomically(fileName, SaveToStream(), {{}, backup, FileAccess::kPrivate}, ops);
    if (outcome == SaveOutcome::kFailed) {
        log.LogError(kCodeFile, "SaveToFile");
        return false;
    }
    // Saving without a backup still counts as success; it is only logged.
    if (outcome == SaveOutcome::kSavedWithoutBackup) {
        log.LogError(kCodeFile + 1, "SaveToFile");
    }
    fileName_ = fileName;
    return true;
}

bool TItem::AssignTo(TItem& target, ErrorLog& log) const {
    if (&target == this) {
        return true;
    }
    // Classes must match exactly: a TFileItem target does not accept a TDataItem source.
    if (typeid(target) != typeid(*this)) {
        log.LogError(0, "assignto");
        return false;
    }
    // The copy is a save followed by a tolerant load into the target, which keeps its own file
    // name; with no dialogs an unknown class goes only to the log.
    return target.LoadFromStream(SaveToStream(), log) == LoadStatus::kLoaded;
}

std::unique_ptr<TItem> TItem::CreateFromStream(std::string_view bytes, const TItem& classes,
                                               ErrorLog& log, Dialogs* dialogs) {
    std::string className;
    // The class name is peeked so that the item of that class can be created before the record is
    // read into it.
    if (!PeekClassName(ByteReader(bytes), className)) {
        return nullptr;
    }
    std::unique_ptr<TItem> item = classes.CreateItemOfClass(className);
    if (!item) {
        const std::string message = "Error creating class " + className;
        log.LogError(kCodeClass, message);
        if (dialogs != nullptr) {
            dialogs->ShowMessage(message);
        }
        return nullptr;
    }
    ByteReader in(bytes);
    LoadContext context{classes, log, dialogs};
    // On a fault the partly read item is still returned after logging, and the incomplete flag is
    // not looked at.
    if (!item->LoadRecord(in, context, 0)) {
        log.LogError(kCodeImage, "TItem.LoadFromStream)");
    }
    return item;
}

std::unique_ptr<TItem> TItem::CreateFromFile(const std::filesystem::path& fileName,
                                             const TItem& classes, ErrorLog& log,
                                             Dialogs* dialogs) {
    std::string bytes;
    std::error_code error;
    if (!std::filesystem::exists(fileName, error)) {
        return nullptr;
    }
    if (!ReadWholeFile(fileName, bytes)) {
        log.LogError(kCodeFile, "TItem.CreateFromFile");
        return nullptr;
    }
    std::unique_ptr<TItem> item = CreateFromStream(bytes, classes, log, dialogs);
    if (item) {
        // The file name is set only when an item came back.
        item->fileName_ = fileName;
    }
    return item;
}

// ---------------------------------------------------------------------------------------------
// TDataItem

std::unique_ptr<TItem> TDataItem::CreateInstance() const {
    return std::make_unique<TDataItem>();
}

void TDataItem::Clear() {
    TItem::Clear();
    vars_.clear();
}

// The name is upper-cased once; the first match in list order wins, and kAnyVar matches every
// type.
int TDataItem::FindVar(std::string_view name, int type, NameMatch match) const {
    const std::string pattern = UpperCase(name);
    for (std::size_t i = 0; i < vars_.size(); ++i) {
        const TVarData& var = vars_[i];
        if ((type == kAnyVar || var.VarType == type) && NameMatches(var.Name, pattern, match)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TDataItem::GetInt(std::string_view name, int fallback) const {
    // Getters use exact matching and need the type too, so a string variable "X" does not satisfy
    // GetInt("X").
    const int index = FindVar(name, kIntVar, NameMatch::kExact);
    return index < 0 ? fallback : vars_[static_cast<std::size_t>(index)].IntValue;
}

bool TDataItem::GetBool(std::string_view name, bool fallback) const {
    const int index = FindVar(name, kBoolVar, NameMatch::kExact);
    return index < 0 ? fallback : vars_[static_cast<std::size_t>(index)].IntValue != 0;
}

std::string TDataItem::GetString(std::string_view name, std::string_view fallback) const {
    const int index = FindVar(name, kStringVar, NameMatch::kExact);
    return index < 0 ? std::string(fallback) : vars_[static_cast<std::size_t>(index)].StrValue;
}

double TDataItem::GetReal(std::string_view name, double fallback) const {
    const int index = FindVar(RealName(name), kStringVar, NameMatch::kExact);
    if (index < 0) {
        return fallback;
    }
    // Files written under a decimal-comma locale hold "," before the fraction.
    std::string text(Trim(vars_[static_cast<std::size_t>(index)].StrValue));
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return fallback;
    }
    return value;
}

TVarData& TDataItem::VarForWrite(std::string_view name, int type) {
    // An existing variable keeps its stored name; a new one is appended with its name in upper
    // case. The returned reference holds only until vars_ next changes.
    const int index = FindVar(name, type, NameMatch::kExact);
    if (index >= 0) {
        return vars_[static_cast<std::size_t>(index)];
    }
    TVarData& var = vars_.emplace_back();
    var.Name = UpperCase(name);
    var.VarType = static_cast<std::uint8_t>(type);
    return var;
}

void TDataItem::SetInt(std::string_view name, int value) {
    VarForWrite(name, kIntVar).IntValue = value;
}

void TDataItem::SetBool(std::string_view name, bool value) {
    VarForWrite(name, kBoolVar).IntValue = value ? 1 : 0;
}

void TDataItem::SetString(std::string_view name, std::string_view value) {
    TVarData& var = VarForWrite(name, kStringVar);
    var.StrValue.assign(value);
    // Size must follow the string, since WriteVarData writes Size as the length that ReadVarData
    // then reads back.
    var.Size = static_cast<std::int32_t>(value.size());
}

void TDataItem::SetReal(std::string_view name, double value) {
    char buffer[64];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // double (0.1 gives "0.1"); 64 bytes hold any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    SetString(RealName(name),
              std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void TDataItem::DeleteVar(std::string_view name, int type, NameMatch match) {
    const std::string pattern = UpperCase(name);
    // With the default pattern matching, "S#*" removes every numbered string setting at once.
    std::erase_if(vars_, [&](const TVarData& var) {
        return (type == kAnyVar || var.VarType == type) && NameMatches(var.Name, pattern, match);
    });
}

int TDataItem::GetIntN(int n) const {
    // GetIntN(3) reads the integer "I#3".
    return GetInt(Numbered("I#", n), 0);
}
void TDataItem::SetIntN(int n, int value) {
    SetInt(Numbered("I#", n), value);
}
bool TDataItem::GetBoolN(int n) const {
    return GetBool(Numbered("B#", n), false);
}
void TDataItem::SetBoolN(int n, bool value) {
    SetBool(Numbered("B#", n), value);
}
std::string TDataItem::GetStrN(int n) const {
    return GetString(Numbered("S#", n), "");
}
void TDataItem::SetStrN(int n, std::string_view value) {
    SetString(Numbered("S#", n), value);
}

void TDataItem::WriteBinaryProperties(ImageWriter& out) const {
    TItem::WriteBinaryProperties(out);
    // "DataX" follows the children's block, keeping the order the reader sees.
    const std::size_t placeholder = out.BeginBinaryProperty(kDataProperty);
    WriteVarData(out.Bytes());
    out.EndBinaryProperty(placeholder);
}

void TDataItem::WriteVarData(ByteWriter& out) const {
    // Each variable is a 1-byte type, the 4-byte Size, the name with its length, then 4 bytes for
    // types 1 and 2, or the value bytes for types 3 to 5. The smallest variable, with an empty
    // name and no value, is 9 bytes.
    out.WriteI32(static_cast<std::int32_t>(vars_.size()));
    for (const TVarData& var : vars_) {
        out.WriteU8(var.VarType);
        out.WriteI32(var.Size);
        WriteLengthPrefixed(out, var.Name);
        switch (var.VarType) {
            case kIntVar:
            case kBoolVar:
                out.WriteI32(var.IntValue);
                break;
            case kStringVar:
                if (var.Size > 0) {
                    out.WriteBytes(var.StrValue);
                }
                break;
            case 4:
            case 5:
                if (var.Size > 0) {
                    // Block has no setter here; a Size that differs from Block's length would
                    // write a record that does not read back.
                    out.WriteBytes(var.Block);
                }
                break;
            default:
                break;
        }
    }
}

TItem::PropertyRead TDataItem::ReadProperty(const std::string& name, ImageReader& in,
                                            LoadContext& context, int depth) {
    if (name != kDataProperty) {
        // Names other than "DataX" go to the base, so "Tag" and "ItemCount0" are still read.
        return TItem::ReadProperty(name, in, context, depth);
    }
    std::string_view data;
    bool complete = false;
    // The variables of a cut-off block that are there in full are kept.
    if (!in.ReadBinary(data, complete) || !ReadVarData(data) || !complete) {
        context.log.LogError(kCodeVars, "TDataItem.ReadVarData");
        return PropertyRead::kFailed;
    }
    return PropertyRead::kRead;
}

bool TDataItem::ReadVarData(std::string_view data) {
    ByteReader in(data);
    std::int32_t count = 0;
    if (!in.ReadI32(count) || count < 0) {
        return false;
    }
    vars_.clear();
    // The count is not trusted: every variable must find its bytes in the data, and room is made
    // only for as many as the data can hold (each takes at least 9 bytes).
    vars_.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), in.Remaining() / 9));
    for (std::int32_t i = 0; i < count; ++i) {
        TVarData var;
        if (!in.ReadU8(var.VarType) || !in.ReadI32(var.Size) || !ReadLengthPrefixed(in, var.Name)) {
            return false;
        }
        std::string_view value;
        // A negative Size reads no bytes but is kept in the variable, so it is written back
        // unchanged.
        const std::size_t size = var.Size > 0 ? static_cast<std::size_t>(var.Size) : 0;
        switch (var.VarType) {
            case kIntVar:
            case kBoolVar:
                if (!in.ReadI32(var.IntValue)) {
                    return false;
                }
                break;
            case kStringVar:
                if (!in.ReadBytes(size, value)) {
                    return false;
                }
                var.StrValue.assign(value);
                break;
            case 4:
            case 5:
                if (!in.ReadBytes(size, value)) {
                    return false;
                }
                var.Block.assign(value);
                break;
            // A variable of unknown type has no value bytes; it is kept with its type, Size and
            // name.
            default:
                break;
        }
        // A variable is added only once fully read, so a fault part-way through drops just that
        // one.
        vars_.push_back(std::move(var));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TFileItem

std::unique_ptr<TItem> TFileItem::CreateInstance() const {
    return std::make_unique<TFileItem>();
}

void TFileItem::Clear() {
    TDataItem::Clear();
    Filename.clear();
    Content.clear();
}

void TFileItem::WritePublishedProperties(ImageWriter& out) const {
    TDataItem::WritePublishedProperties(out);
    // The name also goes into "FileData"; that property is read after the published one and sets
    // Filename again.
    if (!Filename.empty()) {
        out.WriteStringProperty("Filename", Filename);
    }
}

void TFileItem::WriteBinaryProperties(ImageWriter& out) const {
    TDataItem::WriteBinaryProperties(out);
    const std::size_t placeholder = out.BeginBinaryProperty(kFileDataProperty);
    WriteLengthPrefixed(out.Bytes(), Filename);
    WriteLengthPrefixed(out.Bytes(), Content);
    out.EndBinaryProperty(placeholder);
}

TItem::PropertyRead TFileItem::ReadProperty(const std::string& name, ImageReader& in,
                                            LoadContext& context, int depth) {
    if (name == "Filename") {
        // A failed read of the published Filename ends the load.
        return in.ReadString(Filename) ? PropertyRead::kRead : PropertyRead::kFailed;
    }
    if (name == kFileDataProperty) {
        std::string_view data;
        bool complete = false;
        // Name and content read from a cut-off block stay in the item even though the load is
        // reported as failed.
        if (!in.ReadBinary(data, complete) || !ReadFileData(data) || !complete) {
            context.log.LogError(kCodeFileData, "TFileItem.ReadFileData");
            return PropertyRead::kFailed;
        }
        return PropertyRead::kRead;
    }
    return TDataItem::ReadProperty(name, in, context, depth);
}

bool TFileItem::ReadFileData(std::string_view data) {
    ByteReader in(data);
    // If the content cannot be read, Filename has already been replaced.
    return ReadLengthPrefixed(in, Filename) && ReadLengthPrefixed(in, Content);
}

}  // namespace kelwise
