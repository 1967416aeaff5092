/*
 * Routes the pattern store's slot reads, slot writes and selected slot to whichever profile is
 * current at each call, so a change of user changes the grooves read without rebinding the store.
 */
#include "app/core/profile_patterns.h"

#include "practice/user_profiles.h"
#include "practice/user_settings.h"

namespace kelwise {

std::string ProfilePatternStore::ReadSlot(int slot) {
    return profiles_.CurrentUser().PatternText(slot);
}

void ProfilePatternStore::WriteSlot(int slot, const std::string& text) {
    profiles_.CurrentUser().SetPatternText(slot, text);
}

void ProfilePatternStore::SetSelectedSlot(int slot) {
    Set(profiles_.CurrentUser(), setting::kGrooveSlot, slot);
}

}  // namespace kelwise
