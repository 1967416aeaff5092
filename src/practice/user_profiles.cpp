/*
 * Manages the profile tree for the store. root_ owns the root profile, whose children are the user
 * profiles, and current_ points either at the root or at one of those children. Loading replaces
 * the whole tree and selects the index stored in the root. Saving first writes the current index
 * back into the root, then copies a damaged file aside before overwriting it. Each selection
 * normalises the tuning and folds old progression records, so whichever profile becomes current is
 * in the same shape.
 */
#include "practice/user_profiles.h"

#include <cerrno>

#include "base/day_numbers.h"
#include "base/platform.h"
#include "base/text_util.h"
#include "practice/progression_records.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"

namespace kelwise {

namespace {

constexpr std::string_view kRootName = "ADMIN";

}  // namespace

UserProfiles::UserProfiles(std::filesystem::path userFile, ErrorLog& log, Dialogs& dialogs,
                           const Clock& clock, FileOps* files)
    : store_(std::move(userFile), log, files),
      dialogs_(dialogs),
      clock_(clock),
      root_(std::make_unique<TDAXUser>()),
      current_(root_.get()) {
    // The root is named before any load, so a profile list shows "ADMIN" even when nothing has
    // been loaded.
    Set(*root_, setting::kProfileName, kRootName);
}

UserProfiles::~UserProfiles() = default;

void UserProfiles::LoadUsers() {
    // current_ is moved to the new root before the load, so it never points into the old tree
    // being destroyed.
    root_ = std::make_unique<TDAXUser>();
    current_ = root_.get();
    load_ = store_.Load(*root_);
    // Set after the load, so the root's name is always "ADMIN" whatever the file stored.
    Set(*root_, setting::kProfileName, kRootName);
    root_->NormaliseTuning();
    // A stored index that names no profile, for example one left over from a deleted profile,
    // falls back to the root.
    SelectUser(Get(*root_, setting::kSelectedProfile));
}

std::filesystem::path UserProfiles::KeepDamagedFileAside() {
    return store_.KeepDamagedAside(DamagedSuffix());
}

std::string UserProfiles::DamagedSuffix() const {
    return ".damaged-" + DateStamp(clock_.Now());
}

bool UserProfiles::SaveUsers() {
    // Written before saving so the next LoadUsers selects the same profile.
    Set(*root_, setting::kSelectedProfile, CurrentIndex());
    if (store_.NeedsKeepingAside()) {
        // The unreadable file may still hold progress that a later version can recover: it is
        // not replaced before its copy is there.
        const std::string suffix = DamagedSuffix();
        // errno is cleared so that a leftover value is not reported. If the copy fails without
        // setting errno, EIO is reported instead. save_ then names the copy that could not be
        // made, and the file is left untouched.
        errno = 0;
        if (store_.KeepDamagedAside(suffix).empty()) {
            save_ = StoreSave{};
            save_.failedFile = store_.File().string() + suffix;
            save_.error = errno != 0 ? errno : EIO;
            return false;
        }
    }
    save_ = store_.Save(*root_);
    return save_.ok;
}

bool UserProfiles::SelectUser(int k) {
    TDAXUser* chosen = nullptr;
    // k is 1-based here. A child that is not a TDAXUser casts to null and, like an out-of-range k,
    // leaves the root selected.
    if (k >= 1 && k <= root_->ItemCount()) {
        chosen = dynamic_cast<TDAXUser*>(root_->Item(k - 1));
    }
    current_ = chosen != nullptr ? chosen : root_.get();
    current_->NormaliseTuning();
    FoldOldProgressionRecords(*current_);
    // k == 0 counts as success even though it selects the root.
    return chosen != nullptr || k == 0;
}

bool UserProfiles::CreateUser(std::string_view name) {
    const std::string trimmed(Trim(name));
    if (trimmed.empty()) {
        return false;
    }
    // The list includes "ADMIN", so "admin" in any letter case is refused as well.
    for (const std::string& existing : ListUsers(true)) {
        if (EqualsNoCase(existing, trimmed)) {
            dialogs_.ShowMessage("\"" + trimmed + "\" already exists.");
            return false;
        }
    }
    auto user = std::make_unique<TDAXUser>();
    Set(*user, setting::kProfileName, trimmed);
    root_->AddItem(std::move(user));
    // The new profile is the last child, so ItemCount, as a 1-based index, selects it.
    SelectUser(root_->ItemCount());
    return true;
}

bool UserProfiles::DeleteUser(int k) {
    // k is 0-based here, unlike in SelectUser; a null item ends the call with false.
    TItem* item = root_->Item(k);
    if (item == nullptr) {
        return false;
    }
    const auto* profile = dynamic_cast<const TDataItem*>(item);
    const std::string name = profile != nullptr ? Get(*profile, setting::kProfileName) : "";
    if (!dialogs_.Confirm("Delete user profile \"" + name + "\"?")) {
        return false;
    }
    // Compared before deleting, because item is not used after DeleteItem.
    const bool wasCurrent = item == current_;
    root_->DeleteItem(k);
    if (wasCurrent) {
        // When another profile was current, current_ keeps pointing at it; CurrentIndex recomputes
        // its position from IndexInParent, so a shifted position is reported correctly.
        SelectUser(0);
    }
    return true;
}

std::vector<std::string> UserProfiles::ListUsers(bool withRoot) const {
    std::vector<std::string> names;
    if (withRoot) {
        names.emplace_back(kRootName);
    }
    for (int i = 0; i < root_->ItemCount(); ++i) {
        const auto* profile = dynamic_cast<const TDataItem*>(root_->Item(i));
        // A child that is not a TDataItem still gets an entry (an empty name), so positions in the
        // list match child indices.
        names.push_back(profile != nullptr ? Get(*profile, setting::kProfileName) : "");
    }
    return names;
}

int UserProfiles::CurrentIndex() const {
    return current_ == root_.get() ? 0 : current_->IndexInParent() + 1;
}

}  // namespace kelwise
