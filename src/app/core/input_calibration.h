#pragma once
// Measuring the input's round trip: the learner strums along with eight clicks played through
// the ordinary MIDI output while the listener hears the strums. The delay from each click to
// its strum (the output's latency, the input's and the player's reaction together) is stored
// for the input device in the profile, and every listening drill moves its strums earlier by
// it. When too few strums come, the previous value stays and the learner is told so.
//
// The clicks are timer continuations on the UI thread; the strums arrive from the listener
// (ListenerWoke, and the housekeeping tick). UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/continuations.h"

namespace kelwise {

class AppContext;

struct CalibrationProgress {
    bool running = false;
    int clicks = 0;  // played so far, of kCalibrationClicks
    int strums = 0;  // heard so far
    // What the dialog says: what to do while it runs, the outcome when done.
    std::string message;
    bool measured = false;  // done with a new value
    int offsetMs = 0;       // the value stored (new or kept)
    bool operator==(const CalibrationProgress&) const = default;
};

class InputCalibration {
  public:
    // Time for the device to open before the first click, and one click every kClickMs (80
    // beats a minute); the strum of the last click is waited for kTailMs.
    static constexpr int kOpenMs = 1500;
    static constexpr int kClickMs = 750;
    static constexpr int kTailMs = 800;

    explicit InputCalibration(AppContext& context);
    InputCalibration(const InputCalibration&) = delete;
    InputCalibration& operator=(const InputCalibration&) = delete;

    // Listens to the profile's input and clicks; `done` runs once it ended (also on Cancel).
    void Start(std::function<void()> done = {});
    // Ends a calibration under way; `notify`: its `done` runs (not while the program closes).
    void Cancel(bool notify = true);
    bool Running() const { return progress_.running; }
    // Strums heard since the last call.
    void ListenerWoke();

    const CalibrationProgress& Progress() const { return progress_; }
    std::function<void(const CalibrationProgress&)> OnProgress;

  private:
    void Click(int generation);
    void Finish(int generation);
    void End(bool notify = true);
    void Changed();

    AppContext& context_;
    Continuations later_;
    CalibrationProgress progress_;
    std::string device_;
    std::vector<double> clickSeconds_;
    std::vector<double> strumSeconds_;
    std::function<void()> done_;
    int generation_ = 0;
};

}  // namespace kelwise
