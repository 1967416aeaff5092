/*
 * Implements atomic whole-file saves, piecewise atomic writes and non-blocking reads of regular
 * files over POSIX calls. SaveFile sends every step through a FileOps, the shared PosixFileOps
 * unless a caller passes one. It writes the bytes under a fresh temporary name. When the target is
 * a regular file, it links or copies that file to a pending name and renames that over the backup.
 * It then renames the temporary over the target and syncs the folder. AtomicFileWriter follows the
 * same temporary-then-rename path with its own descriptor and needs Open before Write and Commit.
 * ReadRegularFile opens without blocking and reads only what fstat reports as a regular file.
 */
#include "storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace kelwise {

namespace {

using std::filesystem::path;

PosixFileOps& RealFiles() {
    // Stateless: shared by every caller that does not bring its own.
    static PosixFileOps files;
    return files;
}

// Appends to the last name itself, not as a new path element: "a.dat" with ".bak" gives
// "a.dat.bak".
path WithSuffix(const path& base, std::string_view suffix) {
    path result = base;
    result += std::string(suffix);
    return result;
}

// kPrivate gives 0600; kShared gives 0666, which open() narrows by the process umask (under 022
// that is 0644).
mode_t ModeOf(FileAccess access) {
    return access == FileAccess::kPrivate ? 0600 : 0666;
}

// Loops because write() may store fewer bytes than asked: after 3 of 10 bytes, those 3 are dropped
// and the other 7 retried. EINTR retries; any other error stops with errno left set.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Closes `fd`, keeping the first error's number in errno.
bool CloseKeepingError(int fd, bool ok) {
    // errno is saved before close(), which may overwrite it, and restored only when the earlier
    // step had already failed; when only close fails, close's own errno stays. True only if both
    // succeeded.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok) {
        errno = error;
    }
    return ok && closed;
}

// A failed step that set no errno still yields a nonzero error (EIO here), so a recorded failure
// is never 0.
int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

// A temporary name beside `target` that nothing has yet.
path FreeTemporaryName(FileOps& files, const path& target) {
    // Up to 100 names are tried, each with the next counter value; Exists uses lstat, so even a
    // dangling link makes a name taken. The last name is returned without a check, and the
    // exclusive create in WriteNew then fails on a taken name.
    constexpr int kAttempts = 100;
    path candidate = TemporaryNameFor(target);
    for (int i = 1; i < kAttempts && files.Exists(candidate); ++i) {
        candidate = TemporaryNameFor(target);
    }
    return candidate;
}

// True for "<name>.new" and "<name>.new-<digits>-<digits>".
bool IsTemporaryOf(std::string_view file, std::string_view name) {
    // With name "a.dat": "a.dat.new-12-3" leaves "-12-3", whose all-digit parts "12" and "3" give
    // numbers == 2. "a.dat.new-1" has one part, "a.dat.new-x-1" a non-digit part, and
    // "a.dat.newer" no dash after the prefix; all are false.
    const std::string prefix = std::string(name) + ".new";
    if (file.substr(0, prefix.size()) != prefix) {
        return false;
    }
    std::string_view rest = file.substr(prefix.size());
    if (rest.empty()) {
        return true;
    }
    if (rest[0] != '-') {
        return false;
    }
    rest.remove_prefix(1);
    int numbers = 0;
    while (!rest.empty()) {
        const std::size_t dash = rest.find('-');
        const std::string_view part = rest.substr(0, dash);
        // An empty part rejects a doubled dash, as in "12--3".
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        ++numbers;
        rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
    }
    return numbers == 2;
}

}  // namespace

// --- the real file system

bool PosixFileOps::WriteNew(const path& file, std::string_view bytes, FileAccess access) {
    // O_EXCL fails if anything, even a dangling link, already has the name, and O_NOFOLLOW keeps
    // the open off links. fsync runs before close, so the bytes are on disk before a later rename
    // makes them the target.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, ModeOf(access));
    if (fd < 0) {
        return false;
    }
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    return CloseKeepingError(fd, ok);
}

bool PosixFileOps::LinkOrCopy(const path& from, const path& to) {
    // A hard link copies nothing and keeps the target's bytes under a second name. EEXIST (name
    // taken) and ENOENT (source gone) are final; any other failure falls back to a private copy.
    if (::link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) {
        return false;
    }
    return Copy(from, to);
}

bool PosixFileOps::Copy(const path& from, const path& to) {
    std::string bytes;
    // Links are followed here, so a link's destination is copied as a regular file; anything that
    // is not a regular file fails. The copy is created 0600 and never over an existing name.
    if (ReadRegularFile(from, bytes) != ReadStatus::kRead) {
        return false;
    }
    return WriteNew(to, bytes, FileAccess::kPrivate);
}

bool PosixFileOps::Rename(const path& from, const path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileOps::Remove(const path& file) {
    // A missing file counts as removed, so cleanup of a name never created reports success.
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

bool PosixFileOps::Exists(const path& file) {
    // lstat does not follow links, so a dangling link still counts as existing.
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

bool PosixFileOps::IsRegularFile(const path& file) {
    return KindOfFile(file) == FileKind::kRegular;
}

void PosixFileOps::SyncFolder(const path& folder) {
    // An empty folder, as for a bare file name, means the current directory. Errors are not
    // reported; the name change it makes durable has already taken place.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// --- whole-file saves

std::string SaveResult::Reason() const {
    return ErrorText(error);
}

path TemporaryNameFor(const path& target) {
    // The atomic counter gives concurrent calls in one process distinct numbers, and the pid
    // separates processes. For "x.dat" in process 412, the first two calls give "x.dat.new-412-1"
    // and "x.dat.new-412-2".
    static std::atomic<unsigned> counter{0};
    return WithSuffix(target, ".new-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(counter.fetch_add(1) + 1));
}

SaveResult SaveFile(const path& target, std::string_view bytes, const SaveOptions& options,
                    FileOps* ops) {
    FileOps& files = ops != nullptr ? *ops : RealFiles();
    SaveResult result;
    // Cleared so that ErrnoOr can spot a step that failed without setting errno and report EIO
    // instead.
    errno = 0;
    path temporary = options.temporary;
    // A caller-chosen name is removed first because WriteNew refuses an existing name. If that
    // removal fails, the save ends with the default kFailed before anything is written.
    if (temporary.empty()) {
        temporary = FreeTemporaryName(files, target);
    } else if (!files.Remove(temporary)) {
        // A leftover of an interrupted save is of no use: the target was never touched by it.
        result.error = ErrnoOr(EIO);
        return result;
    }
    // On a failed write the partial temporary is removed and the outcome stays kFailed; the target
    // was never touched.
    if (!files.WriteNew(temporary, bytes, options.access)) {
        result.error = ErrnoOr(EIO);
        files.Remove(temporary);
        return result;
    }

    // The new content is now complete on disk, so a failure in the backup step only lowers the
    // outcome to kSavedWithoutBackup.
    result.outcome = SaveOutcome::kSaved;
    // IsRegularFile does not follow links, so a FIFO, a folder or a symbolic link at the target is
    // skipped and the older backup stays.
    if (!options.backup.empty() && files.IsRegularFile(target)) {
        // The backup is replaced in one step too, so that a kill here leaves the old backup.
        const path pending = FreeTemporaryName(files, options.backup);
        // Rename is not tried when the link or copy fails; either failure leaves the old backup as
        // it was.
        if (!files.LinkOrCopy(target, pending) || !files.Rename(pending, options.backup)) {
            result.outcome = SaveOutcome::kSavedWithoutBackup;
        }
        // Renaming a name onto another name of the same file (a backup already linked to the
        // target by an interrupted save) succeeds without removing the old name.
        files.Remove(pending);
    }

    // Cleared again so a stale errno from the backup step is not reported as the rename's reason.
    errno = 0;
    // rename replaces the target in one step, so readers see the old file or the whole new one. On
    // failure the temporary is removed and the target keeps its old content.
    if (!files.Rename(temporary, target)) {
        result.outcome = SaveOutcome::kFailed;
        result.error = ErrnoOr(EIO);
        files.Remove(temporary);
        return result;
    }
    // Makes the rename durable; for a bare target name the parent path is empty, and SyncFolder
    // then uses ".".
    files.SyncFolder(target.parent_path());
    return result;
}

// Matches "<name>.new..." and "<name>.bak.new..." through IsTemporaryOf. For "KEL_User.dat" it
// removes "KEL_User.dat.new-12-3" and "KEL_User.dat.bak.new-4-1" but keeps "KEL_User.dat.newer". A
// folder that cannot be listed is skipped, and removals always use the real file system.
void RemoveLeftoverTemporaries(const path& target) {
    const std::string name = target.filename().string();
    const std::string backup = name + ".bak";
    std::error_code error;
    std::filesystem::directory_iterator entries(
        target.parent_path().empty() ? path(".") : target.parent_path(), error);
    if (error) {
        return;
    }
    for (const auto& entry : entries) {
        const std::string file = entry.path().filename().string();
        if (IsTemporaryOf(file, name) || IsTemporaryOf(file, backup)) {
            RealFiles().Remove(entry.path());
        }
    }
}

path KeepFileAside(const path& file, std::string_view suffix, FileOps* ops) {
    FileOps& files = ops != nullptr ? *ops : RealFiles();
    constexpr int kMaxAttempts = 100;
    // Tries file+suffix, then the same with "-2" up to "-100". Taken names are skipped, and only
    // the first free name is copied to; a failed copy does not move on to the next name.
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        path candidate = WithSuffix(file, suffix);
        if (attempt > 1) {
            candidate += std::string(1, '-').append(std::to_string(attempt));
        }
        if (files.Exists(candidate)) {
            continue;
        }
        // A copy, never a second name: the file kept aside must stay as it is whatever later
        // happens to the original (and a link to a symbolic link would be no copy at all).
        if (files.Copy(file, candidate)) {
            files.SyncFolder(file.parent_path());
            return candidate;
        }
        // The partial copy is removed, and the copy's errno is put back so the caller can still
        // read the reason.
        const int error = errno;
        files.Remove(candidate);
        errno = error;
        return {};
    }
    return {};
}

// --- written in pieces

AtomicFileWriter::AtomicFileWriter(path target, FileAccess access)
    : target_(std::move(target)), access_(access) {}

// Abandon removes an uncommitted temporary; after a successful Commit it has nothing left to do.
AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Open() {
    // A second Open after success returns true without creating a new file. After any failure it
    // returns false, so a failed writer cannot be reopened.
    if (fd_ >= 0 || error_ != 0) {
        return error_ == 0;
    }
    // On EEXIST a fresh counter value is tried, up to 100 times; any other error ends the loop at
    // once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryNameFor(target_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     ModeOf(access_));
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        // Cleared so that Abandon never unlinks a name this writer did not create.
        temporary_.clear();
        error_ = ErrnoOr(EIO);
        return false;
    }
    return true;
}

// Keeps only the first error, then closes and removes the temporary; returning false lets callers
// write "step || Fail()".
bool AtomicFileWriter::Fail() {
    if (error_ == 0) {
        error_ = ErrnoOr(EIO);
    }
    Abandon();
    return false;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    // Write before a successful Open records EBADF, unless an earlier failure already set an
    // error.
    if (fd_ < 0) {
        if (error_ == 0) {
            error_ = EBADF;
        }
        return false;
    }
    // A failed write abandons the temporary at once, so later Write or Commit calls find fd_ < 0
    // and return false.
    return WriteAll(fd_, bytes) || Fail();
}

bool AtomicFileWriter::Commit() {
    // Commit with no open file, a second Commit included, returns false without touching error_.
    if (fd_ < 0) {
        return false;
    }
    if (::fsync(fd_) != 0) {
        return Fail();
    }
    // fd_ is reset before close so that Fail's Abandon cannot close the same descriptor twice.
    // temporary_ still holds the name, so a failed close or rename removes the file.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return Fail();
    }
    // Cleared so that the destructor's Abandon has nothing to unlink once the name has become the
    // target.
    temporary_.clear();
    RealFiles().SyncFolder(target_.parent_path());
    return true;
}

void AtomicFileWriter::Abandon() {
    // errno is saved and restored so that the close and unlink here leave the caller's errno as it
    // was.
    const int error = errno;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    errno = error;
}

std::string AtomicFileWriter::Reason() const {
    return ErrorText(error_);
}

// --- reading

ReadStatus ReadRegularFile(const path& file, std::string& bytes, Links links) {
    // Cleared first, so that every status other than kRead leaves bytes empty.
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // With O_NOFOLLOW, opening a symbolic link fails with ELOOP, which is reported as kNotRegular,
    // as is ENXIO.
    if (links == Links::kDoNotFollow) {
        flags |= O_NOFOLLOW;
    }
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        // ENOTDIR covers a path whose folder part is not a folder.
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadStatus::kMissing;
        }
        return errno == ELOOP || errno == ENXIO ? ReadStatus::kNotRegular : ReadStatus::kFailed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        CloseKeepingError(fd, false);
        return ReadStatus::kFailed;
    }
    // The type is checked on the open descriptor, so the checked file is the one read; a folder
    // opened read-only also ends here.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadStatus::kNotRegular;
    }
    // The size is a hint only: the file may change while it is read.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    bool ok = true;
    // A 64 KiB stack buffer; each read appends what it got, and a read of 0 ends the file.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // EAGAIN, which O_NONBLOCK can bring, is retried like EINTR.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            // A negative result is a read error: ok makes the close report failure, and the
            // partial bytes are dropped.
            ok = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (!CloseKeepingError(fd, ok)) {
        bytes.clear();
        return ReadStatus::kFailed;
    }
    return ReadStatus::kRead;
}

bool ReadWholeFile(const path& file, std::string& bytes) {
    return ReadRegularFile(file, bytes) == ReadStatus::kRead;
}

FileKind KindOfFile(const path& file) {
    struct stat info {};
    // lstat, so a link is kLink whatever it points to, and a dangling link is not kNone.
    if (::lstat(file.c_str(), &info) != 0) {
        return FileKind::kNone;
    }
    if (S_ISREG(info.st_mode)) {
        return FileKind::kRegular;
    }
    return S_ISLNK(info.st_mode) ? FileKind::kLink : FileKind::kOther;
}

std::string ErrorText(int error) {
    // 0 means no reason was recorded, so it gets a fixed text instead of the system's message for
    // 0.
    if (error == 0) {
        return "unknown error";
    }
    return std::generic_category().message(error);
}

}  // namespace kelwise
