/*
 * Checks that OrientationFromProfile follows the two settings, and that the default builder writes
 * its items in a fixed order. The cases cover the plain and position names, explicit builder calls
 * with unusual flags, and an unset builder.
 */
#include "practice/picture_names.h"

#include <gtest/gtest.h>

#include "practice/dax_user.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

// Each case starts from a fresh user. `vertical` varies on its own, which shows that it does not
// follow from the view.
TEST(PictureNames, OrientationFollowsTheChordDisplayAndTheFretboardView) {
    struct Case {
        int view;
        bool vertical;
        bool leftHanded;
        bool headstockRight;
    };
    const Case cases[] = {
        {0, false, false, false},  // above
        {1, false, false, true},   // front
        {2, true, true, true},     // left-handed above
        {3, false, true, false},   // left-handed front
    };
    for (const Case& c : cases) {
        TDAXUser user;
        Set(user, setting::kFretboardView, c.view);
        Set(user, setting::kVerticalChords, c.vertical);
        const DiagramOrientation orientation = OrientationFromProfile(user);
        EXPECT_EQ(orientation.vertical, c.vertical) << c.view;
        EXPECT_EQ(orientation.leftHanded, c.leftHanded) << c.view;
        EXPECT_EQ(orientation.headstockRight, c.headstockRight) << c.view;
    }
}

TEST(PictureNames, DefaultNamesCarryTheirItemsInOrder) {
    TDAXChord user;
    user.FromText("Name=m7;Chord=-02010;Finger=-13141;Root=9;Family=12;In100=1;Offset=2;Fret=5;");
    TDAXChord open;
    open.FromText("Name=maj;Nome=C;Chord=332010;Finger=342010;Root=0;Nut=1;");
    open.BuiltIn = true;
    const DiagramNames plain = DefaultDiagramNames({}, Notation::English);
    const DiagramNames turned = DefaultDiagramNames({true, true, true}, Notation::German);

    // The user chord has no `Nome` and the plain call passes no root, so the label is the bare
    // "m7". Colour is off, so no Color item appears although the chord is not built in.
    EXPECT_EQ(plain.PlainDiagramName(user),
              "CHORD?C6=-02010;Name=m7;Offset=2;Family=12;In100=1;FIn100=1;Root=9");
    EXPECT_EQ(plain.PlainDiagramName(open), "CHORD?C6=332010;Name=C;Family=0;Nut=1;Root=0");
    // Root 2 in German notation puts "D" before "m7", and all three orientation flags appear
    // between Family and In100.
    EXPECT_EQ(turned.PositionDiagramName(user, 5, 2),
              "CHORD?C6=-02010;Name=Dm7;Offset=2;Fret=5;Family=12;Vert=1;Lefty=1;"
              "HeadstockRight=1;In100=1;FIn100=1;Root=9");
    // With `withName` false the label is empty. `grey` puts NTVL first, fret -1 writes no Fret
    // despite `withFret`, and the colour applies because the chord is not built in.
    EXPECT_EQ(plain.diagramName(user, 11, -1, true, true, true, false, false),
              "CHORD?NTVL=1;C6=-02010;Name=;Offset=2;Family=12;In100=1;FIn100=1;Root=9;"
              "Color=$900000");
    // `Nome` wins over root 1, fret 0 is still written, and colour has no effect on a built-in
    // chord.
    EXPECT_EQ(plain.diagramName(open, 1, 0, false, true, true, true, true),
              "CHORD?C6=332010;Name=C;Fret=0;Family=0;Nut=1;Root=0");
    EXPECT_EQ(DiagramNames{}.PlainDiagramName(user), "");
}

}  // namespace
}  // namespace kelwise
