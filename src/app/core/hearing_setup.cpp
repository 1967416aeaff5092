/*
 * Turns the listener's Hearing snapshots into the HearingDisplay the Setup page shows, and starts
 * or stops the listener to follow the tab and the profile's device. Show is the one rendering
 * path: it rebuilds the device list, status, meter and tuner from one hearing, keeps that hearing
 * in last_, and calls OnShow only when the display differs from before. Tune, FillDevices,
 * ApplyProfile and Housekeeping re-render from last_ when nothing new is heard, while Refresh
 * renders the listener's latest hearing. The list layout built in Show is the index space
 * ChooseDevice reads. heardHz_ and heardAt_ carry the tuner's last clear pitch across hearings for
 * kTunerHoldMs.
 */
#include "app/core/hearing_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/numbers.h"
#include "music/note_names.h"
#include "music/tuning.h"
#include "practice/user_profiles.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

constexpr std::string_view kDefaultInputCaption = "Default input";
constexpr std::string_view kNoInputCaption = "None (no listening)";
constexpr std::string_view kNotConnected = " (not connected)";
// Louder than this without a clear pitch: something sounds, but not one string.
constexpr float kUnclearDb = -45.0f;

// Equal temperament from A4: MIDI 69 gives 440 Hz, 45 gives 110 Hz, and 37 gives about 69.3 Hz.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A note as the tuning editors name it: "E1" is the low string of a standard tuning.
std::string NoteWithOctave(Notation notation, int pitch, bool sharp) {
    // The octave is pitch / 12 rounded down, minus 2: pitch 40 gives 3 - 2 = 1, so "E1"; pitch 45
    // gives "A1".
    return std::string(NoteName(notation, pitch, sharp)) + std::to_string(FloorDiv(pitch, 12) - 2);
}

// One decimal place, as in "110.0" or "108.1".
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Only a count of exactly 1 stays singular: "1 cent", "2 cents", "0 cents".
std::string Plural(long count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace

HearingSetup::HearingSetup(Listener& listener, UserProfiles& profiles, const Clock& clock)
    : listener_(listener), profiles_(profiles), clock_(clock) {}

std::string HearingSetup::StoredDevice() const {
    return Get(profiles_.CurrentUser(), setting::kInputDevice);
}

// Fills `device` with the stored name, empty meaning the default input, and is false only for the
// "none" choice.
bool HearingSetup::Listening(std::string& device) const {
    device = StoredDevice();
    return device != kNoInputDevice;
}

void HearingSetup::FillDevices() {
    // A snapshot: devices plugged in later appear only after the next call. The page is redrawn
    // from the last hearing so that the list follows at once.
    offered_ = listener_.DeviceNames();
    Show(last_);
}

void HearingSetup::ApplyProfile() {
    // Listens only while the tab is on screen; Listen also stops the listener when the new profile
    // chose "none".
    if (active_) {
        Listen();
    }
    Show(last_);
}

void HearingSetup::SetActive(bool active) {
    // A repeated call does nothing, so the listener is not reopened or stopped twice.
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        FillDevices();
        Listen();
    } else {
        // Leaving the tab also ends tuning and drops the held reading, so coming back starts with
        // no string chosen.
        listener_.Stop();
        listeningTo_.clear();
        display_.tuneString = 0;
        heardHz_ = 0.0;
    }
    Refresh();
}

void HearingSetup::Listen() {
    std::string device;
    if (!Listening(device)) {
        listener_.Stop();
        // Clearing listeningTo_ makes the next device chosen open, even if it is the same one as
        // before.
        listeningTo_.clear();
        return;
    }
    // Begin is called only when the listener is stopped or the device changed, so repeated calls
    // from ApplyProfile or ChooseDevice do not reopen the same input.
    if (!listener_.Active() || device != listeningTo_) {
        listeningTo_ = device;
        listener_.Begin(device);
    }
}

void HearingSetup::ChooseDevice(int index) {
    // Indices follow the list Show built: 0 is the default input, 1..offered are the offered
    // devices, then the stored device marked not connected when there is one, and last "None".
    // With two devices offered and a stored unplugged one, the list has 5 entries: index 3 keeps
    // the stored name and index 4 stores "none".
    const int count = static_cast<int>(display_.devices.size());
    if (index < 0 || index >= count) {
        return;
    }
    // Index 0 matches no branch and stores the empty name, which selects the default input.
    std::string chosen;
    const auto offered = static_cast<int>(offered_.size());
    if (index == count - 1) {
        chosen = kNoInputDevice;
    } else if (index >= 1 && index <= offered) {
        chosen = offered_[static_cast<std::size_t>(index - 1)];
    } else if (index > offered) {
        // The stored device that is not connected: it stays chosen.
        chosen = StoredDevice();
    }
    Set(profiles_.CurrentUser(), setting::kInputDevice, chosen);
    // The choice is stored even while the tab is off screen; listening follows only when active.
    if (active_) {
        Listen();
    }
    Refresh();
}

void HearingSetup::Tune(int string) {
    // A toggle: Tune(5) and then Tune(5) again gives 5 and then 0, and any string outside 1..6
    // also ends tuning.
    display_.tuneString = string == display_.tuneString || string < 1 || string > 6 ? 0 : string;
    // The held reading belonged to the previous string, so it is dropped.
    heardHz_ = 0.0;
    Show(last_);
}

void HearingSetup::Refresh() {
    // The wake is cleared before the latest hearing is read, so news that arrives after the read
    // leaves it set for the next Refresh.
    listener_.Wake().Clear();
    Show(listener_.Latest());
}

void HearingSetup::Housekeeping() {
    // Without a wake descriptor (Fd below 0), the housekeeping tick polls the listener itself.
    if (active_ && listener_.Wake().Fd() < 0) {
        Refresh();
    } else if (heardHz_ > 0.0 && clock_.TickMs() - heardAt_ > kTunerHoldMs) {
        Show(last_);
    }
}

void HearingSetup::Show(const Hearing& hearing) {
    last_ = hearing;
    // The copy lets Publish run only when something visible changed.
    const HearingDisplay before = display_;
    // The device list and the choice.
    display_.devices.assign(1, std::string(kDefaultInputCaption));
    display_.devices.insert(display_.devices.end(), offered_.begin(), offered_.end());
    const std::string stored = StoredDevice();
    const auto found = std::find(offered_.begin(), offered_.end(), stored);
    // Empty stored name selects 0. A connected device selects its offered position plus 1: with
    // {mic, interface} offered, stored interface gives 2. An unknown name other than "none" gets
    // its own "(not connected)" entry before "None", and that entry is selected.
    if (stored.empty()) {
        display_.device = 0;
    } else if (found != offered_.end()) {
        display_.device = static_cast<int>(found - offered_.begin()) + 1;
    } else if (stored != kNoInputDevice) {
        display_.devices.push_back(stored + std::string(kNotConnected));
        display_.device = static_cast<int>(display_.devices.size()) - 1;
    }
    display_.devices.emplace_back(kNoInputCaption);
    // The "none" choice selects the last entry, which is added after any not-connected one.
    if (stored == kNoInputDevice) {
        display_.device = static_cast<int>(display_.devices.size()) - 1;
    }

    ShowStatus(hearing);
    ShowMeter(hearing);
    ShowTuner(hearing);
    if (!(display_ == before)) {
        Publish();
    }
}

void HearingSetup::ShowStatus(const Hearing& hearing) {
    std::string device;
    display_.statusIsProblem = false;
    // The profile's "none" overrides whatever state the hearing reports.
    if (!Listening(device)) {
        display_.status = "Listening is off: choose an input device for the meter and the tuner.";
        return;
    }
    switch (hearing.state) {
        case InputState::Off:
            display_.status = "Not listening.";
            break;
        case InputState::Opening:
            display_.status = "Opening the input...";
            break;
        case InputState::Listening:
            display_.status = "Listening to " + hearing.device + " (" +
                              std::to_string(hearing.sampleRate) + " Hz).";
            break;
        // Only Failed and Lost mark the status as a problem; the no-device reason gets its own
        // advice instead of the raw reason.
        case InputState::Failed:
            display_.statusIsProblem = true;
            display_.status =
                hearing.problem == kNoAudioInputReason
                    ? "No input device: connect a microphone or an instrument interface."
                    : "The input cannot be opened: " + hearing.problem + ".";
            break;
        case InputState::Lost:
            display_.statusIsProblem = true;
            display_.status = "The input stopped delivering sound; trying again...";
            break;
    }
}

void HearingSetup::ShowMeter(const Hearing& hearing) {
    const bool listening = hearing.state == InputState::Listening;
    // Maps the floor..0 dBFS range linearly onto 0..1: -30 dB gives (-30 + 60) / 60 = 0.5, -65 dB
    // falls below the floor and clamps to 0, and 0 dB gives 1.
    display_.level = listening
                         ? std::clamp((hearing.peakDb - kMeterFloorDb) / -kMeterFloorDb, 0.0f, 1.0f)
                         : 0.0f;
    display_.clipping = listening && hearing.clipping;
    // Clipping is checked first, then silence. -65 dB is above kSilenceDb, so it reads "-65 dB"
    // although the bar is empty; -120 dB reads "No sound".
    if (!listening) {
        display_.levelText.clear();
    } else if (hearing.clipping) {
        display_.levelText = "Clipping";
    } else if (hearing.peakDb < kSilenceDb) {
        display_.levelText = "No sound";
    } else {
        display_.levelText = std::to_string(std::lround(hearing.peakDb)) + " dB";
    }
}

void HearingSetup::ShowTuner(const Hearing& hearing) {
    const int string = display_.tuneString;
    // Every tuner field is reset first, so each early return leaves no needle or advice from an
    // earlier hearing.
    display_.needle = false;
    display_.cents = 0.0;
    display_.colour = TuneColour::None;
    display_.reading.clear();
    display_.advice.clear();
    if (string == 0) {
        display_.target.clear();
        return;
    }
    const TDAXUser& user = profiles_.CurrentUser();
    const std::string tuning = NormaliseTuning(Get(user, setting::kTuningNotes));
    // The concert-pitch offset is clamped to ±5 semitones.
    const int offset = Clamp(-5, Get(user, setting::kTransposition), 5);
    const Notation notation = NotationFromListPosition(Get(user, setting::kNotation));
    const std::string accidentals = Get(user, setting::kTuningAccidentals);
    // Accidentals are stored from string 6 down: string 6 reads index 0 and string 1 reads index
    // 5. Only an 'f' there names flats; a short or empty text names sharps.
    const auto at = static_cast<std::size_t>(6 - string);
    const bool sharp = at >= accidentals.size() || accidentals[at] != 'f';
    // String 6 of drop D (38) lowered by 1 is 37, shown as 69.3 Hz.
    const int targetPitch = TuningPitch(tuning, string) + offset;
    const double targetHz = MidiToHz(targetPitch);
    display_.target = "String " + std::to_string(string) + ": " +
                      NoteWithOctave(notation, targetPitch, sharp) + ", " + Decimal(targetHz) +
                      " Hz";

    // Without a listening input the held reading is dropped rather than kept.
    if (hearing.state != InputState::Listening) {
        heardHz_ = 0.0;
        display_.reading = "No input to listen to.";
        return;
    }
    const std::int64_t now = clock_.TickMs();
    // A clear pitch restarts the hold. An unclear hearing keeps the last pitch until more than
    // kTunerHoldMs has passed since it was heard.
    if (hearing.pitch.voiced) {
        heardHz_ = hearing.pitch.hz;
        heardAt_ = now;
    } else if (heardHz_ > 0.0 && now - heardAt_ > kTunerHoldMs) {
        heardHz_ = 0.0;
    }
    if (heardHz_ <= 0.0) {
        // Above kUnclearDb something sounds without a pitch, such as a chord or noise; below it,
        // nothing is heard.
        display_.reading = hearing.peakDb > kUnclearDb
                               ? "No clear note: play the string alone."
                               : "Nothing heard: play string " + std::to_string(string) + ".";
        return;
    }

    double cents = CentsBetween(heardHz_, targetHz);
    // A low string's octave harmonic can outweigh its fundamental: a reading close to an octave
    // of the target is read as the target.
    const double octaves = std::round(cents / 1200.0);
    // Only whole octaves that land within the needle's range are folded. Against a 110 Hz target,
    // 220 Hz plus 2 cents is 1202 cents, which rounds to 1 octave and leaves 2. A reading 110
    // cents sharp rounds to 0 octaves and is kept.
    if (octaves != 0.0 && std::abs(cents - 1200.0 * octaves) <= kNeedleCents) {
        cents -= 1200.0 * octaves;
    }
    const double off = std::abs(cents);
    display_.needle = true;
    // Beyond ±50 cents the needle pins to its end, while the advice below still uses the full
    // distance.
    display_.cents = std::clamp(cents, -kNeedleCents, kNeedleCents);
    display_.colour = off <= kInTuneCents  ? TuneColour::InTune
                      : off <= kCloseCents ? TuneColour::Close
                                           : TuneColour::Off;
    // The nearest MIDI note to what is heard: 108.1 Hz gives 69 + 12·log2(0.2457) ≈ 44.7, which
    // rounds to 45, A1.
    const int heardPitch = static_cast<int>(std::lround(69.0 + 12.0 * std::log2(heardHz_ / 440.0)));
    display_.reading =
        NoteWithOctave(notation, heardPitch, sharp) + " at " + Decimal(heardHz_) + " Hz";
    const std::string_view way = cents < 0.0 ? " flat: tune up" : " sharp: tune down";
    // Up to 3 cents is in tune. Under 50 cents the advice counts cents. From 50 on it counts
    // semitones, rounded and at least 1: 110 cents gives 1 semitone, and -200 cents gives 2.
    if (off <= kInTuneCents) {
        display_.advice = "In tune";
    } else if (off < kNeedleCents) {
        display_.advice = Plural(std::lround(off), "cent") + std::string(way);
    } else {
        display_.advice =
            Plural(std::max(1L, std::lround(off / 100.0)), "semitone") + std::string(way);
    }
}

void HearingSetup::Publish() {
    // Nothing is published while OnShow is unset.
    if (OnShow) {
        OnShow();
    }
}

}  // namespace kelwise
