#pragma once
// Writing files so that a crash, a kill or a full disk never leaves a half-written file in place
// of a good one: the new content goes to a temporary file beside the target, under a name no
// other save uses, is flushed to the disk, and is then renamed over the target in one step. The
// previous file can be kept as a backup, linked aside before the rename. Every file the program
// writes goes this way: the user's data, the layout and log files, and every output.
//
// Reading is as careful: only regular files are read, so that a FIFO or a device in place of a
// file can never block the program, and files that must not be read through a symbolic link
// are opened without following one.
//
// The file operations of a whole-file save are behind an interface so that tests can fail them
// at any step.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

// Who may read a file the program creates: everyone the user's umask allows (outputs the user
// asked for), or the user alone (everything in the data folder).
enum class FileAccess { kShared, kPrivate };

class FileOps {
  public:
    virtual ~FileOps() = default;
    // Creates `path`, which must not exist, writes all of `bytes` and flushes them to the disk.
    // On failure a partial file may be left behind.
    virtual bool WriteNew(const std::filesystem::path& path, std::string_view bytes,
                          FileAccess access) = 0;
    // Makes `to` (which must not exist) a second name of `from`, or a flushed copy of it where
    // the file system has no links.
    virtual bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes `to` (which must not exist) a flushed private copy of the regular file `from`.
    virtual bool Copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Renames in one step, replacing an existing `to`.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file; a missing file counts as removed.
    virtual bool Remove(const std::filesystem::path& path) = 0;
    // True when something (of any kind, a dangling link too) has that name.
    virtual bool Exists(const std::filesystem::path& path) = 0;
    // True when `path` itself is a regular file (a symbolic link is not).
    virtual bool IsRegularFile(const std::filesystem::path& path) = 0;
    // Makes the names changed in `folder` durable.
    virtual void SyncFolder(const std::filesystem::path& folder) = 0;
};

// The real file system. A failed operation leaves its reason in errno.
class PosixFileOps : public FileOps {
  public:
    bool WriteNew(const std::filesystem::path& path, std::string_view bytes,
                  FileAccess access) override;
    bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Remove(const std::filesystem::path& path) override;
    bool Exists(const std::filesystem::path& path) override;
    bool IsRegularFile(const std::filesystem::path& path) override;
    void SyncFolder(const std::filesystem::path& folder) override;
};

struct SaveOptions {
    // Where the new content is written first; empty: a name of its own beside the target
    // (see TemporaryNameFor).
    std::filesystem::path temporary;
    // Where the previous file is kept; empty: no backup. Only a regular file is kept: a FIFO,
    // a device or a symbolic link in the target's place never becomes the backup.
    std::filesystem::path backup;
    FileAccess access = FileAccess::kShared;
};

enum class SaveOutcome {
    kSaved,
    // Saved, but the previous file could not be kept as the backup (an older backup stays).
    kSavedWithoutBackup,
    // Nothing changed: the target still holds its previous content.
    kFailed,
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::kFailed;
    // The system's error number of the step that failed, 0 when none failed or none was known.
    int error = 0;

    bool Saved() const { return outcome != SaveOutcome::kFailed; }
    // Why the save failed, in the system's words ("No space left on device").
    std::string Reason() const;
};

// Replaces `target` by `bytes` atomically. `ops` defaults to the real file system.
SaveResult SaveFile(const std::filesystem::path& target, std::string_view bytes,
                    const SaveOptions& options = {}, FileOps* ops = nullptr);
inline SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                      const SaveOptions& options = {}, FileOps* ops = nullptr) {
    return SaveFile(target, bytes, options, ops).outcome;
}

// A name beside `target` that no other save in this or another running process uses:
// `target` + ".new-" + the process id + "-" + a number counted up for each save.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target);
// Removes what saves that were killed left beside `target` in its folder: its temporary files
// (the names TemporaryNameFor gives, and the plain ".new" of earlier versions) and those of its
// backup. Only a program that knows no other saves into that folder runs may call it.
void RemoveLeftoverTemporaries(const std::filesystem::path& target);

// Keeps a private copy of `path` under `path` + `suffix` (with "-2", "-3" ... added when that
// name is taken; an existing file is never replaced). Returns the name used, or empty on failure.
std::filesystem::path KeepFileAside(const std::filesystem::path& path, std::string_view suffix,
                                    FileOps* ops = nullptr);

// Writes a file of any length in pieces, as SaveFile writes a whole one: into a temporary file
// beside the target, made the target by Commit only when all of it was written and flushed.
// Until then the target is untouched; a writer dropped without Commit, or whose Commit fails,
// removes its temporary file.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::filesystem::path target,
                              FileAccess access = FileAccess::kShared);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false (with the reason) when it cannot.
    bool Open();
    // Appends; false once anything failed.
    bool Write(std::string_view bytes);
    // Flushes, renames the temporary file over the target and makes that durable.
    bool Commit();
    // Gives up: the temporary file goes, the target stays as it was.
    void Abandon();

    int Error() const { return error_; }
    // Why the writing failed, in the system's words.
    std::string Reason() const;
    const std::filesystem::path& Target() const { return target_; }

  private:
    bool Fail();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileAccess access_;
    int fd_ = -1;
    int error_ = 0;
};

// The outcome of reading a whole file.
enum class ReadStatus {
    kRead,
    kMissing,
    // A FIFO, a device, a folder, or a symbolic link where links are not followed: not read.
    kNotRegular,
    kFailed,
};

enum class Links { kFollow, kDoNotFollow };

// Reads a whole regular file without ever blocking on what is not one.
ReadStatus ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                           Links links = Links::kFollow);
// Reads a whole regular file; false when it cannot be opened or read, or is no regular file.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// What is at `path` without following a link: nothing, a regular file, a link, or something else.
enum class FileKind { kNone, kRegular, kLink, kOther };
FileKind KindOfFile(const std::filesystem::path& path);

// The system's words for an error number.
std::string ErrorText(int error);

}  // namespace kelwise
