#include "app/core/drill_runner.h"

#include "app/core/app_core.h"

namespace kelwise {

void BasicDrillRunner::StopAll() {
    core_.Context().midiOut.ResetMidiOut();
}

void BasicDrillRunner::Close() {
    core_.Context().playback.StopPlayback();
}

std::unique_ptr<DrillRunner> MakeDrillRunner(AppCore& core) {
    return std::make_unique<BasicDrillRunner>(core);
}

}  // namespace kelwise
