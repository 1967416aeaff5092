#pragma once
// Saving as you go. A rating is written to the progress file at once; any other change within a
// few seconds: every AutoSave::kCheckMs the housekeeping tick saves the profiles, which writes
// nothing while the file holds what they hold. A save is one small atomic file write on the UI
// thread; the playback thread never waits for it.
//
// A failed save is told once and tried again at every check; it is told again only after a
// save has worked in between. UI thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace kelwise {

class Clock;
class Dialogs;
class UserProfiles;

class AutoSave {
  public:
    static constexpr std::int64_t kCheckMs = 2000;

    // `tell` shows a message to the user; with `failureTold` the first failure is not told
    // (the user knows already that the folder cannot be written).
    AutoSave(UserProfiles& profiles, const Clock& clock,
             std::function<void(const std::string&)> tell, bool failureTold = false);

    // From the housekeeping tick.
    void Tick();
    // Saves now (after a rating). False when the save failed.
    bool SaveNow();

  private:
    UserProfiles& profiles_;
    const Clock& clock_;
    std::function<void(const std::string&)> tell_;
    std::int64_t nextCheck_ = 0;
    bool failureTold_ = false;
};

// The save as the program closes: a failure asks whether to try again (after the user made room),
// a few times at most. False when the progress could not be saved.
bool SaveAtExit(UserProfiles& profiles, Dialogs& dialogs);

}  // namespace kelwise
