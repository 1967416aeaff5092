#include "music/note_obj.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(NoteObj, SetPitchSpellsAndKeepsTheInvariant) {
    TNoteObj n;
    n.SetPitch(61, true);  // C#4
    EXPECT_EQ(n.Step(), 35);
    EXPECT_TRUE(n.IsSharp());
    n.SetPitch(61, false);  // Db4
    EXPECT_EQ(n.Step(), 36);
    EXPECT_TRUE(n.IsFlat());
    n.SetStep(36, 0);
    EXPECT_EQ(n.Pitch(), 62);
}

TEST(NoteObj, RespellingKeepsThePitch) {
    const struct {
        int step, accidental;  // before
        bool down;
        bool ok;
        int newStep, newAccidental;
    } cases[] = {
        {36, 0, true, true, 35, 2},      // D down: C double sharp
        {37, 0, false, true, 38, -1},    // E up: F flat
        {35, 1, true, true, 34, 2},      // C# down: B## of the octave below
        {36, 2, false, true, 37, 0},     // D## up: E
        {41, 2, true, false, 41, 2},     // B## down fails
        {37, -2, false, false, 37, -2},  // Ebb up fails
    };
    for (const auto& c : cases) {
        TNoteObj n;
        n.SetStep(c.step, c.accidental);
        const int pitch = n.Pitch();
        EXPECT_EQ(c.down ? n.RespellDown() : n.RespellUp(), c.ok);
        EXPECT_EQ(n.Step(), c.newStep);
        EXPECT_EQ(n.Accidental(), c.newAccidental);
        EXPECT_EQ(n.Pitch(), pitch);
    }
}

}  // namespace
}  // namespace kelwise
