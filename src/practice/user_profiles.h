#pragma once
// The user profiles and their file. The file holds a tree of TDAXUser items: the root is the
// built-in profile "ADMIN", every further profile is one of its children. Exactly one profile is
// current; every other part reads and writes settings and records through it.
//
// Saving never destroys data: the file is replaced atomically with the previous one kept as
// ".bak", and a file that could not be read is kept aside under a ".damaged-" name before the
// first save replaces it. Messages and confirmations go through Dialogs. UI thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "practice/dax_user.h"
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

    // Loads the file (a missing one gives an empty root), names the root "ADMIN", normalises its
    // tuning and selects the profile stored in the root.
    void LoadUsers();
    // Stores the current selection in the root and saves the file. False when nothing was
    // written (logged); the file on disk is then unchanged.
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
    LoadStatus LastLoadStatus() const { return loadStatus_; }
    const std::filesystem::path& UserFile() const { return userFile_; }

  private:
    std::filesystem::path userFile_;
    ErrorLog& log_;
    Dialogs& dialogs_;
    const Clock& clock_;
    FileOps* files_;
    std::unique_ptr<TDAXUser> root_;
    TDAXUser* current_;
    LoadStatus loadStatus_ = LoadStatus::kMissing;
    // The file on disk could not be read in full and has not been kept aside yet.
    bool keepAside_ = false;
};

}  // namespace kelwise
