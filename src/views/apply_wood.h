#pragma once
// Applies a wood choice to the fretboard: its picture, its colours and the light-wood shadows.

#include "views/fretboard_painter.h"
#include "views/wood_source.h"

namespace kelwise {

// A missing or undecodable picture (logged as "TVG.P2") keeps the wood the board shows, picture
// and colours; on a board without one yet it leaves the plain colour of the choice. Returns
// whether the picture was set.
bool ApplyWood(TVGuitar& guitar, FretboardPainter& painter, const WoodSource& woods, int wood);

}  // namespace kelwise
