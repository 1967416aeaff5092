#include "app/core/image_answerer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/core/core_test_support.h"
#include "base/picture_scale.h"
#include "content/built_in_content.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using testing::CoreHarness;

QImage Decoded(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()));
}

bool IsPng(const std::string& bytes) {
    return bytes.starts_with("\x89PNG");
}

struct Answers {
    ScratchFolder folder{"kelwise-images"};
    CoreHarness h{folder.Path()};
    std::string Get(std::string_view name) {
        std::string picture = "stale";
        EXPECT_TRUE(h.core.HImageRequest(name, picture)) << name;
        return picture;
    }
};

TEST(ImageAnswerer, EachKindOfNameComesFromItsSourceInChainOrder) {
    Answers a;
    TFileColl images;
    ASSERT_TRUE(LoadBuiltIn(images, "ImgColl"));
    TFileColl course;
    ASSERT_TRUE(LoadBuiltIn(course, "hpCourse100"));
    TFileColl help;
    ASSERT_TRUE(LoadBuiltIn(help, "hpSystem"));

    struct Case {
        std::string name;
        std::string bytes;  // the collection entry; empty for a drawn picture
        QSize size;         // of a drawn picture
    };
    const Case cases[] = {
        {"Object=Map;GIndex=3;Skill=111222333;", "", {35, 35}},
        {"CHORD?C6=022100;Name=maj;Root=4;Fret=8;", "", {}},
        {"BIGCHORD?Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=5;Vert=0", "", {165, 133}},
        {"SKL:524", "", {}},
        {"ChordSkill1", "", {11, 11}},
        // A collection entry wins over a drawn picture of the same name.
        {"ChordSkill4", images.GetFileText("ChordSkill4"), {}},
        {"braces.bmp", images.GetFileText("braces.bmp"), {}},
        {"STRINGS.BMP", course.GetFileText("STRINGS.BMP"), {}},
        {"STRUM44.BMP", help.GetFileText("STRUM44.BMP"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string picture = a.Get(c.name);
        if (!c.bytes.empty()) {
            EXPECT_EQ(picture, c.bytes);
            continue;
        }
        EXPECT_TRUE(IsPng(picture));
        const QImage image = Decoded(picture);
        ASSERT_FALSE(image.isNull());
        if (c.size.isValid()) {
            EXPECT_EQ(image.size(), c.size);
        }
    }

    std::string picture = "stale";
    EXPECT_FALSE(a.h.core.HImageRequest("NOSUCH.BMP", picture));
    EXPECT_EQ(picture, "");
    EXPECT_FALSE(a.h.core.HImageRequest("", picture));
}

// The page "Finding the root" names notes by their frets, so the position dots of its picture
// must stay in sight beside the note boxes of the 4th string, the octave fret with two dots.
TEST(ImageAnswerer, RootsPictureShowsEveryPositionDot) {
    Answers a;
    const QImage roots = Decoded(a.Get("ROOTS.BMP"));
    ASSERT_EQ(roots.size(), QSize(420, 180));
    const QColor dot(0xC9, 0xB0, 0x88);
    // A point just below each dot's centre, toward the note boxes of the string beneath it.
    const QPoint points[] = {{113, 94}, {176, 94}, {239, 94}, {302, 94}, {396, 70}, {396, 118}};
    for (const QPoint& at : points) {
        SCOPED_TRACE(::testing::Message() << at.x() << "," << at.y());
        const QColor seen = roots.pixelColor(at);
        EXPECT_NEAR(seen.red(), dot.red(), 8);
        EXPECT_NEAR(seen.green(), dot.green(), 8);
        EXPECT_NEAR(seen.blue(), dot.blue(), 8);
    }
}

TEST(ImageAnswerer, BigDiagramsFollowTheProfileUnlessTheNameSays) {
    Answers a;
    Set(a.h.User(), setting::kVerticalChords, true);
    EXPECT_EQ(Decoded(a.Get("BIGCHORD?Chord=-0212-")).size(), QSize(133, 165));
    EXPECT_EQ(Decoded(a.Get("BIGCHORD?Chord=-0212-;Vert=0")).size(), QSize(165, 133));
    Set(a.h.User(), setting::kVerticalChords, false);
    EXPECT_EQ(Decoded(a.Get("BIGCHORD?Chord=-0212-")).size(), QSize(165, 133));
}

TEST(ImageAnswerer, DrawsForTheScreensScaleAndSaysSoInTheFile) {
    Answers a;
    a.h.core.SetPictureScale(2);
    const std::pair<const char*, QSize> drawn[] = {
        {"CHORD?C6=022100;Name=maj;Root=4;Fret=8;", {110, 144}},
        {"BIGCHORD?Chord=-0212-;Vert=0", {330, 266}},
        {"Object=Map;GIndex=0;Skill=;", {70, 70}},
    };
    for (const auto& [name, size] : drawn) {
        const QImage picture = Decoded(a.Get(name));
        EXPECT_EQ(picture.size(), size) << name;
        EXPECT_EQ(picture.text(kPictureScaleKey), "2") << name;
    }
    // A picture from a collection is what it is.
    EXPECT_EQ(Decoded(a.Get("braces.bmp")).text(kPictureScaleKey), "");

    a.h.core.SetPictureScale(1);
    const QImage plain = Decoded(a.Get("CHORD?C6=022100;Name=maj;Root=4;Fret=8;"));
    EXPECT_EQ(plain.size(), QSize(55, 72));
    EXPECT_EQ(plain.text(kPictureScaleKey), "");
}

TEST(ImageAnswerer, AWhitePixelOfADrawnDiagramReachesTheViewerWhite) {
    // The chord library draws with 16 bits per pixel; the viewer must still see pure white.
    Answers a;
    const QImage diagram = Decoded(a.Get("CHORD?C6=022100;Name=maj;Root=4;Fret=8;"));
    ASSERT_FALSE(diagram.isNull());
    EXPECT_EQ(diagram.pixel(0, 0), qRgb(255, 255, 255));
    const QImage cell = Decoded(a.Get("Object=Map;GIndex=0;Skill=;"));
    EXPECT_EQ(cell.pixel(34, 34), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace kelwise
