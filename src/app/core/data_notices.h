#pragma once
// What the user is told about the data folder: a progress file that was damaged, missing or no
// regular file (restored, kept aside or started afresh), a folder that cannot be written, a save
// that failed, another program on the same folder. Each text names the file and says what
// happens next. Plain texts; the window shows them, command-line modes print them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "storage/item_file_store.h"

namespace kelwise {

// A local date and time as the texts give it: "12 March 2026 at 14:05".
std::string LocalDateText(std::int64_t secondsSince1970);

// What happened to the progress file at start-up; empty when there is nothing to tell (an
// intact file, or the first start). `keptAs` is the copy of a damaged file, when one was kept.
std::string ProgressLoadNotice(const StoreLoad& load, const std::filesystem::path& file,
                               const std::filesystem::path& keptAs);

// The same for a command-line mode that only reads: what it reads instead, changing nothing.
std::string ReadOnlyLoadNote(const StoreLoad& load, const std::filesystem::path& file);

// The data folder cannot be written (created) at start-up.
std::string FolderNotWritableNotice(const std::filesystem::path& folder, int error);

// A save of the progress file failed while the program runs (it tries again) or as it closes.
std::string SaveFailedNotice(const StoreSave& save, bool closing);

// A file the program keeps in the data folder is no regular file and is not read.
std::string NotARegularFileNotice(const std::filesystem::path& file, std::string_view replacedWhen);

// A second program was started on a data folder that a running one holds.
std::string AlreadyRunningNotice(const std::filesystem::path& folder, long pid);

}  // namespace kelwise
