#pragma once
// Saving files so that a crash, a kill or a full disk never leaves a half-written file in place
// of a good one: the new content goes to a temporary file beside the target, is flushed to the
// disk, and is then renamed over the target in one step. The previous file can be kept as a
// backup, linked (or copied) aside before the rename.
//
// The file operations are behind an interface so that tests can fail them at any step.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelwise {

class FileOps {
  public:
    virtual ~FileOps() = default;
    // Creates `path`, which must not exist, writes all of `bytes` and flushes them to the disk.
    // On failure a partial file may be left behind.
    virtual bool WriteNew(const std::filesystem::path& path, std::string_view bytes) = 0;
    // Makes `to` (which must not exist) a second name of `from`, or a flushed copy of it where
    // the file system has no links.
    virtual bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Renames in one step, replacing an existing `to`.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file; a missing file counts as removed.
    virtual bool Remove(const std::filesystem::path& path) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    // Makes the names changed in `folder` durable.
    virtual void SyncFolder(const std::filesystem::path& folder) = 0;
};

// The real file system.
class PosixFileOps : public FileOps {
  public:
    bool WriteNew(const std::filesystem::path& path, std::string_view bytes) override;
    bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Remove(const std::filesystem::path& path) override;
    bool Exists(const std::filesystem::path& path) override;
    void SyncFolder(const std::filesystem::path& folder) override;
};

struct SaveOptions {
    // Where the new content is written first; empty: the target's name followed by ".new".
    std::filesystem::path temporary;
    // Where the previous file is kept; empty: no backup.
    std::filesystem::path backup;
};

enum class SaveOutcome {
    kSaved,
    // Saved, but the previous file could not be kept as the backup (an older backup stays).
    kSavedWithoutBackup,
    // Nothing changed: the target still holds its previous content.
    kFailed,
};

// Replaces `target` by `bytes` atomically. `ops` defaults to the real file system.
SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               const SaveOptions& options = {}, FileOps* ops = nullptr);

// Keeps a copy of `path` under `path` + `suffix` (with "-2", "-3" ... added when that name is
// taken; an existing file is never replaced). Returns the name used, or empty on failure.
std::filesystem::path KeepFileAside(const std::filesystem::path& path, std::string_view suffix,
                                    FileOps* ops = nullptr);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace kelwise
