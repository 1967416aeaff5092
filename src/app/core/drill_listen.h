#pragma once
// Listening to a drill run off screen: the drill a drill link starts, prepared as the export
// prepares it, with a recording of the learner (its first sample at the first count-in click)
// fed through the strum analyser as the microphone, in virtual time, and every step that asks
// to play matched and judged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listening/drill_score.h"
#include "listening/drill_steps.h"
#include "listening/step_matcher.h"

namespace kelwise {

class TDataItem;
struct WavAudio;

struct ListenedDrill {
    DrillTimeline timeline;
    std::vector<StepVerdict> verdicts;  // one per timeline step
    DrillScore score;
    int strums = 0;  // strums heard in the recording, matched or not
};

// False, with the reason, when the link starts no drill. `offsetSeconds` is the input's
// calibrated round trip. A recording shorter than the drill leaves the later steps not heard.
bool ListenToDrill(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                   const WavAudio& input, double offsetSeconds, ListenedDrill& listened,
                   std::string& error);

// The steps the drill of `link` asks to play, as ListenToDrill matches them.
bool DrillTimelineOf(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                     DrillTimeline& timeline, std::string& error);

}  // namespace kelwise
