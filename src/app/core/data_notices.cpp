/*
 * Composes the sentences shown to the user about the progress file and the data folder. The load
 * notices read a StoreLoad's problem and where the data was finally loaded from. They combine a
 * phrase for the problem with what was restored, kept or will be replaced. Both load notices
 * return an empty string when the load is not notable. The other notices fill paths, error texts
 * and process numbers into fixed wording. LocalDateText writes the dates of backup copies in local
 * time.
 */
#include "app/core/data_notices.h"

#include <ctime>

#include "storage/safe_file.h"

namespace kelwise {

namespace {

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Pads one digit with a leading zero: 7 gives "07", while 42 stays "42".
std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) {
        text.insert(text.begin(), '0');
    }
    return text;
}

// How the progress file failed, after "Your progress file".
std::string ProblemPhrase(const StoreLoad& load) {
    switch (load.problem) {
        case FileProblem::kMissing:
            return "was missing";
        case FileProblem::kNotRegular:
            return "is not a regular file";
        case FileProblem::kUnreadable:
            // ErrorText turns the stored error number into readable text for the brackets.
            return "could not be read (" + ErrorText(load.error) + ")";
        case FileProblem::kEmpty:
            return "was empty";
        case FileProblem::kNone:
        // kNone, kDamaged and kChecksum leave the switch and get the generic "was damaged" below.
        case FileProblem::kDamaged:
        case FileProblem::kChecksum:
            break;
    }
    return "was damaged";
}

}  // namespace

std::string LocalDateText(std::int64_t secondsSince1970) {
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    // localtime_r fills the caller's own struct rather than a shared static one.
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so kMonths is indexed directly, and % 12 keeps
    // the index inside the table. An hour of 9 and a minute of 5 give "09:05".
    return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon % 12] + " " +
           std::to_string(local.tm_year + 1900) + " at " + TwoDigits(local.tm_hour) + ":" +
           TwoDigits(local.tm_min);
}

std::string ProgressLoadNotice(const StoreLoad& load, const std::filesystem::path& file,
                               const std::filesystem::path& keptAs) {
    if (!load.Notable()) {
        return "";
    }
    // In the backup case a damaged or checksum failure is reported without the path; every other
    // problem names the file.
    const bool damaged =
        load.problem == FileProblem::kDamaged || load.problem == FileProblem::kChecksum;
    // This sentence appears only when the damaged file was set aside under another name.
    const std::string kept =
        keptAs.empty() ? "" : " The damaged file is kept as " + keptAs.string() + ".";
    // Only a path that is not a regular file gets the promise that it will be replaced on save.
    const std::string replaced =
        load.problem == FileProblem::kNotRegular
            ? " Kelwise will put a regular file in its place when it saves."
            : "";
    switch (load.from) {
        case LoadedFrom::kBackup: {
            const std::string restored =
                "Kelwise restored the copy saved on " + LocalDateText(load.backupSaved) + ".";
            if (damaged) {
                return "Your progress file was damaged; " + restored + kept;
            }
            // For a missing file restored from backup this reads "Your progress file <path> was
            // missing; Kelwise restored the copy saved on <date>.", followed by the kept and
            // replaced sentences when they apply.
            return "Your progress file " + file.string() + " " + ProblemPhrase(load) + "; " +
                   restored + kept + replaced;
        }
        case LoadedFrom::kDamagedFile:
            return "Your progress file " + file.string() + " " + ProblemPhrase(load) +
                   " and no good copy of it was found. Kelwise continues with what it could "
                   "read of it." +
                   kept;
        case LoadedFrom::kNothing:
        case LoadedFrom::kFile:
            // kNothing and kFile leave the switch and get the fresh-progress notice below.
            break;
    }
    return "Your progress file " + file.string() + " " + ProblemPhrase(load) +
           " and no copy of it was found. Kelwise starts with fresh progress." + kept + replaced;
}

// A note for a read that writes nothing. It starts in lower case so it can follow other text, it
// says what was read in place of the file, and it ends by saying nothing was changed.
std::string ReadOnlyLoadNote(const StoreLoad& load, const std::filesystem::path& file) {
    if (!load.Notable()) {
        return "";
    }
    std::string text = "the progress file " + file.string() + " " + ProblemPhrase(load);
    switch (load.from) {
        case LoadedFrom::kBackup:
            text += "; read instead: the copy saved on " + LocalDateText(load.backupSaved);
            break;
        case LoadedFrom::kDamagedFile:
            text += "; read: what can be read of it";
            break;
        case LoadedFrom::kNothing:
        case LoadedFrom::kFile:
            // Neither a backup nor any part of the file was read.
            text += "; read: nothing";
            break;
    }
    return text + " (nothing was changed; the program puts this right when it starts)";
}

std::string FolderNotWritableNotice(const std::filesystem::path& folder, int error) {
    return "Kelwise cannot write to its data folder " + folder.string() + " (" + ErrorText(error) +
           "). Your progress will not be saved until the folder can be written; Kelwise tries "
           "again every few seconds while it runs.";
}

std::string SaveFailedNotice(const StoreSave& save, bool closing) {
    const std::string what = "Kelwise could not save your progress to " + save.failedFile.string() +
                             " (" + save.Reason() + ").";
    // When closing, the notice asks a Yes or No question about trying again. While running, it
    // says instead that the save is retried every few seconds.
    if (closing) {
        return what +
               " The file keeps what was saved before. Make room on the disk or check the "
               "folder, then choose Yes to try again, or No to close without saving.";
    }
    return what +
           " It keeps your progress and tries again every few seconds; make room on the disk or "
           "check the folder's permissions.";
}

std::string NotARegularFileNotice(const std::filesystem::path& file,
                                  std::string_view replacedWhen) {
    // replacedWhen finishes the sentence after "when Kelwise", so it must be a verb phrase such as
    // "saves".
    return file.string() + " is not a regular file, so Kelwise does not read it. It will be " +
           "replaced by a regular file when Kelwise " + std::string(replacedWhen) + ".";
}

std::string AlreadyRunningNotice(const std::filesystem::path& folder, long pid) {
    std::string text = "Kelwise is already running with the data folder " + folder.string();
    // A pid of 0 or below leaves the process number out of the notice.
    if (pid > 0) {
        text += " (process " + std::to_string(pid) + ")";
    }
    return text +
           ". Switch to its window, or close it before you start Kelwise again; a second "
           "program on the same folder would lose the first one's progress.";
}

}  // namespace kelwise
