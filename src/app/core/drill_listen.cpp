/*
 * Checks a recorded performance against the drill a link would start. DrillTimelineOf gives only
 * the expected steps. ListenToDrill prepares the drill as an export does and plans the steps. It
 * feeds the recording in blocks of 4096 samples to StrumAnalyser and offers each strum found to a
 * StepMatcher. With tempo following, after each block TempoFollower may change the tempo for each
 * settled round. The steps are then planned again with every shift, and all strums are offered to
 * a fresh matcher. The final verdicts are scored.
 */
#include "app/core/drill_listen.h"

#include <algorithm>
#include <array>
#include <span>

#include "app/core/drill_export.h"
#include "listening/strum_analyser.h"
#include "listening/wav_reader.h"
#include "music/tuning.h"
#include "playback/tempo.h"
#include "practice/progression_drill.h"
#include "practice/progression_link.h"
#include "practice/user_settings.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

constexpr std::size_t kBlock = 4096;
// Silence fed after the recording, so that a strum near its end completes its window.
constexpr double kTailSeconds = 0.5;
// A drill's time round when the tempo follows the player: its chord list, but never so few
// steps that one strum swings the share.
constexpr int kMinFollowRound = 4;

}  // namespace

bool DrillTimelineOf(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                     DrillTimeline& timeline, std::string& error) {
    PreparedDrill prepared;
    if (!PrepareDrillOffline(link, profile, seed, prepared, error)) {
        return false;
    }
    timeline = ExpectedSteps(prepared.drill, *prepared.clock, prepared.played.tempo,
                             prepared.played.countInBeats,
                             NormaliseTuning(Get(profile, setting::kTuningNotes)));
    return true;
}

// Default: the full tempo range, and rounds the size of the chord list but at least 4 steps. For a
// progression, a round is the steps asked divided by the number of rounds. For example, 48 steps
// over 3 rounds gives 16. The link's step and end tempo are used only when the step is positive
// and the end lies above the start tempo. A link that does not parse keeps the default.
FollowRule FollowRuleOf(std::string_view link, const TDAXDrill& drill, int startTempo,
                        int stepsAsked) {
    FollowRule rule;
    rule.low = kTempoLow;
    rule.high = kTempoHigh;
    rule.roundSteps = std::max(kMinFollowRound, drill.ChordCount());
    if (!IsProgressionLink(link)) {
        return rule;
    }
    const Parsed<ProgressionLink> parsed = ParseProgressionLink(link);
    if (!parsed) {
        return rule;
    }
    const int rounds =
        std::max<int>(1, static_cast<int>(ProgressionRoundTempos(*parsed, startTempo).size()));
    rule.roundSteps = std::max(1, stepsAsked / rounds);
    if (parsed->mmStep > 0) {
        rule.step = parsed->mmStep;
    }
    if (parsed->mmEnd > startTempo) {
        rule.high = parsed->mmEnd;
    }
    return rule;
}

bool ListenToDrill(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                   const WavAudio& input, double offsetSeconds, ListenedDrill& listened,
                   std::string& error, bool followTempo) {
    // Cleared first, so a failure leaves an empty result.
    listened = ListenedDrill{};
    PreparedDrill prepared;
    if (!PrepareDrillOffline(link, profile, seed, prepared, error)) {
        return false;
    }
    if (followTempo) {
        HoldFollowedTempo(*prepared.clock);
    }
    const StepPlanner planner(prepared.drill, *prepared.clock, prepared.played.tempo,
                              prepared.played.countInBeats,
                              NormaliseTuning(Get(profile, setting::kTuningNotes)));
    listened.timeline = planner.Plan();
    StepMatcher matcher(listened.timeline.steps, offsetSeconds);
    TempoFollower follower(FollowRuleOf(link, prepared.drill, prepared.played.tempo,
                                        static_cast<int>(listened.timeline.steps.size())));
    std::vector<TempoShift> shifts;
    std::vector<HeardStrum> heard;
    int tempo = prepared.played.tempo;

    // Each round settled by `now` (input time), with its strums reported, sets the tempo from
    // the moment the last could have been; the steps after are planned again and every strum
    // offered anew.
    const auto follow = [&](double now) {
        // A step counts as settled only once its strum could have been reported, that is, by `now`
        // less the analyser's report delay.
        const int settled = matcher.SettledBy(now - StrumAnalyser::kReportedWithinSeconds);
        while (const std::optional<int> next =
                   follower.NextRound(matcher.Verdicts(), settled, tempo)) {
            // An unchanged tempo records nothing, and the loop asks about the next round.
            if (*next == tempo) {
                continue;
            }
            // The last step of the latest finished round. For example, after 2 rounds of 16 steps
            // it is step 31. The new tempo starts when that step's match window closes, plus the
            // offset and the report delay.
            const int last = follower.RoundsDone() * follower.Rule().roundSteps - 1;
            const ExpectedStep& step = matcher.Steps()[static_cast<std::size_t>(last)];
            const double at = step.seconds + StepMatcher::kDefaultWindowBeats * step.beatSeconds +
                              offsetSeconds + StrumAnalyser::kReportedWithinSeconds;
            listened.tempoChanges.push_back({step.number, at, tempo, *next});
            shifts.push_back({at, *next});
            tempo = *next;
            // Steps are planned again with every shift so far. A fresh matcher then hears every
            // strum again, so earlier strums are judged against the new times.
            listened.timeline = planner.Plan(shifts);
            matcher = StepMatcher(listened.timeline.steps, offsetSeconds);
            for (const HeardStrum& strum : heard) {
                matcher.Offer(strum);
            }
        }
    };

    // With a sample rate of 0 nothing is analysed, and the verdicts are those of a matcher that
    // heard no strum.
    if (input.sampleRate > 0) {
        StrumAnalyser analyser(input.sampleRate);
        const StepChordChooser chooser(matcher, analyser.SampleRate());
        analyser.SetChooser(&chooser);
        // Up to 16 strums are taken from each block.
        std::array<StrumEvent, 16> events;
        std::size_t fed = 0;
        const auto take = [&](std::span<const float> block) {
            const std::size_t found = analyser.Feed(block, events);
            fed += block.size();
            for (std::size_t i = 0; i < found; ++i) {
                ++listened.strums;
                // The onset is a sample index, turned into seconds of input time.
                const double seconds = static_cast<double>(events[i].onset) / analyser.SampleRate();
                heard.push_back(HeardStrum{seconds, events[i].levels});
                matcher.Offer(heard.back());
            }
            if (followTempo) {
                follow(static_cast<double>(fed) / analyser.SampleRate());
            }
        };
        const std::span<const float> samples(input.samples);
        for (std::size_t at = 0; at < samples.size(); at += kBlock) {
            take(samples.subspan(at, std::min(kBlock, samples.size() - at)));
        }
        // Half a second of silence, so that a strum near the end completes its window.
        const std::vector<float> tail(
            static_cast<std::size_t>(kTailSeconds * analyser.SampleRate()), 0.0f);
        take(tail);
    }
    listened.verdicts = matcher.Verdicts();
    listened.score = ScoreDrill(listened.verdicts);
    return true;
}

}  // namespace kelwise
