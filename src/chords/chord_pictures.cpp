/*
 * Hands out the chord library's pictures by name, passing each kind to its own drawing code. The
 * skill icons at scale 1 are drawn once in the constructor and reused. The map cell is painted
 * into one shared picture, which PictureFor copies out.
 */
#include "chords/chord_pictures.h"

#include <algorithm>

#include "base/text_util.h"
#include "chords/big_diagram.h"
#include "chords/skill_pictures.h"

namespace kelwise {

ChordPictures::ChordPictures(bool verticalAtStartUp) : verticalAtStartUp_(verticalAtStartUp) {
    for (int level = 0; level < static_cast<int>(skillIcons_.size()); ++level) {
        skillIcons_[static_cast<std::size_t>(level)] = DrawSkillIcon(level);
    }
}

QImage ChordPictures::SmallDiagram(std::string_view name, const DiagramSettings& user,
                                   int scale) const {
    return smallDiagrams_.Draw(name, user, scale);
}

QImage ChordPictures::BigDiagram(std::string_view name, const DiagramSettings& user,
                                 int scale) const {
    return DrawBigDiagram(name, user, scale);
}

QImage ChordPictures::SkillStrip(std::string_view name, int scale) const {
    return DrawSkillStrip(name, verticalAtStartUp_, scale);
}

QImage ChordPictures::SkillIcon(int level, int scale) const {
    // Levels outside 0..5 draw the nearest end icon; only scale 1 uses the cache.
    level = std::clamp(level, 0, 5);
    return scale == 1 ? skillIcons_[static_cast<std::size_t>(level)] : DrawSkillIcon(level, scale);
}

bool ChordPictures::MapCellPicture(std::string_view name, int scale) {
    return mapCell_.Paint(name, scale);
}

std::optional<QImage> ChordPictures::PictureFor(std::string_view name,
                                                const DiagramSettings& user) {
    // Map cells are tried first, so a "CHORD?Object=Map" name gives a map cell, not a diagram.
    if (MapCellPicture(name)) {
        // copy() takes the pixels out of the one cell picture, which the next map request paints
        // over.
        return MapCellBitmap().copy();
    }
    if (StartsWithNoCase(name, "CHORD?")) {
        return SmallDiagram(name, user);
    }
    if (StartsWithNoCase(name, "BIGCHORD?")) {
        return BigDiagram(name, user);
    }
    // Unlike the diagram prefixes, the strip prefix is matched case-sensitively.
    if (name.starts_with(kSkillStripPrefix)) {
        return SkillStrip(name);
    }
    if (const std::optional<int> level = SkillIconLevel(name)) {
        return SkillIcon(*level);
    }
    return std::nullopt;
}

}  // namespace kelwise
