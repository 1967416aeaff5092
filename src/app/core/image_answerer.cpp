/*
 * Answers viewers' picture requests by name. It tries drawn sources first, then stored file
 * collections, and returns PNG bytes for anything it draws. Drawn pictures use the current
 * profile's diagram settings and the current scale_, both read when each request arrives.
 * PicturesForGroups hands out callbacks that capture this object, so the answerer must outlive
 * them.
 */
#include "app/core/image_answerer.h"

#include <QBuffer>

#include "app/core/app_context.h"
#include "app/core/notation_pictures.h"
#include "base/picture_scale.h"
#include "base/text_util.h"
#include "chords/picture_text.h"
#include "chords/skill_pictures.h"
#include "content/file_coll.h"
#include "practice/practice_plan.h"
#include "practice/progress_pictures.h"
#include "practice/user_settings.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Pictures are small and drawn again for every page: little compression, little time.
constexpr int kPngQuality = 90;

// A null image or a failed encoding both leave picture empty and return false, which lets the
// caller move on to the next source.
bool Answer(const QImage& image, std::string& picture) {
    picture = image.isNull() ? std::string() : DrawnPictureBytes(image);
    return !picture.empty();
}

}  // namespace

std::string DrawnPictureBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage file = picture;
    // The scale is written into the file only above 1, so a picture drawn at scale 1 carries no
    // scale key.
    if (ScaleOf(picture) > 1) {
        file.setText(kPictureScaleKey, QString::number(ScaleOf(picture)));
    }
    // An encoding failure yields empty bytes, which Answer treats as no answer.
    if (!file.save(&buffer, "PNG", kPngQuality)) {
        return {};
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

ImageAnswerer::ImageAnswerer(AppContext& context, const TFileColl& images,
                             std::vector<const TFileColl*> pageCollections)
    : context_(context), images_(images), pageCollections_(std::move(pageCollections)) {}

DiagramSettings ImageAnswerer::Settings() const {
    const TDAXUser& user = context_.CurrentUser();
    return DiagramSettings::FromProfile(Get(user, setting::kVerticalChords),
                                        Get(user, setting::kFretboardView),
                                        NotationFromListPosition(Get(user, setting::kNotation)));
}

void ImageAnswerer::SetPictureScale(int scale) {
    // Out-of-range values are clamped rather than rejected: 0 becomes 1, and anything above
    // kMaxPictureScale becomes kMaxPictureScale.
    scale_ = std::clamp(scale, 1, kMaxPictureScale);
}

bool ImageAnswerer::HImageRequest(std::string_view name, std::string& picture) {
    picture.clear();
    ChordPictures& pictures = *context_.pictures;
    // A name the map recognises ends the search here; if the cell cannot be drawn, false is
    // returned without trying any later source.
    if (pictures.MapCellPicture(name, scale_)) {
        return Answer(pictures.MapCellBitmap(), picture);
    }
    if (StartsWithNoCase(name, "CHORD?")) {
        if (Answer(pictures.SmallDiagram(name, Settings(), scale_), picture)) {
            return true;
        }
        // Only small diagrams report a drawing failure. The search then goes on, so a file of the
        // same name could still answer.
        if (OnDrawingFailed) {
            OnDrawingFailed();
        }
    }
    if (StartsWithNoCase(name, "BIGCHORD?") &&
        Answer(pictures.BigDiagram(name, Settings(), scale_), picture)) {
        return true;
    }
    if (IsNotationPictureName(name) &&
        Answer(NotationPicture(name, Settings().notation, scale_), picture)) {
        return true;
    }
    if (IsProgressPictureName(name) && Answer(ProgressChart(name), picture)) {
        return true;
    }
    if (images_.GetFile(name, picture)) {
        return true;
    }
    if (context_.groups.ImageFor(name, picture)) {
        return true;
    }
    for (const TFileColl* collection : pageCollections_) {
        if (collection->GetFile(name, picture)) {
            return true;
        }
    }
    // Cleared again so that a false result always leaves picture empty, whatever a failed source
    // may have written.
    picture.clear();
    return false;
}

QImage ImageAnswerer::ProgressChart(std::string_view name) {
    context_.groups.NumberChords();
    return ProgressPicture(name,
                           progress_.View(context_.CurrentUser(), PlanCatalogue(context_.groups),
                                          context_.platform.clock),
                           scale_);
}

GroupPictures ImageAnswerer::PicturesForGroups() {
    GroupPictures result;
    // Each callback reads Settings() and scale_ when it is called, so a later SetPictureScale also
    // applies to the groups' pictures.
    result.smallDiagram = [this](std::string_view name, std::string& picture) {
        return Answer(context_.pictures->SmallDiagram(name, Settings(), scale_), picture);
    };
    result.skillStrip = [this](std::string_view name, std::string& picture) {
        return Answer(context_.pictures->SkillStrip(name, scale_), picture);
    };
    result.skillIcon = [this](int level, std::string& picture) {
        return Answer(context_.pictures->SkillIcon(level, scale_), picture);
    };
    return result;
}

}  // namespace kelwise
