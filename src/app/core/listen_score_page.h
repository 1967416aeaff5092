#pragma once
// The score of a listening drill on its rating page: chords right of chords asked, the strings
// most often wrong on a small six-string diagram, the timing's mean and spread, and the
// rating the score suggests (which the page highlights; the learner still chooses).

#include <string>

#include "listening/drill_score.h"

namespace kelwise {

// The score's part of the page, placed above the rating choices.
std::string ListenScoreHtml(const DrillScore& score);

}  // namespace kelwise
