/*
 * Checks ChordPictures in three ways: which names PictureFor answers and at what size, whether
 * every kind drawn at scale 2 has twice the pixels for the same page size, and how PictureScale
 * turns a screen's pixel ratio into a whole scale. Each test that draws calls
 * PictureTestApplication first, as the pictures draw text.
 */
#include "chords/chord_pictures.h"

#include <cmath>

#include <gtest/gtest.h>

#include "chords/picture_test_support.h"
#include "chords/picture_text.h"

namespace kelwise {
namespace {

TEST(ChordPictures, AnswersEachKindOfNameInTheViewersOrder) {
    PictureTestApplication();
    ChordPictures pictures(true);
    const DiagramSettings user;
    struct Case {
        const char* name;
        QSize size;  // empty: not answered
    };
    const Case cases[] = {
        {"Object=Map;GIndex=1;Skill=;", {35, 35}},
        {"CHORD?Object=Map;C6=022100;Name=x", {35, 35}},  // map cells are asked first
        {"chord?C6=022100;Name=x", {55, 72}},
        {"CHORD?C6=022100;Name=x;Vert=1", {57, 79}},
        {"BIGCHORD?Chord=022100;Root=4", {165, 133}},
        {"bigchord?Chord=022100;Root=4;Vert=1", {133, 165}},
        {"SKL:123.bmp", {10, 79}},  // as tall as the vertical diagrams at start-up
        {"ChordSkill4", {11, 11}},
        {"skl:123", {}},
        {"ChordSkill9", {}},
        {"CHORD", {}},
        {"braces.bmp", {}},
        {"", {}},
    };
    // Lower-case "chord?" and "bigchord?" are answered but "skl:" is not. A skill level past 5 and
    // a bare prefix get nothing.
    for (const Case& c : cases) {
        const std::optional<QImage> picture = pictures.PictureFor(c.name, user);
        if (c.size.isEmpty()) {
            EXPECT_EQ(picture, std::nullopt) << c.name;
        } else {
            ASSERT_TRUE(picture.has_value()) << c.name;
            EXPECT_EQ(picture->size(), c.size) << c.name;
        }
    }
    // At scale 1, PictureFor returns the same icon as SkillIcon's cache.
    EXPECT_EQ(*pictures.PictureFor("ChordSkill2", user), pictures.SkillIcon(2));
}

TEST(ChordPictures, DrawnAtScaleTwoHaveTwiceThePixelsAtTheSamePageSize) {
    PictureTestApplication();
    ChordPictures pictures(true);
    DiagramSettings user;
    struct Case {
        const char* name;
        bool finerDetail;  // text or round shapes; else blocks of the picture at scale 1
    };
    const Case cases[] = {
        {"CHORD?C6=022100;Name=maj7;Root=4;Fret=8;Level=2", true},
        {"CHORD?C6=x32010;Name=maj;Root=0;Nut=1;Vert=1", true},
        {"BIGCHORD?Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=5;ShowFretNo=1", true},
        {"BIGCHORD?Name=m7;Chord=-02010;Finger=-13121;Root=9;Vert=1", true},
        {"SKL:125", false},
        {"ChordSkill5", false},
        {"Object=Map;GIndex=49;Skill=123452341;", false},
    };
    for (const Case& c : cases) {
        // Mirrors PictureFor's order but passes the scale. Only "ChordSkill5" reaches the last
        // branch, which is why the level there is fixed at 5.
        const auto draw = [&](int scale) -> QImage {
            const std::string_view name = c.name;
            if (pictures.MapCellPicture(name, scale)) {
                return pictures.MapCellBitmap().copy();
            }
            if (name.starts_with("CHORD?")) {
                return pictures.SmallDiagram(name, user, scale);
            }
            if (name.starts_with("BIGCHORD?")) {
                return pictures.BigDiagram(name, user, scale);
            }
            if (name.starts_with("SKL:")) {
                return pictures.SkillStrip(name, scale);
            }
            return pictures.SkillIcon(5, scale);
        };
        const QImage one = draw(1);
        const QImage two = draw(2);
        EXPECT_EQ(one.devicePixelRatio(), 1) << c.name;
        EXPECT_EQ(two.devicePixelRatio(), 2) << c.name;
        // Twice the pixels at device pixel ratio 2 keep the page size: PictureSize of the scale-2
        // picture is the scale-1 size.
        EXPECT_EQ(two.size(), one.size() * 2) << c.name;
        EXPECT_EQ(PictureSize(two), one.size()) << c.name;
        // Blocks(one, 2) turns each scale-1 pixel into a 2x2 block. It must score no finer detail
        // than the blocks, which checks the measure itself.
        EXPECT_EQ(FineDetail(Blocks(one, 2)), 0);
        if (c.finerDetail) {
            EXPECT_GT(FineDetail(two), 20) << c.name;
        } else {
            // Pictures made of blocks and straight edges are the scale-1 picture doubled, pixel
            // for pixel.
            EXPECT_EQ(two.convertToFormat(QImage::Format_RGB32), Blocks(one, 2)) << c.name;
        }
    }
    // The picture files keep their sizes: what the pages and --render ask for without a scale.
    EXPECT_EQ(pictures.PictureFor("CHORD?C6=022100;Name=x", user)->devicePixelRatio(), 1);
}

TEST(ChordPictures, PictureScaleIsTheScreensRatioRoundedUpToWholePixels) {
    const std::pair<double, int> cases[] = {{1.0, 1}, {0.5, 1},  {1.25, 2},
                                            {2.0, 2}, {2.5, 3},  {8.0, kMaxPictureScale},
                                            {0.0, 1}, {-3.0, 1}, {std::nan(""), 1}};
    for (const auto& [ratio, scale] : cases) {
        EXPECT_EQ(PictureScale(ratio), scale) << ratio;
    }
}

}  // namespace
}  // namespace kelwise
