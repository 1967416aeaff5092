#include "chords/chord_pictures.h"

#include <gtest/gtest.h>

#include "chords/picture_test_support.h"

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
    for (const Case& c : cases) {
        const std::optional<QImage> picture = pictures.PictureFor(c.name, user);
        if (c.size.isEmpty()) {
            EXPECT_EQ(picture, std::nullopt) << c.name;
        } else {
            ASSERT_TRUE(picture.has_value()) << c.name;
            EXPECT_EQ(picture->size(), c.size) << c.name;
        }
    }
    EXPECT_EQ(*pictures.PictureFor("ChordSkill2", user), pictures.SkillIcon(2));
}

}  // namespace
}  // namespace kelwise
