/*
 * Chooses between the painter's two setters: SetWoodBytes on a board with no picture yet, and
 * ChangeWoodBytes, followed by the look, on one that already has a picture.
 */
#include "views/apply_wood.h"

namespace kelwise {

bool ApplyWood(TVGuitar& guitar, FretboardPainter& painter, const WoodSource& woods, int wood) {
    if (!painter.HasWood()) {
        guitar.ApplyWoodLook(wood);
        return painter.SetWoodBytes(woods.WoodBytes(wood));
    }
    if (!painter.ChangeWoodBytes(woods.WoodBytes(wood))) {
        return false;
    }
    guitar.ApplyWoodLook(wood);
    return true;
}

}  // namespace kelwise
