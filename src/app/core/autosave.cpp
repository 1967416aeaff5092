/*
 * Saves the user profiles on a paced check, on demand, and at exit; failureTold_ limits a run of
 * failed saves to one message until a save succeeds.
 */
#include "app/core/autosave.h"

#include "app/core/data_notices.h"
#include "base/platform.h"
#include "practice/user_profiles.h"

namespace kelwise {

AutoSave::AutoSave(UserProfiles& profiles, const Clock& clock,
                   std::function<void(const std::string&)> tell, bool failureTold)
    : profiles_(profiles), clock_(clock), tell_(std::move(tell)), failureTold_(failureTold) {}

void AutoSave::Tick() {
    const std::int64_t now = clock_.TickMs();
    if (now < nextCheck_) {
        return;
    }
    // Counted from now, not the old deadline, so a late tick never triggers catch-up saves.
    nextCheck_ = now + kCheckMs;
    SaveNow();
}

bool AutoSave::SaveNow() {
    if (profiles_.SaveUsers()) {
        failureTold_ = false;
        return true;
    }
    if (!failureTold_) {
        failureTold_ = true;
        if (tell_) {
            tell_(SaveFailedNotice(profiles_.LastSave(), false));
        }
    }
    return false;
}

bool SaveAtExit(UserProfiles& profiles, Dialogs& dialogs) {
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        if (profiles.SaveUsers()) {
            return true;
        }
        // The fifth failure returns without asking, so the user sees at most four dialogs.
        if (attempt == kTries || !dialogs.Confirm(SaveFailedNotice(profiles.LastSave(), true))) {
            return false;
        }
    }
}

}  // namespace kelwise
