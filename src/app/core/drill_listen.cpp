#include "app/core/drill_listen.h"

#include <algorithm>
#include <array>
#include <span>

#include "app/core/drill_export.h"
#include "listening/strum_analyser.h"
#include "listening/wav_reader.h"
#include "music/tuning.h"
#include "practice/user_settings.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

constexpr std::size_t kBlock = 4096;
// Silence fed after the recording, so that a strum near its end completes its window.
constexpr double kTailSeconds = 0.5;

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

bool ListenToDrill(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                   const WavAudio& input, double offsetSeconds, ListenedDrill& listened,
                   std::string& error) {
    listened = ListenedDrill{};
    if (!DrillTimelineOf(link, profile, seed, listened.timeline, error)) {
        return false;
    }
    StepMatcher matcher(listened.timeline.steps, offsetSeconds);
    if (input.sampleRate > 0) {
        StrumAnalyser analyser(input.sampleRate);
        const StepChordChooser chooser(matcher, analyser.SampleRate());
        analyser.SetChooser(&chooser);
        std::array<StrumEvent, 16> events;
        const auto take = [&](std::span<const float> block) {
            const std::size_t found = analyser.Feed(block, events);
            for (std::size_t i = 0; i < found; ++i) {
                ++listened.strums;
                const double seconds = static_cast<double>(events[i].onset) / analyser.SampleRate();
                matcher.Offer(HeardStrum{seconds, events[i].levels});
            }
        };
        const std::span<const float> samples(input.samples);
        for (std::size_t at = 0; at < samples.size(); at += kBlock) {
            take(samples.subspan(at, std::min(kBlock, samples.size() - at)));
        }
        const std::vector<float> tail(
            static_cast<std::size_t>(kTailSeconds * analyser.SampleRate()), 0.0f);
        take(tail);
    }
    listened.verdicts = matcher.Verdicts();
    listened.score = ScoreDrill(listened.verdicts);
    return true;
}

}  // namespace kelwise
