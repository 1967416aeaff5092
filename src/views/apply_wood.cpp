#include "views/apply_wood.h"

namespace kelwise {

bool ApplyWood(TVGuitar& guitar, FretboardPainter& painter, const WoodSource& woods, int wood) {
    guitar.ApplyWoodLook(wood);
    return painter.SetWoodBytes(woods.WoodBytes(wood));
}

}  // namespace kelwise
