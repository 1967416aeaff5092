#pragma once
// The Setup tab's hearing: the input device choice, the input level meter and the tuner.
//
// It listens while the Setup tab is on screen (SetActive) to the device the profile chose
// ("InputDevice", a text variable older versions ignore: empty for the default input, "none"
// for no listening). The tuner compares what it hears with the string a "Tune" button chose:
// that string's note in the profile's tuning, raised by the concert-pitch offset, in cents.
//
// The listener's thread wakes the window, which calls Refresh; Refresh reads the latest
// hearing and turns it into a HearingDisplay that the window shows (OnShow). Nothing here
// waits for the device: opening happens on the listener's thread. UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "listening/listener.h"

namespace kelwise {

class UserProfiles;

// The stored choice that turns listening off.
inline constexpr std::string_view kNoInputDevice = "none";
// The meter's scale, in dBFS.
inline constexpr float kMeterFloorDb = -60.0f;
// Quieter than this is no sound at all.
inline constexpr float kSilenceDb = -70.0f;
// The needle's range and the colour bands, in cents.
inline constexpr double kNeedleCents = 50.0;
inline constexpr double kInTuneCents = 3.0;
inline constexpr double kCloseCents = 15.0;
// How long the tuner keeps the last reading of a string that has faded.
inline constexpr int kTunerHoldMs = 1200;

enum class TuneColour { None, InTune, Close, Off };

struct HearingDisplay {
    // "Default input", the devices offered, a stored one not offered now marked "(not
    // connected)", and "None (no listening)".
    std::vector<std::string> devices;
    int device = 0;
    // What is heard from where, or why nothing is.
    std::string status;
    bool statusIsProblem = false;

    // The level meter: 0..1 of its scale, clipping shown red.
    float level = 0.0f;
    bool clipping = false;
    std::string levelText;

    // The tuner: the string chosen (1..6, 0 none) and its target note.
    int tuneString = 0;
    std::string target;
    // The needle, when a pitch is heard: cents within ±kNeedleCents, and its colour.
    bool needle = false;
    double cents = 0.0;
    TuneColour colour = TuneColour::None;
    // The pitch heard ("E1 at 81.9 Hz") or that none is; and what to do ("In tune", "12 cents
    // flat: tune up").
    std::string reading;
    std::string advice;

    bool operator==(const HearingDisplay&) const = default;
};

class HearingSetup {
  public:
    HearingSetup(Listener& listener, UserProfiles& profiles, const Clock& clock);
    HearingSetup(const HearingSetup&) = delete;
    HearingSetup& operator=(const HearingSetup&) = delete;

    // The devices offered now; the choice follows the profile.
    void FillDevices();
    // Another profile, or its tuning changed: its device and its strings' targets.
    void ApplyProfile();
    // The Setup tab came on screen (listen) or went (stop).
    void SetActive(bool active);
    bool Active() const { return active_; }

    // The user's choice in the device list.
    void ChooseDevice(int index);
    // A "Tune" button: string 1..6; the same string again, or 0, ends tuning.
    void Tune(int string);

    // The listener woke the window.
    void Refresh();
    // The housekeeping tick: a faded note's hold runs out even when nothing new is heard; and
    // where the system gave no eventfd to wake the window, the news is fetched here.
    void Housekeeping();
    // What the page shows for `hearing`; Refresh's work, open for tests.
    void Show(const Hearing& hearing);

    const HearingDisplay& Display() const { return display_; }
    std::function<void()> OnShow;

  private:
    std::string StoredDevice() const;
    // The device to listen to, or nothing for none.
    bool Listening(std::string& device) const;
    void Listen();
    void ShowStatus(const Hearing& hearing);
    void ShowMeter(const Hearing& hearing);
    void ShowTuner(const Hearing& hearing);
    void Publish();

    Listener& listener_;
    UserProfiles& profiles_;
    const Clock& clock_;
    std::vector<std::string> offered_;  // the devices offered at the last FillDevices
    bool active_ = false;
    std::string listeningTo_;  // the device Begin was given while active
    Hearing last_;
    HearingDisplay display_;
    // The tuner's last clear reading and when it was heard.
    double heardHz_ = 0.0;
    std::int64_t heardAt_ = 0;
};

}  // namespace kelwise
