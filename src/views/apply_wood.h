#pragma once
// Applies a wood choice to the fretboard: its picture, its colours and the light-wood shadows.

#include "views/fretboard_painter.h"
#include "views/wood_source.h"

namespace kelwise {

// A missing or undecodable picture leaves the plain colour of the choice (logged as "TVG.P2").
// Returns whether the picture was set.
bool ApplyWood(TVGuitar& guitar, FretboardPainter& painter, const WoodSource& woods, int wood);

}  // namespace kelwise
