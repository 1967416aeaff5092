/*
 * Keeps an item tree in one file beside a ".bak" backup and a ".sha256" file of checksums for
 * both. Examine reads a file and its SHA-256, and judges it against the checksum file only when
 * that file is not older than it. Load resets all state and takes the file, else the backup, else
 * whatever can be read of a damaged file. It records which checksums may be listed, whether the
 * file may become the backup, and whether a damaged copy must be kept aside first. Save depends on
 * that state. It writes checksums that cover both the old and new contents, replaces the file,
 * then narrows the checksums.
 */
#include "storage/item_file_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "storage/error_log.h"
#include "storage/sha256.h"

namespace kelwise {

namespace {

// The code logged for store-level problems; Save also logs 100 and 101 for the file write itself.
constexpr int kCodeStore = 105;

// Appends to the whole name rather than replacing an extension: "KEL_User.dat" with ".bak" gives
// "KEL_User.dat.bak".
std::filesystem::path WithSuffix(const std::filesystem::path& base, std::string_view suffix) {
    std::filesystem::path result = base;
    result += std::string(suffix);
    return result;
}

// lstat gives the time of a symlink itself rather than its target; nullopt when the path cannot be
// stat'ed.
std::optional<timespec> ModificationTime(const std::filesystem::path& file, Links links) {
    struct stat info {};
    const int result =
        links == Links::kFollow ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info);
    if (result != 0) {
        return std::nullopt;
    }
    return info.st_mtim;
}

// True when a is at or before b: seconds decide first, then nanoseconds (5 s 100 ns against 5 s
// 200 ns is true).
bool NotNewer(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// The checksum file as it is on disk, when it could be read.
struct SidecarOnDisk {
    ChecksumSidecar lines;
    timespec written{};
};

// A missing checksum file returns nullopt quietly. One that cannot be read, does not parse or has
// no time is logged, then also gives nullopt.
std::optional<SidecarOnDisk> ReadSidecar(const std::filesystem::path& file, ErrorLog& log) {
    std::string text;
    const ReadStatus status = ReadRegularFile(file, text, Links::kDoNotFollow);
    if (status == ReadStatus::kMissing) {
        return std::nullopt;
    }
    const std::optional<timespec> written = ModificationTime(file, Links::kDoNotFollow);
    std::optional<ChecksumSidecar> parsed;
    if (status == ReadStatus::kRead) {
        parsed = ChecksumSidecar::Parse(text);
    }
    if (!parsed || !written) {
        // Without its checksums the files are still read as carefully as any file.
        log.LogError(kCodeStore, "Checksum file unreadable: " + file.filename().string());
        return std::nullopt;
    }
    return SidecarOnDisk{std::move(*parsed), *written};
}

}  // namespace

// One file as Examine found it; bytes, digest and verdict are filled only when the file was read.
struct ItemFileStore::Examined {
    ReadStatus status = ReadStatus::kMissing;
    int error = 0;
    std::string bytes;
    std::string digest;
    // The checksums the checksum file lists for it, when that speaks for it.
    std::vector<std::string> listed;
    ChecksumVerdict verdict = ChecksumVerdict::kUnchecked;
    // Seconds since 1970; 0 when the time could not be had.
    std::int64_t modified = 0;

    bool Read() const { return status == ReadStatus::kRead; }
};

ItemFileStore::ItemFileStore(std::filesystem::path file, ErrorLog& log, FileOps* files)
    : file_(std::move(file)), log_(log), files_(files) {}

std::filesystem::path ItemFileStore::Backup() const {
    return WithSuffix(file_, ".bak");
}

std::filesystem::path ItemFileStore::Sidecar() const {
    return WithSuffix(file_, ".sha256");
}

ItemFileStore::Examined ItemFileStore::Examine(const std::filesystem::path& file,
                                               Links links) const {
    Examined examined;
    // Cleared so that error records only this read's failure, not a leftover errno.
    errno = 0;
    examined.status = ReadRegularFile(file, examined.bytes, links);
    examined.error = errno;
    if (!examined.Read()) {
        return examined;
    }
    examined.digest = Sha256Hex(examined.bytes);
    const std::optional<timespec> modified = ModificationTime(file, links);
    // Only whole seconds are kept; they become StoreLoad::backupSaved.
    examined.modified = modified ? static_cast<std::int64_t>(modified->tv_sec) : 0;
    const std::optional<SidecarOnDisk> sidecar = ReadSidecar(Sidecar(), log_);
    // A file written after the checksum file, for example by a program that keeps none, gets no
    // listed checksums and so cannot be judged a mismatch.
    if (sidecar && modified && NotNewer(*modified, sidecar->written)) {
        // Looked up by file name, so the file and the backup each find their own lines in the one
        // checksum file.
        examined.listed = sidecar->lines.DigestsOf(file.filename().string());
    }
    examined.verdict = Verdict(examined.listed, examined.digest);
    return examined;
}

// A read file with no checksum verdict is vouched for only if a fresh tree of the same kind loads
// it strictly. The quiet log keeps that trial out of the real log, and root is left untouched; a
// failed trial lists nothing.
std::vector<std::string> ItemFileStore::JudgedDigests(const Examined& file,
                                                      const TItem& root) const {
    if (!file.Read() || file.verdict == ChecksumVerdict::kMismatch) {
        // A damaged file keeps the checksums that tell it is damaged.
        return file.listed;
    }
    if (file.verdict == ChecksumVerdict::kMatches) {
        return {file.digest};
    }
    ErrorLog quiet;
    const std::unique_ptr<TItem> probe = root.CreateInstance();
    if (probe->LoadFromStream(file.bytes, quiet, nullptr, ItemReading::kStrict) ==
        LoadStatus::kLoaded) {
        return {file.digest};
    }
    return {};
}

StoreLoad ItemFileStore::Load(TItem& root) {
    StoreLoad result;
    // Every field is reset, so a second Load carries nothing over from the first.
    root.Clear();
    fileDigests_.clear();
    backupDigests_.clear();
    fileGood_ = false;
    fileBytes_.clear();
    keepAside_ = false;

    // The file itself may be reached through a link; the backup may not.
    const Examined file = Examine(file_, Links::kFollow);
    const Examined backup = Examine(Backup(), Links::kDoNotFollow);
    // The checksum is tested before emptiness, and both before parsing, so a mismatched file is
    // never parsed strictly.
    switch (file.status) {
        case ReadStatus::kRead:
            if (file.verdict == ChecksumVerdict::kMismatch) {
                result.problem = FileProblem::kChecksum;
            } else if (file.bytes.empty()) {
                result.problem = FileProblem::kEmpty;
            } else if (root.LoadFromStream(file.bytes, log_, nullptr, ItemReading::kStrict) !=
                       LoadStatus::kLoaded) {
                result.problem = FileProblem::kDamaged;
            }
            break;
        case ReadStatus::kMissing:
            result.problem = FileProblem::kMissing;
            break;
        case ReadStatus::kNotRegular:
            result.problem = FileProblem::kNotRegular;
            break;
        case ReadStatus::kFailed:
            result.problem = FileProblem::kUnreadable;
            result.error = file.error;
            break;
    }
    if (result.problem == FileProblem::kNone) {
        result.from = LoadedFrom::kFile;
        result.checked = file.verdict == ChecksumVerdict::kMatches;
        fileDigests_ = {file.digest};
        // The backup is judged only now, as the file loaded and root can serve as the kind of tree
        // to probe with.
        backupDigests_ = JudgedDigests(backup, root);
        fileGood_ = true;
        // Kept so Save can tell by comparing bytes that nothing changed.
        fileBytes_ = file.bytes;
        return result;
    }

    // A missing file is a first start, not worth logging.
    if (result.problem != FileProblem::kMissing) {
        log_.LogError(kCodeStore, "Progress file not loaded: " + file_.filename().string());
    }
    // The damaged file keeps its listed checksums, so the checksum file goes on showing it is
    // damaged.
    fileDigests_ = file.listed;
    // Only a file with something in it is worth a copy.
    keepAside_ = file.Read() && !file.bytes.empty();

    if (backup.Read() && backup.verdict != ChecksumVerdict::kMismatch &&
        root.LoadFromStream(backup.bytes, log_, nullptr, ItemReading::kStrict) ==
            LoadStatus::kLoaded) {
        result.from = LoadedFrom::kBackup;
        result.checked = backup.verdict == ChecksumVerdict::kMatches;
        result.backupSaved = backup.modified;
        // fileGood_ stays false, so the next Save does not turn the damaged file into the backup.
        backupDigests_ = {backup.digest};
        log_.LogError(kCodeStore, "Progress restored from " + Backup().filename().string());
        return result;
    }
    backupDigests_ = backup.listed;
    // Drops whatever the failed strict loads left in the tree.
    root.Clear();
    if (file.Read() && !file.bytes.empty()) {
        // As far as it can be read: better than nothing, and the file itself is kept aside.
        root.LoadFromStream(file.bytes, log_);
        result.from = LoadedFrom::kDamagedFile;
    }
    return result;
}

std::filesystem::path ItemFileStore::KeepDamagedAside(std::string_view suffix) {
    if (!keepAside_) {
        return {};
    }
    const std::filesystem::path aside = KeepFileAside(file_, suffix, files_);
    if (aside.empty()) {
        // errno is saved across the log call so the caller still sees why the copy failed.
        const int error = errno;
        log_.LogError(kCodeStore, "Cannot keep aside " + file_.filename().string());
        errno = error;
        return {};
    }
    log_.LogError(0, "Unreadable user file kept as " + aside.filename().string());
    // Only a kept copy clears the flag, and that lets Save go ahead.
    keepAside_ = false;
    return aside;
}

bool ItemFileStore::WriteSidecar(const std::vector<std::string>& fileDigests,
                                 const std::vector<std::string>& backupDigests, int& error) {
    ChecksumSidecar sidecar;
    sidecar.Set(file_.filename().string(), fileDigests);
    sidecar.Set(Backup().filename().string(), backupDigests);
    const SaveResult saved =
        SaveFile(Sidecar(), sidecar.Text(), {{}, {}, FileAccess::kPrivate}, files_);
    error = saved.error;
    return saved.Saved();
}

StoreSave ItemFileStore::Save(const TItem& root) {
    StoreSave result;
    std::string bytes = root.SaveToStream();
    PosixFileOps real;
    // Uses the injected operations when given, else the real disk.
    FileOps& ops = files_ != nullptr ? *files_ : real;

    const bool fileInPlace = ops.IsRegularFile(file_);
    // Skips writing only if this store knows the file is good, the file is still there as a
    // regular file, and its bytes equal the new ones.
    if (fileGood_ && fileInPlace && bytes == fileBytes_) {
        result.ok = true;
        result.unchanged = true;
        return result;
    }
    const std::string digest = Sha256Hex(bytes);
    // Refused while a damaged file waits to be kept aside; EAGAIN gives the caller a reason to
    // show.
    if (keepAside_) {
        result.failedFile = file_;
        result.error = EAGAIN;
        return result;
    }

    // A kill at any point below leaves each file with one of the checksums listed for it.
    const bool backup = fileGood_ && fileInPlace;
    std::vector<std::string> during = fileDigests_;
    during.push_back(digest);
    std::vector<std::string> backupDuring = backupDigests_;
    if (backup) {
        // Example: file F, backup B, new bytes N. The first checksum file lists {F, N} for the
        // file and {B, F} for the backup, which holds whether the replace has happened or not. The
        // final one lists {N} and {F}.
        backupDuring.insert(backupDuring.end(), fileDigests_.begin(), fileDigests_.end());
    }
    // If even the first checksum file cannot be written, neither data file is touched.
    if (!WriteSidecar(during, backupDuring, result.error)) {
        result.failedFile = Sidecar();
        log_.LogError(kCodeStore, "SaveToFile " + Sidecar().filename().string());
        return result;
    }

    // An empty backup path asks SaveFile for no backup.
    SaveOptions options{{}, backup ? Backup() : std::filesystem::path(), FileAccess::kPrivate};
    const SaveResult saved = SaveFile(file_, bytes, options, files_);
    if (!saved.Saved()) {
        result.failedFile = file_;
        result.error = saved.error;
        log_.LogError(100, "SaveToFile");
        return result;
    }
    // Saved without a backup: the backup on disk did not change, so its checksums stay.
    if (saved.outcome == SaveOutcome::kSavedWithoutBackup) {
        log_.LogError(101, "SaveToFile");
    } else if (backup) {
        backupDigests_ = fileDigests_;
    }
    fileDigests_ = {digest};
    fileGood_ = true;
    fileBytes_ = std::move(bytes);
    int ignored = 0;
    // Narrows the lists to the files as they now are.
    if (!WriteSidecar(fileDigests_, backupDigests_, ignored)) {
        // The checksums written before the save still cover both files.
        log_.LogError(kCodeStore, "SaveToFile " + Sidecar().filename().string());
    }
    result.ok = true;
    return result;
}

}  // namespace kelwise
