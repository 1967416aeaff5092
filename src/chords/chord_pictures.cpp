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

QImage ChordPictures::SmallDiagram(std::string_view name, const DiagramSettings& user) const {
    return smallDiagrams_.Draw(name, user);
}

QImage ChordPictures::BigDiagram(std::string_view name, const DiagramSettings& user) const {
    return DrawBigDiagram(name, user);
}

QImage ChordPictures::SkillStrip(std::string_view name) const {
    return DrawSkillStrip(name, verticalAtStartUp_);
}

const QImage& ChordPictures::SkillIcon(int level) const {
    return skillIcons_[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

bool ChordPictures::MapCellPicture(std::string_view name) {
    return mapCell_.Paint(name);
}

std::optional<QImage> ChordPictures::PictureFor(std::string_view name,
                                                const DiagramSettings& user) {
    if (MapCellPicture(name)) {
        return MapCellBitmap().copy();
    }
    if (StartsWithNoCase(name, "CHORD?")) {
        return SmallDiagram(name, user);
    }
    if (StartsWithNoCase(name, "BIGCHORD?")) {
        return BigDiagram(name, user);
    }
    if (name.starts_with(kSkillStripPrefix)) {
        return SkillStrip(name);
    }
    if (const std::optional<int> level = SkillIconLevel(name)) {
        return SkillIcon(*level);
    }
    return std::nullopt;
}

}  // namespace kelwise
