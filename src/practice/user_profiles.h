#pragma once
// The user profiles and their file. The file holds a tree of TDAXUser items: the root is the
// built-in profile "ADMIN", every further profile is one of its children. Exactly one profile is
// current; every other part reads and writes settings and records through it.
//
// The file is kept by an ItemFileStore: saved atomically with the previous one kept as ".bak"
// and both checksummed, read strictly, restored from ".bak" when damaged, and a damaged file is
// kept aside under a ".damaged-" name before anything replaces it. Messages and confirmations
// go through Dialogs. UI thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "practice/dax_user.h"
#include "storage/item_file_store.h"
#include "storage/item_tree.h"

namespace kelwise {

class Clock;
class Dialogs;
class ErrorLog;
class FileOps;

class UserProfiles {
  public:
    // `files` defaults to the real disk.
    UserProfiles(std::filesystem::path userFile, ErrorLog& log, Dialogs& dialogs,
                 const Clock& clock, FileOps* files = nullptr);
    ~UserProfiles();
    UserProfiles(const UserProfiles&) = delete;
    UserProfiles& operator=(const UserProfiles&) = delete;

    // Loads the file (a missing one gives an empty root, a damaged one its backup), names the
    // root "ADMIN", normalises its tuning and selects the profile stored in the root. Writes
    // nothing.
    void LoadUsers();
    // Keeps a copy of a damaged file aside now (the first save does it otherwise). Returns the
    // copy's name, empty when there was nothing to keep or it could not be kept.
    std::filesystem::path KeepDamagedFileAside();
    // Stores the current selection in the root and saves the file unless it holds all of it
    // already. False when it could not be written (see LastSave); the file on disk is then
    // unchanged.
    bool SaveUsers();

    // 0 (or a number beyond the profiles) selects the root, k the k-th profile. The tuning of the
    // selected profile is normalised. False when k named no profile.
    bool SelectUser(int k);
    // Appends and selects a profile; refuses an empty name silently and "ADMIN" or an existing
    // name (letter case ignored) with a message.
    bool CreateUser(std::string_view name);
    // Deletes the k-th profile (0-based) after confirmation; the root becomes current when the
    // deleted profile was.
    bool DeleteUser(int k);
    // The profile names in order, after "ADMIN" when `withRoot` is set.
    std::vector<std::string> ListUsers(bool withRoot) const;

    TDAXUser& UserRoot() { return *root_; }
    TDAXUser& CurrentUser() { return *current_; }
    const TDAXUser& CurrentUser() const { return *current_; }
    // 0 for the root, else the profile's position + 1.
    int CurrentIndex() const;
    const StoreLoad& LastLoad() const { return load_; }
    const StoreSave& LastSave() const { return save_; }
    const std::filesystem::path& UserFile() const { return store_.File(); }

  private:
    std::string DamagedSuffix() const;

    ItemFileStore store_;
    Dialogs& dialogs_;
    const Clock& clock_;
    std::unique_ptr<TDAXUser> root_;
    TDAXUser* current_;
    StoreLoad load_;
    StoreSave save_;
};

}  // namespace kelwise
