#include "storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelwise {

namespace {

using std::filesystem::path;

PosixFileOps& RealFiles() {
    // Stateless: shared by every caller that does not bring its own.
    static PosixFileOps files;
    return files;
}

path WithSuffix(const path& base, std::string_view suffix) {
    path result = base;
    result += std::string(suffix);
    return result;
}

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

}  // namespace

bool PosixFileOps::WriteNew(const path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool PosixFileOps::LinkOrCopy(const path& from, const path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) {
        return false;
    }
    std::string bytes;
    return ReadWholeFile(from, bytes) && WriteNew(to, bytes);
}

bool PosixFileOps::Rename(const path& from, const path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileOps::Remove(const path& file) {
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

bool PosixFileOps::Exists(const path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0;
}

void PosixFileOps::SyncFolder(const path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

SaveOutcome SaveFileAtomically(const path& target, std::string_view bytes,
                               const SaveOptions& options, FileOps* ops) {
    FileOps& files = ops != nullptr ? *ops : RealFiles();
    const path temporary =
        options.temporary.empty() ? WithSuffix(target, ".new") : options.temporary;

    // A leftover of an interrupted save is of no use: the target was never touched by it.
    if (!files.Remove(temporary)) {
        return SaveOutcome::kFailed;
    }
    if (!files.WriteNew(temporary, bytes)) {
        files.Remove(temporary);
        return SaveOutcome::kFailed;
    }

    SaveOutcome outcome = SaveOutcome::kSaved;
    if (!options.backup.empty() && files.Exists(target)) {
        // The backup is replaced in one step too, so that a kill here leaves the old backup.
        const path pending = WithSuffix(options.backup, ".new");
        if (!files.Remove(pending) || !files.LinkOrCopy(target, pending) ||
            !files.Rename(pending, options.backup)) {
            outcome = SaveOutcome::kSavedWithoutBackup;
        }
        // Renaming a name onto another name of the same file (a backup already linked to the
        // target by an interrupted save) succeeds without removing the old name.
        files.Remove(pending);
    }

    if (!files.Rename(temporary, target)) {
        files.Remove(temporary);
        return SaveOutcome::kFailed;
    }
    files.SyncFolder(target.parent_path());
    return outcome;
}

path KeepFileAside(const path& file, std::string_view suffix, FileOps* ops) {
    FileOps& files = ops != nullptr ? *ops : RealFiles();
    constexpr int kMaxAttempts = 100;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        path candidate = WithSuffix(file, suffix);
        if (attempt > 1) {
            candidate += std::string(1, '-').append(std::to_string(attempt));
        }
        if (files.Exists(candidate)) {
            continue;
        }
        if (files.LinkOrCopy(file, candidate)) {
            files.SyncFolder(file.parent_path());
            return candidate;
        }
        return {};
    }
    return {};
}

bool ReadWholeFile(const path& file, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // The size is a hint only: the file may change while it is read.
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace kelwise
