/*
 * Checks the keyboard model without a window: range widening and clamping, layout rectangles on
 * the program's 465×84 keyboard, hit testing, note names under each option, name and mark places,
 * and the repaint and event callbacks. The expected rectangles follow from Layout's integer
 * arithmetic, so any change to its rounding shows up here.
 */
#include "views/keyboard.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelwise {
namespace {

using ::testing::ElementsAre;

// 84 makes BlackBottom 84·3/5 = 50.
constexpr int kHeight = 84;

// Keys 60..95 in 465 × 84 pixels, as the program's keyboards stand.
TVKeyboard ProgramKeyboard() {
    TVKeyboard keyboard;
    // 60..95 holds 36 keys, 21 of them white.
    keyboard.SetRange(60, 95);
    keyboard.SetSize(465, kHeight);
    return keyboard;
}

TEST(KeyboardRange, BlackKeysWidenToTheWhiteKeyBesideThemAndStayWithinMidi) {
    struct Case {
        int low, high, expectedLow, expectedHigh;
    };
    // Black ends widen outward, white ends stay, out-of-range values clamp to 0..127, and 66..70,
    // whose ends are both black, becomes 65..71.
    for (const Case c : {Case{61, 94, 60, 95}, Case{60, 95, 60, 95}, Case{-5, 300, 0, 127},
                         Case{1, 126, 0, 127}, Case{66, 70, 65, 71}}) {
        TVKeyboard keyboard;
        keyboard.SetRange(c.low, c.high);
        EXPECT_EQ(keyboard.KeyLow(), c.expectedLow) << c.low;
        EXPECT_EQ(keyboard.KeyHigh(), c.expectedHigh) << c.high;
    }
    TVKeyboard keyboard;
    keyboard.SetKeyLow(61);
    keyboard.SetKeyHigh(94);
    EXPECT_EQ(keyboard.KeyLow(), 60);
    EXPECT_EQ(keyboard.KeyHigh(), 95);
}

TEST(KeyboardRange, AReversedRangeShowsNoKeys) {
    TVKeyboard keyboard;
    keyboard.SetSize(465, kHeight);
    // With low above high, Layout builds no keys, so every query returns its empty answer.
    keyboard.SetRange(72, 48);
    EXPECT_TRUE(keyboard.Keys().empty());
    EXPECT_EQ(keyboard.HitTest(100, 10), -1);
    EXPECT_TRUE(keyboard.KeyAreas(60).empty());
    EXPECT_EQ(keyboard.KeyOf(60), nullptr);
    // Setting the ends one by one passes through a reversed range on the way.
    keyboard.SetKeyHigh(100);
    // 72..100 is 29 keys.
    EXPECT_EQ(keyboard.Keys().size(), 100u - 72u + 1u);
}

TEST(KeyboardLayout, KeysOfTheProgramsKeyboard) {
    // 21 white keys in 465 pixels: white keys c·465/21 wide, black keys (22·2)/3 = 14 wide and
    // 84·3/5 = 50 high, centred on the boundary below them.
    const TVKeyboard keyboard = ProgramKeyboard();
    ASSERT_EQ(keyboard.Keys().size(), 36u);
    // C at column 0 spans 0..465/21 = 22 over the full height.
    EXPECT_EQ(keyboard.KeyOf(60)->rect, (Rect{0, 0, 22, 84}));
    EXPECT_EQ(keyboard.KeyOf(61)->rect, (Rect{15, 0, 29, 50}));
    EXPECT_EQ(keyboard.KeyOf(62)->rect, (Rect{22, 0, 44, 84}));
    // The last white key ends exactly at the width.
    EXPECT_EQ(keyboard.KeyOf(95)->rect, (Rect{442, 0, 465, 84}));
    // Upper parts lie between the black neighbours.
    EXPECT_EQ(keyboard.KeyOf(60)->upper, (Rect{0, 0, 15, 50}));
    EXPECT_EQ(keyboard.KeyOf(62)->upper, (Rect{29, 0, 37, 50}));
    EXPECT_EQ(keyboard.KeyOf(64)->upper, (Rect{51, 0, 66, 50}));
}

TEST(KeyboardLayout, BlackKeysWinTheHitTest) {
    const TVKeyboard keyboard = ProgramKeyboard();
    struct Case {
        int x, y, note;
    };
    // Right and bottom edges are exclusive: x 14 is C and x 15 is C#; (28, 49) is still C#, while
    // (15, 50) lies below the black key and falls to C; x 465 and y 84 are off the keys.
    for (const Case c : {Case{14, 10, 60}, Case{15, 10, 61}, Case{28, 49, 61}, Case{29, 10, 62},
                         Case{15, 50, 60}, Case{25, 83, 62}, Case{464, 0, 95}, Case{-1, 10, -1},
                         Case{465, 10, -1}, Case{100, 84, -1}, Case{100, -1, -1}}) {
        EXPECT_EQ(keyboard.HitTest(c.x, c.y), c.note) << c.x << "," << c.y;
    }
}

TEST(KeyboardLayout, EveryPixelColumnBelowTheBlackKeysIsOneWhiteKeyInOrder) {
    // At 10 pixels, 10/21 is 0, so black keys get zero width; these widths check that rounding
    // leaves no gap or reversal.
    for (const int width : {465, 300, 141, 64, 10}) {
        TVKeyboard keyboard;
        keyboard.SetRange(60, 95);
        keyboard.SetSize(width, kHeight);
        int previous = 0;
        for (int x = 0; x < width; ++x) {
            const int note = keyboard.HitTest(x, kHeight - 1);
            // Notes never decrease from left to right, and a gap returning -1 fails here because
            // previous starts at 0.
            ASSERT_GE(note, previous) << "width " << width << " x " << x;
            ASSERT_LE(note, 95);
            EXPECT_FALSE(keyboard.KeyOf(note)->black);
            previous = note;
        }
        // The last column reaches the top key, 95.
        EXPECT_EQ(previous, 95) << width;
        // Above, each column is a black key where one lies, else the white key below it.
        for (int x = 0; x < width; ++x) {
            const int top = keyboard.HitTest(x, 0);
            const int bottom = keyboard.HitTest(x, kHeight - 1);
            // A column's top differs from its bottom only where a black key lies, and then by one
            // semitone.
            EXPECT_TRUE(top == bottom || (keyboard.KeyOf(top)->black && top - bottom == 1) ||
                        (keyboard.KeyOf(top)->black && bottom - top == 1))
                << "width " << width << " x " << x;
        }
    }
}

TEST(KeyboardNames, FollowTheNameOptions) {
    struct Case {
        const char* what;
        TVKeyboard::Options options;
        int diatonicKey;
        int note;
        const char* name;
    };
    TVKeyboard::Options names;
    names.showNoteName = true;
    TVKeyboard::Options sharps = names;
    sharps.noteNameSharp = true;
    TVKeyboard::Options naturals = names;
    naturals.showNaturalOnly = true;
    TVKeyboard::Options diatonic = names;
    diatonic.showDiatonic = true;
    TVKeyboard::Options diatonicSharps = diatonic;
    diatonicSharps.noteNameSharp = true;
    TVKeyboard::Options french = diatonic;
    french.notation = Notation::French;
    TVKeyboard::Options german = names;
    german.notation = Notation::German;
    // Covers each option alone, diatonic filtering in G major, the G flat major spelling of B and
    // its exception with sharps, French and German spellings, and a note outside 60..95.
    const Case cases[] = {
        {"names off", TVKeyboard::Options{}, 0, 60, ""},
        {"flats", names, 0, 61, "Db"},
        {"sharps", sharps, 0, 61, "C#"},
        {"naturals only, black key", naturals, 0, 61, ""},
        {"naturals only, white key", naturals, 0, 62, "D"},
        {"G major, F", diatonic, 7, 65, ""},
        {"G major, F sharp", diatonic, 7, 66, "Gb"},
        {"G flat major, B", diatonic, 6, 71, "Cb"},
        {"G flat major with sharps, B", diatonicSharps, 6, 71, "B"},
        {"G flat major in French, B", french, 6, 71, "Utb"},
        {"German B flat", german, 0, 70, "B"},
        {"German B", german, 0, 71, "H"},
        {"off the keyboard", names, 0, 100, ""},
    };
    for (const Case& c : cases) {
        TVKeyboard keyboard = ProgramKeyboard();
        keyboard.SetOptions(c.options);
        keyboard.SetDiatonicKey(c.diatonicKey);
        EXPECT_EQ(keyboard.KeyName(c.note), c.name) << c.what;
    }
    TVKeyboard keyboard;
    keyboard.SetDiatonicKey(-5);
    // Negative keys fold into 0..11.
    EXPECT_EQ(keyboard.DiatonicKey(), 7);
}

TEST(KeyboardNames, WidthLimitAndPlaces) {
    TVKeyboard keyboard = ProgramKeyboard();
    TVKeyboard::Options options;
    options.showNoteName = true;
    keyboard.SetOptions(options);
    // The first white key among the first five.
    EXPECT_EQ(keyboard.NameWidthLimit(), 22);
    // C's name area below the black keys, inset by one pixel and starting two pixels below
    // BlackBottom 50.
    EXPECT_EQ(keyboard.NameArea(60), (Rect{1, 52, 21, 83}));
    EXPECT_EQ(keyboard.NameTop(60, 12), 53);
    // A black key's name ends 3 pixels above BlackBottom: 50 - 12 - 3 = 35.
    EXPECT_EQ(keyboard.NameTop(61, 12), 35);
    // On top: the narrowest visible key, the upper part of D between the black keys.
    options.noteNameOnTop = true;
    keyboard.SetOptions(options);
    EXPECT_EQ(keyboard.NameWidthLimit(), 8);
    EXPECT_EQ(keyboard.NameArea(62), (Rect{29, 0, 37, 50}));
    EXPECT_EQ(keyboard.NameTop(62, 12), 2);
}

TEST(KeyboardMarks, DiscsStayOnTheirKeysClearOfNamesAndBlackKeys) {
    // Runs with and without names; with names, the disc must lie wholly above or below the name's
    // band.
    for (const bool names : {false, true}) {
        TVKeyboard keyboard = ProgramKeyboard();
        TVKeyboard::Options options;
        options.showNoteName = names;
        keyboard.SetOptions(options);
        constexpr int kNameHeight = 12;
        for (const KeyboardKey& key : keyboard.Keys()) {
            const Rect disc = keyboard.MarkArea(key.note, names ? kNameHeight : 0);
            ASSERT_FALSE(disc.Empty()) << key.note;
            EXPECT_EQ(disc.Intersected(key.rect), disc) << key.note;
            if (names) {
                const int top = keyboard.NameTop(key.note, kNameHeight);
                EXPECT_TRUE(disc.bottom <= top || disc.top >= top + kNameHeight) << key.note;
            }
            if (!key.black) {
                for (const KeyboardKey& other : keyboard.Keys()) {
                    // A white key's disc must miss every black key so that it stays visible.
                    EXPECT_FALSE(other.black && disc.Intersects(other.rect)) << key.note;
                }
            }
        }
    }
}

TEST(KeyboardMarks, SettingAMarkRepaintsItsKeyOnly) {
    TVKeyboard keyboard = ProgramKeyboard();
    std::vector<Rect> repainted;
    keyboard.OnRepaint = [&](const Rect& r) { repainted.push_back(r); };
    keyboard.SetMark(61, key_mark::kRoot);
    // The repeated mark, note 200 and note -1 must not repaint, so only C#'s rect is recorded.
    keyboard.SetMark(61, key_mark::kRoot);
    keyboard.SetMark(200, key_mark::kNote);
    keyboard.SetMark(-1, key_mark::kNote);
    EXPECT_THAT(repainted, ElementsAre(Rect{15, 0, 29, 50}));
    EXPECT_EQ(keyboard.Mark(61), key_mark::kRoot);
    EXPECT_EQ(keyboard.Mark(200), key_mark::kNone);
    keyboard.ClearMarks();
    EXPECT_EQ(keyboard.Mark(61), key_mark::kNone);
}

// Logs repaint areas and key events in order. Its lambdas capture this, so the Recorder must stay
// in place while the keyboard calls them.
struct Recorder {
    explicit Recorder(TVKeyboard& keyboard) {
        keyboard.OnRepaint = [this](const Rect& r) { areas.push_back(r); };
        keyboard.OnKeyOver = [this](int key) { events.push_back("over " + std::to_string(key)); };
        keyboard.OnKeyDown = [this](int key) { events.push_back("down " + std::to_string(key)); };
        keyboard.OnKeyUp = [this](int key) { events.push_back("up " + std::to_string(key)); };
    }
    std::vector<Rect> areas;
    std::vector<std::string> events;
};

TEST(KeyboardHover, AWhiteKeyIsRepaintedInTwoPartsThatMissTheBlackKeys) {
    TVKeyboard keyboard = ProgramKeyboard();
    // C is hovered before the recorder is attached, so only the move to C# is logged.
    keyboard.MouseMove(10, 70);
    Recorder recorder(keyboard);
    // From the lower part of C onto the black key above it.
    keyboard.MouseMove(20, 10);
    // C's two parts come first (the upper part 0..15, then the lower strip from 50), followed by
    // C#'s whole rect.
    EXPECT_THAT(recorder.areas,
                ElementsAre(Rect{0, 0, 15, 50}, Rect{0, 50, 22, 84}, Rect{15, 0, 29, 50}));
    EXPECT_THAT(recorder.events, ElementsAre("over 61"));
    // Every area except the last belongs to C and must not cover C#.
    for (const Rect& area : std::vector<Rect>(recorder.areas.begin(), recorder.areas.end() - 1)) {
        EXPECT_FALSE(area.Intersects(keyboard.KeyOf(61)->rect));
    }
    // Moving within the key changes nothing; leaving the control counts as no key.
    keyboard.MouseMove(21, 12);
    keyboard.MouseLeave();
    EXPECT_THAT(recorder.events, ElementsAre("over 61", "over -1"));
    EXPECT_EQ(keyboard.HoveredKey(), -1);
}

TEST(KeyboardHover, WithoutHoverNothingIsRepaintedButTheEventsStillCome) {
    TVKeyboard keyboard = ProgramKeyboard();
    TVKeyboard::Options options;
    options.hover = false;
    keyboard.SetOptions(options);
    Recorder recorder(keyboard);
    // With hover off, SetHovered skips RepaintKey but still calls OnKeyOver, and the fill stays
    // plain black.
    keyboard.MouseMove(20, 10);
    EXPECT_TRUE(recorder.areas.empty());
    EXPECT_THAT(recorder.events, ElementsAre("over 61"));
    EXPECT_EQ(keyboard.FillOf(61), palette::kBlack);
}

TEST(KeyboardEvents, PressAndReleaseCarryTheKeyUnderTheMouse) {
    TVKeyboard keyboard = ProgramKeyboard();
    Recorder recorder(keyboard);
    // Each press first moves the hover, so "over" precedes "down"; y 200 lies below the keys and
    // reports -1.
    keyboard.MouseDown(30, 70);
    keyboard.MouseUp(30, 70);
    keyboard.MouseDown(30, 200);
    keyboard.MouseUp(30, 200);
    EXPECT_THAT(recorder.events,
                ElementsAre("over 62", "down 62", "up 62", "over -1", "down -1", "up -1"));
    // After the off-keyboard release nothing is hovered, so D's fill is plain white.
    EXPECT_EQ(keyboard.FillOf(62), palette::kWhite);
}

}  // namespace
}  // namespace kelwise
