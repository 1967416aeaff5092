/*
 * Holds named files as bzip2-compressed entry records and gathers them into collections that are
 * read from and written to a byte blob. Each entry's name is stored plain or XOR-scrambled,
 * following the owning collection's MessName, and every read and write goes through GetName and
 * SetName. ReadBlob replaces all entries, giving each its owner as it is read. Lookups reduce a
 * requested path to a file-name key, find the entry and decompress its data. WriteBlob re-applies
 * each name before writing it.
 */
#include "content/file_coll.h"

#include <fstream>
#include <limits>
#include <new>

#include "base/text_util.h"
#include "content/bzip2_stream.h"

namespace kelwise {

namespace {

bool ReadText(ByteReader& in, std::size_t count, std::string& out) {
    std::string_view bytes;
    if (!in.ReadBytes(count, bytes)) {
        return false;
    }
    out.assign(bytes);
    return true;
}

// XOR with one constant undoes itself, so this same function both scrambles and unscrambles a
// name.
std::string Scrambled(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kNameScramble);
    }
    return result;
}

// ASCII a-z upper-cased, codes 0..32 trimmed at both ends.
std::string LookupKey(std::string_view name) {
    // Bytes 0..32 count as blanks, and bytes above 127 are never trimmed.
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32) {
        name.remove_prefix(1);
    }
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) {
        name.remove_suffix(1);
    }
    return UpperCase(name);
}

}  // namespace

std::string TFileCont::GetName() const {
    return (Flags & fcScrambledName) ? Scrambled(StoredName) : StoredName;
}

void TFileCont::SetName(std::string_view name) {
    // An entry with no owner always stores its name plain and clears the scramble flag.
    if (Owner != nullptr && Owner->MessName) {
        Flags |= fcScrambledName;
        StoredName = Scrambled(name);
    } else {
        Flags &= ~fcScrambledName;
        StoredName = std::string(name);
    }
}

bool TFileCont::ExtractTo(std::string& target) const {
    if (Flags & fcCompressed) {
        // Bzip2Decompress leaves target unchanged on failure. Uncompressed data is appended as
        // stored.
        return Bzip2Decompress(Data, target);
    }
    target.append(Data);
    return true;
}

std::string TFileCont::ExtractText() const {
    std::string text;
    if (!ExtractTo(text)) {
        // A failed extraction gives the same empty result as empty content.
        return {};
    }
    return text;
}

bool TFileCont::ExtractToFile(const std::string& path) const {
    std::string content;
    if (!ExtractTo(content)) {
        return false;
    }
    // The file is opened only after extraction succeeds, so damaged data never truncates an
    // existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // The stream's failure state persists, so this one test also covers a failed open or write.
    return static_cast<bool>(file.flush());
}

bool TFileCont::ReadFrom(ByteReader& in) {
    std::uint32_t signature = 0;
    std::int32_t reserved = 0;
    std::int32_t nameLength = 0;
    std::int32_t dataLength = 0;
    // The reads short-circuit in record order. The reserved field is read and discarded. Negative
    // lengths are rejected before the cast to size_t, where they would become huge counts.
    const bool ok = in.ReadU32(signature) && signature == kFileContSignature &&
                    in.ReadI32(reserved) && in.ReadU32(Flags) && in.ReadI32(UnpackedSize) &&
                    in.ReadI32(StoredSize) && in.ReadI32(nameLength) && nameLength >= 0 &&
                    ReadText(in, static_cast<std::size_t>(nameLength), StoredName) &&
                    in.ReadI32(dataLength) && dataLength >= 0 &&
                    ReadText(in, static_cast<std::size_t>(dataLength), Data);
    if (!ok) {
        // The fields filled before the failure are wiped, but Owner is left as it was.
        Clear();
    }
    return ok;
}

void TFileCont::WriteTo(std::string& out) {
    // Re-encodes the name for the owner's current MessName. For example, a scrambled name in an
    // owner with MessName off is written plain, with its flag cleared.
    SetName(GetName());
    ByteWriter writer(out);
    writer.WriteU32(kFileContSignature);
    writer.WriteI32(0);
    writer.WriteU32(Flags);
    writer.WriteI32(UnpackedSize);
    // Both sizes are written as held, not recomputed from Data.
    writer.WriteI32(StoredSize);
    writer.WriteI32(static_cast<std::int32_t>(StoredName.size()));
    writer.WriteBytes(StoredName);
    writer.WriteI32(static_cast<std::int32_t>(Data.size()));
    writer.WriteBytes(Data);
}

void TFileCont::Clear() {
    Data.clear();
    StoredName.clear();
    Flags = 0;
    UnpackedSize = 0;
    StoredSize = 0;
}

bool TFileCont::Pack(std::string_view name, std::string_view content) {
    // Both lengths must fit the record's int32 fields.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    std::string stream;
    if (content.size() > kMax || !Bzip2Compress(content, kCollectionBlockSize, stream) ||
        stream.size() > kMax) {
        return false;
    }
    // Flags must be set before SetName, which may add fcScrambledName. Assigning Flags afterwards
    // would drop that bit.
    Flags = fcCompressed;
    SetName(name);
    Data = std::move(stream);
    UnpackedSize = static_cast<std::int32_t>(content.size());
    StoredSize = static_cast<std::int32_t>(Data.size());
    return true;
}

TFileCont* TFileColl::Items(int index) {
    // An out-of-range index, including -1 from IndexOf, gives null. The lookup methods rely on
    // this.
    return (index >= 0 && index < Count()) ? entries_[static_cast<std::size_t>(index)].get()
                                           : nullptr;
}

const TFileCont* TFileColl::Items(int index) const {
    return (index >= 0 && index < Count()) ? entries_[static_cast<std::size_t>(index)].get()
                                           : nullptr;
}

std::string TFileColl::FileName(int index) const {
    const TFileCont* entry = Items(index);
    return entry != nullptr ? entry->GetName() : std::string();
}

int TFileColl::IndexOf(std::string_view fileName) const {
    std::string request(fileName);
    while (true) {
        // For example, "C:\pics\chord.png" reduces to the key "CHORD.PNG".
        const std::size_t cut = request.find_last_of("\\:");
        const std::string key =
            LookupKey(cut == std::string::npos ? std::string_view(request)
                                               : std::string_view(request).substr(cut + 1));
        for (int i = 0; i < Count(); ++i) {
            // Entry names are upper-cased but not trimmed before comparison.
            if (UpperCase(entries_[static_cast<std::size_t>(i)]->GetName()) == key) {
                return i;
            }
        }
        const std::size_t slash = key.rfind('/');
        if (slash == std::string::npos) {
            return -1;
        }
        // For example, "img/a.png" with no whole-key match is retried as "A.PNG". That key holds
        // no "/", "\" or ":", so at most two passes run.
        request = key.substr(slash + 1);
    }
}

bool TFileColl::GetFile(std::string_view fileName, std::string& target) const {
    const TFileCont* entry = Items(IndexOf(fileName));
    if (entry == nullptr || !entry->ExtractTo(target)) {
        // On failure this also removes whatever target held before the call.
        target.clear();
        return false;
    }
    return true;
}

std::string TFileColl::GetFileText(std::string_view fileName) const {
    const TFileCont* entry = Items(IndexOf(fileName));
    return entry != nullptr ? entry->ExtractText() : std::string();
}

bool TFileColl::SaveFileAs(std::string_view fileName, const std::string& path) const {
    const TFileCont* entry = Items(IndexOf(fileName));
    return entry != nullptr && entry->ExtractToFile(path);
}

void TFileColl::Clear() {
    entries_.clear();
}

bool TFileColl::ReadBlob(std::string_view blob) {
    ByteReader in(blob);
    return ReadBlob(in);
}

bool TFileColl::ReadBlob(ByteReader& in) {
    // The old entries are gone even if reading fails. A negative count reads no entries and
    // returns true with an empty collection.
    Clear();
    std::int32_t count = 0;
    if (!in.ReadI32(count)) {
        return false;
    }
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            auto entry = std::make_unique<TFileCont>();
            // The owner is set before reading so that later SetName calls follow this collection's
            // MessName.
            entry->Owner = this;
            if (!entry->ReadFrom(in)) {
                Clear();
                return false;
            }
            entries_.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

bool TFileColl::WriteBlob(std::string& out) {
    const std::size_t keep = out.size();
    try {
        ByteWriter(out).WriteI32(static_cast<std::int32_t>(Count()));
        for (auto& entry : entries_) {
            entry->WriteTo(out);
        }
    } catch (const std::bad_alloc&) {
        // The output is rolled back to its earlier length, but names already re-applied by WriteTo
        // stay as they now are.
        out.resize(keep);
        return false;
    }
    return true;
}

TFileCont& TFileColl::Add(std::unique_ptr<TFileCont> entry) {
    entry->Owner = this;
    // GetName decodes using the entry's own flag, and SetName then re-encodes it for this
    // collection.
    entry->SetName(entry->GetName());
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

}  // namespace kelwise
