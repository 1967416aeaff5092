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

class TDAXDrill;
class TDataItem;
struct WavAudio;

// A tempo the player's round brought: after step `afterStep` (the last of the round) settled,
// `seconds` from the first click.
struct FollowedTempo {
    int afterStep = 0;
    double seconds = 0.0;
    int from = 0;
    int to = 0;
};

struct ListenedDrill {
    DrillTimeline timeline;             // as last planned: with the tempo changes the run followed
    std::vector<StepVerdict> verdicts;  // one per timeline step
    DrillScore score;
    int strums = 0;  // strums heard in the recording, matched or not
    std::vector<FollowedTempo> tempoChanges;
};

// How the tempo of the drill of `link` follows the player, the drill loaded and started at
// `startTempo` with `stepsAsked` steps that ask to play. A progression goes by its time rounds
// and its rise per round (5 without one), up to its end tempo when it has one above the start;
// any other drill by rounds as long as its chord list (at least 4 steps) and 5 at a time,
// within the tempo slider's range.
FollowRule FollowRuleOf(std::string_view link, const TDAXDrill& drill, int startTempo,
                        int stepsAsked);

// False, with the reason, when the link starts no drill. `offsetSeconds` is the input's
// calibrated round trip. A recording shorter than the drill leaves the later steps not heard.
// With `followTempo` the tempo follows the player (FollowRuleOf) from the moment each round's
// last step has settled and its strum been reported (StrumAnalyser::kReportedWithinSeconds
// after its window closed), and the steps after a change are planned again at the new tempo.
bool ListenToDrill(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                   const WavAudio& input, double offsetSeconds, ListenedDrill& listened,
                   std::string& error, bool followTempo = false);

// The steps the drill of `link` asks to play, as ListenToDrill matches them.
bool DrillTimelineOf(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                     DrillTimeline& timeline, std::string& error);

}  // namespace kelwise
