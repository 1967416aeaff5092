#pragma once
// An item tree kept in one file with the care that a user's only copy of months of work needs.
//
// Saving replaces the file atomically, keeps the previous one as file + ".bak", and writes the
// SHA-256 of both beside them (file + ".sha256", see checksum_sidecar.h). A save that would
// write the bytes the file already holds writes nothing.
//
// Loading reads the file strictly (see ItemReading::kStrict) and checks it against its checksum.
// A file that is damaged, cannot be read, is no regular file or is missing while a backup is
// there gives way to the backup when that one loads in full. A file that did not load is never
// made the backup, so a good backup survives any number of saves after a damaged start; and a
// damaged file is kept aside as a copy (KeepDamagedAside) before anything replaces it.
//
// UI thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/checksum_sidecar.h"
#include "storage/item_tree.h"
#include "storage/safe_file.h"

namespace kelwise {

class ErrorLog;

// Where the loaded tree came from.
enum class LoadedFrom {
    kNothing,      // no file and no usable backup: a new, empty tree
    kFile,         // the file, in full
    kBackup,       // the backup, because the file was damaged, unreadable or missing
    kDamagedFile,  // what could be read of a damaged file, as no backup loaded either
};

// Why the file itself was not loaded as it is.
enum class FileProblem {
    kNone,
    kMissing,
    kNotRegular,  // a FIFO, a device, a folder ...
    kUnreadable,  // the system refused to read it (see `error`)
    kEmpty,
    kDamaged,   // not an item tree, or not one read in full
    kChecksum,  // its bytes are not those its checksum names
};

struct StoreLoad {
    LoadedFrom from = LoadedFrom::kNothing;
    FileProblem problem = FileProblem::kNone;
    int error = 0;  // the system's error number for kUnreadable
    // The backup's modification time (seconds since 1970) when it was used.
    std::int64_t backupSaved = 0;
    // A checksum vouched for the bytes loaded.
    bool checked = false;

    // The user should hear of it: something other than a first start or an intact file.
    bool Notable() const {
        return !(problem == FileProblem::kNone ||
                 (problem == FileProblem::kMissing && from == LoadedFrom::kNothing));
    }
};

struct StoreSave {
    // The file holds the tree's bytes now (also when they were there already).
    bool ok = false;
    // Nothing had to be written.
    bool unchanged = false;
    // On failure: the file that could not be written and the system's error number.
    std::filesystem::path failedFile;
    int error = 0;
    std::string Reason() const { return ErrorText(error); }
};

class ItemFileStore {
  public:
    // `files` defaults to the real disk.
    ItemFileStore(std::filesystem::path file, ErrorLog& log, FileOps* files = nullptr);

    // Loads `root` (which it clears first) as described above. Reads only; writes nothing.
    StoreLoad Load(TItem& root);
    // A damaged file that no save may replace before a copy of it is kept.
    bool NeedsKeepingAside() const { return keepAside_; }
    // Keeps that copy as file + `suffix` ("-2" ... added when taken). Returns its name, empty
    // when there was nothing to keep or the copy failed (then it is still needed).
    std::filesystem::path KeepDamagedAside(std::string_view suffix);
    // Writes the tree unless the file holds its bytes already. Refused while a damaged file
    // waits to be kept aside.
    StoreSave Save(const TItem& root);

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path Backup() const;
    std::filesystem::path Sidecar() const;

  private:
    struct Examined;

    Examined Examine(const std::filesystem::path& file, Links links) const;
    // The checksums that may be listed for an examined file without vouching for damage.
    std::vector<std::string> JudgedDigests(const Examined& file, const TItem& root) const;
    bool WriteSidecar(const std::vector<std::string>& fileDigests,
                      const std::vector<std::string>& backupDigests, int& error);

    std::filesystem::path file_;
    ErrorLog& log_;
    FileOps* files_;
    // What the checksum file should list for the file and the backup as they are on disk.
    std::vector<std::string> fileDigests_;
    std::vector<std::string> backupDigests_;
    // The file on disk loaded in full (or was written by this store): it may become the backup.
    bool fileGood_ = false;
    // What the file holds then, to tell a save that changes nothing without hashing.
    std::string fileBytes_;
    bool keepAside_ = false;
};

}  // namespace kelwise
