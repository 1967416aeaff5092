/*
 * Turns a progression link into a playable run for a profile. PrepareProgressionRun reads the
 * link, resolves it to a progression and builds a shape planner limited to the profile's fret
 * range; the first of these steps to fail passes its error straight back. It then plans with the
 * pins, derives the rating key, chooses the start tempo, and lists the tempo of each time round.
 */
#include "app/core/progression_launch.h"

#include <algorithm>

#include "app/core/setup_tab.h"
#include "base/numbers.h"
#include "playback/tempo.h"
#include "practice/progression_drill.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"

namespace kelwise {

int ProgressionMaxFret(const TDataItem& profile) {
    // A stored max fret outside kMinMaxFret..kMaxMaxFret is replaced by kDefaultMaxFret.
    return InRangeOr(kMinMaxFret, Get(profile, setting::kMaxFret), kMaxMaxFret, kDefaultMaxFret);
}

Parsed<ProgressionRun> PrepareProgressionRun(std::string_view link, const TDAXChords& archive,
                                             const TDataItem& profile,
                                             const std::vector<int>& pins) {
    Parsed<ProgressionLink> parsed = ParseProgressionLink(link);
    if (!parsed) {
        return parsed.error();
    }
    Parsed<Progression> progression = LinkProgression(*parsed);
    if (!progression) {
        return progression.error();
    }
    ShapeChoiceOptions options;
    options.voicings = parsed->voicings;
    options.maxFret = ProgressionMaxFret(profile);
    Parsed<ShapePlanner> planner = ShapePlanner::Make(*progression, archive, options);
    if (!planner) {
        return planner.error();
    }
    ProgressionRun run;
    run.link = std::string(link);
    run.parsed = *parsed;
    run.plan = planner->Plan(pins);
    run.key = ProgressionSkillKey(run.parsed);
    // A tempo in the link wins; otherwise the tempo stored for this progression's key is used,
    // pinned to kTempoLow..kTempoHigh.
    run.startTempo = run.parsed.mm > 0
                         ? run.parsed.mm
                         : std::clamp(GetItemTempo(profile, run.key), kTempoLow, kTempoHigh);
    // The round tempos start from whichever start tempo was chosen above.
    run.tempos = ProgressionRoundTempos(run.parsed, run.startTempo);
    return run;
}

std::string ProgressionChordNames(const ShapePlan& plan) {
    std::string names;
    for (const PlannedChord& chord : plan.chords) {
        // Example: chords Cm7, F7 and Bbmaj7 give "Cm7 F7 Bbmaj7"; an empty plan gives "".
        names += (names.empty() ? "" : " ") + chord.name;
    }
    return names;
}

}  // namespace kelwise
