// Arbitrary picture names for every kind of chord picture: whatever a page or a link names,
// drawing never crashes, hangs or grows without bound, and every picture has one of the sizes
// of its kind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chords/big_diagram.h"
#include "chords/chord_pictures.h"
#include "chords/picture_file.h"
#include "chords/skill_pictures.h"

#include "testing/gui_application.h"

namespace {

using namespace kelwise;

void Expect(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool OneOf(QSize size, std::initializer_list<QSize> sizes) {
    for (QSize s : sizes) {
        if (size == s) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OffscreenGuiApplication();
    // The first byte sets the user's orientation; the rest is the name.
    const int flags = size > 0 ? data[0] : 0;
    const std::string_view name(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                size > 0 ? size - 1 : 0);
    DiagramSettings user;
    user.vertical = (flags & 1) != 0;
    user.leftHanded = (flags & 2) != 0;
    user.headstockRight = (flags & 4) != 0;
    ChordPictures pictures((flags & 8) != 0);

    const QImage small = pictures.SmallDiagram(name, user);
    Expect(OneOf(small.size(), {{57, 79}, {57, 54}, {55, 72}, {55, 57}}));
    Expect(!BmpFileBytes(small).empty());

    const QImage big = pictures.BigDiagram(name, user);
    Expect(OneOf(big.size(), {{133, 165}, {165, 133}}));

    const QImage strip = pictures.SkillStrip(name);
    Expect(strip.size() == QSize(10, (flags & 8) != 0 ? 79 : 72));

    if (pictures.MapCellPicture(name)) {
        Expect(pictures.MapCellBitmap().size() == QSize(35, 35));
    }
    if (const std::optional<int> level = SkillIconLevel(name)) {
        Expect(*level >= 0 && *level <= 5);
    }
    if (const std::optional<QImage> any = pictures.PictureFor(name, user)) {
        Expect(!any->isNull());
        Expect(!BmpFileBytes(*any).empty());
    }
    return 0;
}
