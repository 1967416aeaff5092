#pragma once
// The pictures the pages ask for by name. The first source that answers wins:
//   1. knowledge-map cells ("Object=Map;..."),
//   2. small chord diagrams ("CHORD?..."),
//   3. big chord diagrams ("BIGCHORD?..."),
//   4. the chord on a staff or a keyboard ("STAFF?...", "KEYBOARD?..."), the Progress page's
//      charts of the current profile ("PROGRESS?calendar" ...),
//   5. the picture collection ImgColl,
//   6. the chord groups' pictures (diagrams again, skill strips "SKL:...", icons "ChordSkill0-5"),
//   7. the page engines' collections, the course first.
// Drawn pictures reach the viewers as PNG files: a viewer reads them exactly, which it does not
// do for the 16-bit bitmaps the chord library draws. They are drawn at the picture scale of the
// screen, which the file carries (base/picture_scale.h). UI thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "chords/diagram_settings.h"
#include "practice/group_pictures.h"
#include "practice/progress_page.h"

namespace kelwise {

class AppContext;
class TFileColl;
class THtmlPages;

// The file bytes a viewer gets for a drawn picture.
std::string DrawnPictureBytes(const QImage& picture);

class ImageAnswerer {
  public:
    ImageAnswerer(AppContext& context, const TFileColl& images,
                  std::vector<const TFileColl*> pageCollections);

    // True with the picture's file bytes in `picture`; false (and `picture` empty) when no
    // source knows the name.
    bool HImageRequest(std::string_view name, std::string& picture);

    // The pictures the chord groups answer, drawn by the chord library.
    GroupPictures PicturesForGroups();

    // Device pixels a picture pixel for the pictures drawn from now on (1 .. 4).
    void SetPictureScale(int scale);
    int PictureScale() const { return scale_; }

    // A small diagram that could not be drawn; the window says "Image error".
    std::function<void()> OnDrawingFailed;

  private:
    DiagramSettings Settings() const;
    QImage ProgressChart(std::string_view name);

    AppContext& context_;
    const TFileColl& images_;
    std::vector<const TFileColl*> pageCollections_;
    int scale_ = 1;
    ProgressViewCache progress_;
};

}  // namespace kelwise
