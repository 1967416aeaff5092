#pragma once
// File collections: named files carried inside the program (pictures, page sources, wood
// textures), each stored as a bzip2 stream. The program only reads them; the writer exists for
// the build-time packer and defines the same format.
//
// Collection blob: int32 entry count, then the entry records back to back. Entry record (also
// used alone for a page source): uint32 signature 0x00CA0C59, int32 reserved (0), uint32 flags,
// int32 unpacked size, int32 stored size, int32 name length, name bytes, int32 data length, data
// bytes. All integers little-endian.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/byte_stream.h"

namespace kelwise {

class TFileColl;

inline constexpr std::uint32_t fcCompressed = 0x100;
inline constexpr std::uint32_t fcScrambledName = 0x200;
inline constexpr std::uint32_t kFileContSignature = 0x00CA0C59;
// Scrambled names are stored with every byte XOR this value.
inline constexpr unsigned char kNameScramble = 0xA5;
// The block size of every stored stream ("BZh1").
inline constexpr int kCollectionBlockSize = 1;

// One entry of a collection, or a stand-alone entry (Owner null) such as a page source.
class TFileCont {
  public:
    const TFileColl* Owner = nullptr;
    std::uint32_t Flags = 0;
    std::int32_t UnpackedSize = 0;  // carried along; extraction does not rely on it
    std::int32_t StoredSize = 0;    // carried along; extraction does not rely on it
    std::string StoredName;         // scrambled when Flags has fcScrambledName
    std::string Data;               // a bzip2 stream when Flags has fcCompressed

    std::string GetName() const;
    // Stores the plain name, scrambled when the owner asks for it (MessName).
    void SetName(std::string_view name);

    // Appends the content to `target`. False for a damaged stream; `target` is then unchanged.
    bool ExtractTo(std::string& target) const;
    // The content; empty when it cannot be extracted.
    std::string ExtractText() const;
    // Writes the content to a disk file (created or replaced). False when extraction or writing
    // fails.
    bool ExtractToFile(const std::string& path) const;

    // Reads one entry record. False for a wrong signature or a record cut short; the entry is
    // then cleared.
    bool ReadFrom(ByteReader& in);
    // Appends the entry record, re-applying the name first so that it follows the owner's
    // MessName.
    void WriteTo(std::string& out);
    void Clear();

    // Authoring: makes this entry hold `content` under `name`, compressed with block size 100k,
    // with the flags and sizes the stored collections carry. False when compression fails.
    bool Pack(std::string_view name, std::string_view content);
};

class TFileColl {
  public:
    TFileColl() = default;
    virtual ~TFileColl() = default;
    TFileColl(const TFileColl&) = delete;
    TFileColl& operator=(const TFileColl&) = delete;

    bool MessName = false;

    int Count() const { return static_cast<int>(entries_.size()); }
    TFileCont* Items(int index);
    const TFileCont* Items(int index) const;
    std::string FileName(int index) const;
    // Position of the entry a requested name refers to, or -1. The request is reduced to its
    // file-name part (after the last "\" or ":"), upper-cased (ASCII) and trimmed of codes 0..32,
    // then compared with each entry's upper-cased name in stored order; when nothing matches and
    // the request holds "/", the part after its last "/" is tried the same way.
    int IndexOf(std::string_view fileName) const;

    // True with the content appended to `target`; false with `target` emptied when the name
    // matches no entry or the entry cannot be extracted.
    virtual bool GetFile(std::string_view fileName, std::string& target) const;
    std::string GetFileText(std::string_view fileName) const;
    // Writes the named file to `path`; false (and nothing written) when not found or failing.
    bool SaveFileAs(std::string_view fileName, const std::string& path) const;

    void Clear();
    // Replaces every entry from a collection blob. Any failure leaves the collection empty and
    // returns false.
    bool ReadBlob(std::string_view blob);
    bool ReadBlob(ByteReader& in);
    // Appends the collection blob. False when it cannot be built; the collection is kept.
    bool WriteBlob(std::string& out);
    // The host stores the blob property only for a collection that has entries.
    bool StoresFileBlob() const { return !entries_.empty(); }

    // Authoring: appends an entry owned by this collection.
    TFileCont& Add(std::unique_ptr<TFileCont> entry);

  private:
    std::vector<std::unique_ptr<TFileCont>> entries_;
};

}  // namespace kelwise
