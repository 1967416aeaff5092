#pragma once
// The pictures the chord library draws for the pages, by picture name: knowledge map cells
// ("Object=Map;..."), small chord diagrams ("CHORD?..."), big chord diagrams ("BIGCHORD?..."),
// skill strips ("SKL:...") and skill icons ("ChordSkill0" .. "ChordSkill5").
//
// One object lives for the program's run (made after the application object, as it draws
// text); it keeps the diagram grids, the skill icons and the map cell picture. UI thread only.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

#include "chords/diagram_settings.h"
#include "chords/map_cell_picture.h"
#include "chords/small_diagram.h"

namespace kelwise {

class ChordPictures {
  public:
    // `verticalAtStartUp`: the profile's diagram orientation when the program started, which
    // sets the height of the skill strips.
    explicit ChordPictures(bool verticalAtStartUp);

    // Every picture is drawn at `scale` device pixels a pixel (see picture_text.h); files and
    // tests use 1, the screen its own.

    // The small diagram for a "CHORD?" name.
    QImage SmallDiagram(std::string_view name, const DiagramSettings& user, int scale = 1) const;
    // The big diagram for a "BIGCHORD?" name.
    QImage BigDiagram(std::string_view name, const DiagramSettings& user, int scale = 1) const;
    // The skill strip for an "SKL:" name.
    QImage SkillStrip(std::string_view name, int scale = 1) const;
    // The icon of a level 0..5.
    QImage SkillIcon(int level, int scale = 1) const;
    // The map cell for an "Object=Map" name, drawn into the one cell picture; false for any
    // other name.
    bool MapCellPicture(std::string_view name, int scale = 1);
    const QImage& MapCellBitmap() const { return mapCell_.Bitmap(); }

    // The picture for any of the names above, tried in the order the viewers' image requests
    // try them; none for a name the chord library does not draw.
    std::optional<QImage> PictureFor(std::string_view name, const DiagramSettings& user);

  private:
    bool verticalAtStartUp_;
    SmallDiagrams smallDiagrams_;
    std::array<QImage, 6> skillIcons_;
    MapCellPainter mapCell_;
};

}  // namespace kelwise
