#pragma once
// The flags and counters the parts of the window logic share.

#include <string>
#include <vector>

namespace kelwise {

// A drill link waiting for LaunchPendingDrill.
struct PendingDrill {
    int kind = 0;
    std::string text;
    bool listForm = false;
};

struct ShellState {
    // Set until the end of the first show: the housekeeping tick idles, refresh requests of the
    // course and group pages are ignored.
    bool StartingUp = true;
    // Set by the close query.
    bool Closing = false;
    // Counts chord auditions and drill starts; a pending audition step or release acts only while
    // the counter still holds its own value. -1 from the close on.
    int ChordPlayGeneration = 0;
    // The chord keys of the last drill launched from a link; the archive and group pages
    // highlight the chord or group with these keys.
    std::string DrillChordKeys;
    // The last drill link exactly as clicked, and the drill it asks for.
    std::string LastDrillLink;
    PendingDrill Pending;
    // The drill links of today's plan still to run after the drill in progress ("Start the
    // plan"); a rating moves on to the next, anything else ends the plan.
    std::vector<std::string> PlanQueue;
};

}  // namespace kelwise
