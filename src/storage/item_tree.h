#pragma once
// The item tree: all per-user state of the program lives in one tree of items saved as one file.
// An item owns an ordered list of child items; a data item also owns a list of named, typed
// variables; a file item also carries a file name and a block of bytes.
//
// File layout of an item record (all integers little-endian 32-bit):
//   the magic 0xBABA0210, the class-name length and characters, then the item's component image
//   (see component_image.h) holding the published properties (`Tag` when not 0, a file item's
//   `Filename` when not empty) and the binary properties "ItemCount0" (child count and one item
//   record per child), "DataX" (the variables) and "FileData" (name and content), in that order.
//
// Loading never trusts a count or a length read from the file. A fault ends the load: every item
// keeps what it read before the fault, and the fault is logged with its tag. A tolerant load
// steps over properties it does not know, as written by another version of a class; a strict
// load (the user's file) takes anything that does not account for every byte of the file as
// damage. Single-threaded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/byte_stream.h"
#include "storage/component_image.h"

namespace kelwise {

class Dialogs;
class ErrorLog;
class FileOps;
class TItem;

inline constexpr std::uint32_t kItemMagic = 0xBABA0210;

enum class LoadStatus {
    kLoaded,     // the whole record was read
    kMissing,    // there is no such file; the item is unchanged
    kNotAnItem,  // the bytes do not start with an item record; the item is empty
    kDamaged,    // the file could not be read, or a fault part-way; the item keeps what was read
};

enum class ItemReading {
    // Properties the class does not know are skipped.
    kTolerant,
    // Only a record that is exactly what the loaded tree saves back to is loaded: an unknown or
    // misplaced property, a count or a length that does not match the data, a variable of no
    // known type or bytes after the record make it damaged.
    kStrict,
};

// What one load shares between the items it creates.
struct LoadContext {
    // Chooses the class of every item created while loading (see CreateItemOfClass).
    const TItem& classes;
    ErrorLog& log;
    Dialogs* dialogs = nullptr;
    // Set when part of the file was left unread (an unknown class).
    bool incomplete = false;
};

class TItem {
  public:
    TItem() = default;
    virtual ~TItem();
    TItem(const TItem&) = delete;
    TItem& operator=(const TItem&) = delete;

    virtual std::string_view ClassName() const { return "TItem"; }
    virtual std::unique_ptr<TItem> CreateInstance() const;
    // A new item of a class the loader knows, or null. Every item loaded into a tree gets its
    // class from the item the load started at, so a subclass that adds item classes overrides
    // this and falls back to its base.
    virtual std::unique_ptr<TItem> CreateItemOfClass(std::string_view className) const;
    // Frees all children (and, in subclasses, variables and content).
    virtual void Clear();

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Null out of range.
    TItem* Item(int index) const;
    TItem* AddItem(std::unique_ptr<TItem> item);
    void DeleteItem(int index);
    // Position in the parent's list, -1 without a parent.
    int IndexInParent() const;
    // Sets parent and neighbours of every child, with `recursive` also further down.
    void FixLinks(bool recursive = false);
    TItem* ParentItem() const { return parent_; }
    TItem* Prev() const { return prev_; }
    TItem* Next() const { return next_; }

    // Published properties of the component image.
    std::string Name;  // empty in the program's own files
    std::int32_t Tag = 0;

    // The file last loaded or saved.
    const std::filesystem::path& FileName() const { return fileName_; }

    LoadStatus LoadFromStream(std::string_view bytes, ErrorLog& log, Dialogs* dialogs = nullptr,
                              ItemReading reading = ItemReading::kTolerant);
    void SaveToStream(std::string& out) const;
    std::string SaveToStream() const;
    // A missing file leaves the item unchanged. An unknown class name among the children shows
    // "Error creating class " and the name through `dialogs` when given.
    LoadStatus LoadFromFile(const std::filesystem::path& fileName, ErrorLog& log,
                            Dialogs* dialogs = nullptr,
                            ItemReading reading = ItemReading::kTolerant);
    // Saves atomically, keeping the previous file as fileName + ".bak". A failure leaves the
    // file untouched, is logged as "SaveToFile" and returns false.
    bool SaveToFile(const std::filesystem::path& fileName, ErrorLog& log, FileOps* ops = nullptr);
    // True when every data item of the tree holds only variables of the known types 1 to 5.
    bool VariableTypesKnown() const;
    // Copies this item into `target` when that is of exactly the same class.
    bool AssignTo(TItem& target, ErrorLog& log) const;

    // An item of the class named in the record at the start of `bytes`, loaded from it; null
    // when no record starts there or the class is unknown to `classes`.
    static std::unique_ptr<TItem> CreateFromStream(std::string_view bytes, const TItem& classes,
                                                   ErrorLog& log, Dialogs* dialogs = nullptr);
    static std::unique_ptr<TItem> CreateFromFile(const std::filesystem::path& fileName,
                                                 const TItem& classes, ErrorLog& log,
                                                 Dialogs* dialogs = nullptr);

  protected:
    enum class PropertyRead { kRead, kUnknown, kFailed };

    // The component image's properties, each class adding its own after its base's.
    virtual void WritePublishedProperties(ImageWriter& out) const;
    virtual void WriteBinaryProperties(ImageWriter& out) const;
    virtual PropertyRead ReadProperty(const std::string& name, ImageReader& in,
                                      LoadContext& context, int depth);

  private:
    // Reads one record into this item; false on a fault (logged).
    bool LoadRecord(ByteReader& in, LoadContext& context, int depth);
    bool ReadRecord(ByteReader& in, LoadContext& context, int depth);
    bool ReadItems(std::string_view data, LoadContext& context, int depth);
    void WriteItems(ByteWriter& out) const;

    std::vector<std::unique_ptr<TItem>> items_;
    TItem* parent_ = nullptr;
    TItem* prev_ = nullptr;
    TItem* next_ = nullptr;
    std::filesystem::path fileName_;
};

// One variable of a data item.
struct TVarData {
    std::string Name;  // upper case when set by the program
    std::uint8_t VarType = 0;
    std::int32_t IntValue = 0;  // types 1 and 2
    std::string StrValue;       // type 3
    std::string Block;          // types 4 and 5
    // Length of StrValue (type 3) or Block (types 4 and 5); as read for the other types.
    std::int32_t Size = 0;
};

// How FindVar and DeleteVar read a name: kPattern lets "NAME*" (a "*" at the second position or
// later) also match every name starting with the part before the "*".
enum class NameMatch { kExact, kPattern };

class TDataItem : public TItem {
  public:
    static constexpr int kIntVar = 1;
    static constexpr int kBoolVar = 2;
    static constexpr int kStringVar = 3;
    static constexpr int kAnyVar = 6;

    std::string_view ClassName() const override { return "TDataItem"; }
    std::unique_ptr<TItem> CreateInstance() const override;
    void Clear() override;

    const std::vector<TVarData>& Vars() const { return vars_; }
    // Index of the first variable of `type` (any type for kAnyVar) whose name matches, or -1.
    // Names are compared in upper case.
    int FindVar(std::string_view name, int type, NameMatch match = NameMatch::kPattern) const;

    // Getters and setters name one variable exactly: a "*" in a name composed from a record key
    // must never reach other records.
    int GetInt(std::string_view name, int fallback) const;
    bool GetBool(std::string_view name, bool fallback) const;
    std::string GetString(std::string_view name, std::string_view fallback = {}) const;
    // The string variable "REAL#" + name as a decimal number ("." or "," before the fraction).
    double GetReal(std::string_view name, double fallback) const;
    // Update the first variable of that name and type, or append one.
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetString(std::string_view name, std::string_view value);
    // Stores the shortest text that reads back as the same number.
    void SetReal(std::string_view name, double value);
    // Removes every matching variable.
    void DeleteVar(std::string_view name, int type = kAnyVar,
                   NameMatch match = NameMatch::kPattern);

    // Numbered settings: "I#" n (default 0), "B#" n (default false), "S#" n (default empty).
    int GetIntN(int n) const;
    void SetIntN(int n, int value);
    bool GetBoolN(int n) const;
    void SetBoolN(int n, bool value);
    std::string GetStrN(int n) const;
    void SetStrN(int n, std::string_view value);

  protected:
    void WriteBinaryProperties(ImageWriter& out) const override;
    PropertyRead ReadProperty(const std::string& name, ImageReader& in, LoadContext& context,
                              int depth) override;

  private:
    TVarData& VarForWrite(std::string_view name, int type);
    bool ReadVarData(std::string_view data);
    void WriteVarData(ByteWriter& out) const;

    std::vector<TVarData> vars_;
};

class TFileItem : public TDataItem {
  public:
    std::string_view ClassName() const override { return "TFileItem"; }
    std::unique_ptr<TItem> CreateInstance() const override;
    void Clear() override;

    std::string Filename;
    std::string Content;

  protected:
    void WritePublishedProperties(ImageWriter& out) const override;
    void WriteBinaryProperties(ImageWriter& out) const override;
    PropertyRead ReadProperty(const std::string& name, ImageReader& in, LoadContext& context,
                              int depth) override;

  private:
    bool ReadFileData(std::string_view data);
};

}  // namespace kelwise
