/*
 * Measures how late the input hears a strum after a MIDI click it played. Start opens MIDI output
 * and the listener, then schedules kCalibrationClicks clicks kClickMs apart after kOpenMs,
 * timestamping each one. Strums drained from the listener are collected, and Finish runs kTailMs
 * after the last click to compute the offset, which it stores for the chosen and opened device
 * pair. Every scheduled callback carries the generation it was made in; End bumps generation_, so
 * leftover callbacks do nothing. OnProgress receives each change, and the done callback runs at
 * most once, only when the run ends with notification.
 */
#include "app/core/input_calibration.h"

#include <cmath>
#include <utility>

#include "app/core/app_context.h"
#include "app/core/drill_listening.h"
#include "listening/latency_calibration.h"
#include "playback/midi_message.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

// The count-in's click: a side stick, loud enough to strum to.
constexpr int kClickNote = 37;
constexpr int kClickVelocity = 100;

// For example, 42 becomes "42 ms".
std::string OffsetText(int offsetMs) {
    return std::to_string(offsetMs) + " ms";
}

}  // namespace

InputCalibration::InputCalibration(AppContext& context)
    : context_(context), later_(context.platform.scheduler) {}

void InputCalibration::Start(std::function<void()> done) {
    // Ends any earlier run silently; that run's done callback is dropped without being called.
    Cancel(false);
    done_ = std::move(done);
    TDAXUser& user = context_.CurrentUser();
    device_ = Get(user, setting::kInputDevice);
    clickSeconds_.clear();
    strumSeconds_.clear();
    progress_ = {};
    progress_.running = true;
    // Until a new value is measured, the progress shows the stored offset for this device pair, or
    // 0 if none is stored.
    progress_.offsetMs =
        InputOffsetFor(user, device_, context_.listener.Latest().device).value_or(0);
    progress_.message =
        "Strum any chord with each of the " + std::to_string(kCalibrationClicks) + " clicks.";
    context_.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                    Get(user, setting::kInstrument));
    context_.listener.SetExpected(std::nullopt);
    context_.listener.Begin(device_);
    // The generation is captured by the callbacks, so a later Start or End makes this run's
    // pending clicks return early.
    const int generation = ++generation_;
    later_.After(kOpenMs, [this, generation] { Click(generation); });
    Changed();
}

void InputCalibration::Click(int generation) {
    if (generation != generation_ || !progress_.running) {
        return;
    }
    // Strums heard so far are collected before the click's time is recorded.
    ListenerWoke();
    context_.midiOut.SendNoteOn(kClickNote, kPercussionChannel, kClickVelocity);
    // Click times and strum onsets are both converted to seconds before being handed to
    // CalibrationOffset.
    clickSeconds_.push_back(static_cast<double>(context_.platform.clock.TickMs()) / 1000.0);
    ++progress_.clicks;
    Changed();
    if (progress_.clicks < kCalibrationClicks) {
        later_.After(kClickMs, [this, generation] { Click(generation); });
    } else {
        later_.After(kTailMs, [this, generation] { Finish(generation); });
    }
}

void InputCalibration::ListenerWoke() {
    if (!progress_.running) {
        return;
    }
    // The listener's strums are taken on each call, so strums dropped before the first click are
    // gone for good.
    const std::vector<TimedStrum> strums = context_.listener.TakeStrums();
    // Strums before the first click are the learner trying the guitar: they answer nothing.
    for (const TimedStrum& strum : strums) {
        if (!clickSeconds_.empty()) {
            strumSeconds_.push_back(static_cast<double>(strum.onsetNs) / 1e9);
        }
    }
    if (!strums.empty()) {
        // Counts only the strums that were kept, not every strum the listener reported.
        progress_.strums = static_cast<int>(strumSeconds_.size());
        Changed();
    }
}

void InputCalibration::Finish(int generation) {
    if (generation != generation_ || !progress_.running) {
        return;
    }
    ListenerWoke();
    // The value belongs to the device the choice stood for: the default input may be another
    // device tomorrow.
    const std::string opened = context_.listener.Latest().device;
    // Reset to the stored value for the opened device, so an unmeasured run reports the value that
    // is actually kept.
    progress_.offsetMs = InputOffsetFor(context_.CurrentUser(), device_, opened).value_or(0);
    const std::optional<double> offset = CalibrationOffset(clickSeconds_, strumSeconds_);
    if (offset) {
        // Converted from seconds and rounded, so 0.0426 s becomes 43 ms.
        progress_.offsetMs = static_cast<int>(std::lround(*offset * 1000.0));
        progress_.measured = true;
        StoreInputOffsetFor(context_.CurrentUser(), device_, opened, progress_.offsetMs);
        progress_.message = "Done: the input hears " + OffsetText(progress_.offsetMs) +
                            " after the click. Drills allow for it.";
    } else {
        progress_.message =
            std::string(kCalibrationKept) + " (" + OffsetText(progress_.offsetMs) + ")";
        context_.log.LogError(0, "Input calibration: too few strums heard (" +
                                     std::to_string(strumSeconds_.size()) + ")");
    }
    End();
}

void InputCalibration::Cancel(bool notify) {
    // A cancel with nothing running changes nothing. Start passes false so that the old run
    // neither reports progress nor calls its done callback.
    if (progress_.running) {
        progress_.message = "Calibration cancelled: the previous value is kept.";
        End(notify);
    }
}

void InputCalibration::End(bool notify) {
    // The bump invalidates any Click or Finish still scheduled.
    ++generation_;
    progress_.running = false;
    context_.listener.Stop();
    // done_ is emptied before the callback runs, so a callback that calls Start again installs its
    // own done callback without it being cleared afterwards.
    std::function<void()> done = std::exchange(done_, {});
    if (notify) {
        Changed();
        if (done) {
            done();
        }
    }
}

void InputCalibration::Changed() {
    if (OnProgress) {
        OnProgress(progress_);
    }
}

}  // namespace kelwise
