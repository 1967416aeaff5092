/*
 * Tests the number editor's text helpers, then a TNumEdit set to 12 in 7..15 with the comment "
 * frets". It is driven by key events, spin-button mouse events and virtual time from a
 * ManualScheduler. Beeps and text changes are counted through OnBeep and OnChange.
 */
#include "widgets/num_edit.h"

#include <gtest/gtest.h>

#include "testing/manual_scheduler.h"
#include "testing/widget_events.h"

namespace kelwise {
namespace {

TEST(NumEditText, FormatsDecimalPlaces) {
    struct Case {
        int value;
        int comma;
        const char* text;
    };
    const Case cases[] = {
        {123, 0, "123"}, {5, 2, "0.05"},   {1234, 2, "12.34"}, {100, 2, "1.00"},
        {0, 1, "0.0"},   {-5, 2, "-0.05"}, {-42, 0, "-42"},    {-2147483647 - 1, 0, "-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.comma), c.text) << c.value << " / " << c.comma;
    }
}

TEST(NumEditText, ReadsTheNumberBetweenTheComments) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"12 frets", "", " frets", 12},
        {"90  BPM", "", "  BPM", 90},
        {"Key: 7 (G)", "Key: ", " (G)", 7},
        {"0.05", "", "", 5},  // decimal places are read back as the stored integer
        {"-3", "", "", -3},
        {"", "", "", 0},
        {"frets", "", "frets", 0},
        {"12-3", "", "", std::nullopt},
        {"99999999999", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadNumber(c.text, c.left, c.right), c.value) << c.text;
    }
}

TEST(NumEditText, LimitsClampOrWrap) {
    EXPECT_EQ(LimitValue(16, 7, 15, false), 15);
    EXPECT_EQ(LimitValue(6, 7, 15, false), 7);
    EXPECT_EQ(LimitValue(16, 7, 15, true), 7);
    EXPECT_EQ(LimitValue(6, 7, 15, true), 15);
    EXPECT_EQ(LimitValue(1000, 0, 0, false), 1000);  // equal limits: no limits
}

class NumEditTest : public ::testing::Test {
  protected:
    NumEditTest() {
        edit.OnBeep = [this] { ++beeps; };
        edit.OnChange = [this] { ++changes; };
        edit.SetRange(7, 15);
        edit.SetCommentRight(" frets");
        edit.SetValue(12);
        edit.show();
        testing_support::Settle();
        // Setup changes the text several times, so the count starts over for each test.
        changes = 0;
    }

    std::string Text() const { return edit.text().toStdString(); }

    // Holds the spin button down for `ms` of virtual time, then releases it.
    void Hold(TTimerSpeedButton& button, int ms, bool releaseOutside = false) {
        const QPoint centre = button.rect().center();
        testing_support::Mouse(button, QEvent::MouseButtonPress, centre);
        clock.Advance(ms);
        if (releaseOutside) {
            testing_support::Drag(button, QPoint(-20, -20));
        }
        testing_support::Mouse(button, QEvent::MouseButtonRelease,
                               releaseOutside ? QPoint(-20, -20) : centre);
    }

    // Declared in this order so that the application exists before any widget, and the clock and
    // log exist before the editor that holds them.
    QApplication& app = testing_support::App();
    ManualScheduler clock;
    ErrorLog log;
    TNumEdit edit{clock, log};
    int beeps = 0;
    int changes = 0;
};

TEST_F(NumEditTest, StepsStayWithinTheLimits) {
    EXPECT_EQ(Text(), "12 frets");
    testing_support::Key(edit, Qt::Key_Up);
    // 12 goes to 13, then Page Up's 10 would reach 23 and stops at 15. On the way down, 15 - 10 =
    // 5 stops at 7, and the arrow cannot go below it.
    testing_support::Key(edit, Qt::Key_PageUp);
    EXPECT_EQ(edit.Value(), 15);
    EXPECT_EQ(Text(), "15 frets");
    edit.Step(1);
    EXPECT_EQ(edit.Value(), 15);
    testing_support::Key(edit, Qt::Key_PageDown);
    testing_support::Key(edit, Qt::Key_Down);
    EXPECT_EQ(edit.Value(), 7);
    edit.SetValue(200);
    EXPECT_EQ(edit.Value(), 15);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditTest, TypingIsRefusedUnlessEnabled) {
    // With typing off, the digit is swallowed without a beep; only the "x" below beeps.
    testing_support::Key(edit, Qt::Key_3, Qt::NoModifier, "3");
    EXPECT_EQ(Text(), "12 frets");

    edit.SetEditorEnabled(true);
    edit.setText("");
    testing_support::Key(edit, Qt::Key_1, Qt::NoModifier, "1");
    testing_support::Key(edit, Qt::Key_4, Qt::NoModifier, "4");
    testing_support::Key(edit, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(Text(), "14");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edit.Value(), 14);
    // The text is read back and limited, 99 to 15, though nothing was stored.
    edit.setText("99");
    EXPECT_EQ(edit.Value(), 15) << "typed values are limited too";
}

TEST_F(NumEditTest, ReadOnlyRefusesStepsWithABeep) {
    edit.SetReadOnly(true);
    testing_support::Key(edit, Qt::Key_Up);
    // The key and the click each beep once, for 2.
    testing_support::Click(edit.SpinButtons().UpButton(), {5, 3});
    EXPECT_EQ(edit.Value(), 12);
    EXPECT_EQ(beeps, 2);
}

TEST_F(NumEditTest, UnreadableTypedTextKeepsTheStoredValue) {
    edit.SetEditorEnabled(true);
    // Once the comment is stripped, "12-3" is no integer, so the stored 12 is kept and the failed
    // read is logged.
    edit.setText("12-3 frets");
    EXPECT_EQ(edit.Value(), 12);
    EXPECT_NE(log.LogText().find("TNE.GV"), std::string::npos);
}

TEST_F(NumEditTest, CustomTextKeepsTheValue) {
    // Equal limits remove the range, so 3 is allowed. With OnCustomWrite set, the value is no
    // longer read from the text.
    edit.SetRange(0, 0);
    edit.OnCustomWrite = [](int value, std::string& text) {
        text = value == 0 ? std::string("off") : std::string("x").append(std::to_string(value));
    };
    edit.SetValue(0);
    EXPECT_EQ(Text(), "off");
    edit.Step(3);
    EXPECT_EQ(Text(), "x3");
    EXPECT_EQ(edit.Value(), 3);
}

// Held: one step 400 ms after the press, then one every 100 ms, and the click on release.
TEST_F(NumEditTest, HeldSpinButtonRepeats) {
    edit.SetRange(0, 100);
    edit.SetValue(0);
    struct Case {
        int holdMs;
        int steps;
    };
    for (const Case c :
         {Case{0, 1}, Case{399, 1}, Case{400, 2}, Case{499, 2}, Case{500, 3}, Case{1000, 8}}) {
        edit.SetValue(0);
        Hold(edit.SpinButtons().UpButton(), c.holdMs);
        EXPECT_EQ(edit.Value(), c.steps) << "held " << c.holdMs << " ms";
        clock.Advance(1000);  // nothing more after the release
        EXPECT_EQ(edit.Value(), c.steps) << "held " << c.holdMs << " ms";
    }
    edit.SetValue(50);
    // From 50, ticks at 400, 500 and 600 plus the click on release take four steps, to 46.
    Hold(edit.SpinButtons().DownButton(), 650);
    EXPECT_EQ(edit.Value(), 46);
}

TEST_F(NumEditTest, HeldButtonOffThePointerDoesNotRepeat) {
    edit.SetRange(0, 100);
    edit.SetValue(0);
    TTimerSpeedButton& up = edit.SpinButtons().UpButton();
    testing_support::Mouse(up, QEvent::MouseButtonPress, up.rect().center());
    // The first tick, at 400 ms, steps once.
    clock.Advance(450);
    EXPECT_EQ(edit.Value(), 1);
    testing_support::Drag(up, QPoint(-20, -20));
    // While the pointer is off the button the ticks are skipped; back on it, the next tick steps
    // again.
    clock.Advance(300);
    EXPECT_EQ(edit.Value(), 1);
    testing_support::Drag(up, up.rect().center());
    clock.Advance(100);
    EXPECT_EQ(edit.Value(), 2);
    testing_support::Drag(up, QPoint(-20, -20));
    testing_support::Mouse(up, QEvent::MouseButtonRelease, QPoint(-20, -20));
    EXPECT_EQ(edit.Value(), 2) << "no click when released off the button";
}

TEST_F(NumEditTest, ButtonPairKeys) {
    edit.SpinButtons().setFocus();
    testing_support::Key(edit.SpinButtons(), Qt::Key_Up);
    testing_support::Key(edit.SpinButtons(), Qt::Key_Up);
    testing_support::Key(edit.SpinButtons(), Qt::Key_Down);
    // 12 + 1 + 1 - 1.
    EXPECT_EQ(edit.Value(), 13);
}

TEST_F(NumEditTest, DestroyedWhileHeldLeavesNoPendingRepeat) {
    auto other = std::make_unique<TNumEdit>(clock, log);
    int steps = 0;
    other->OnChange = [&] { ++steps; };
    // The press alone does not step; destroying the editor while its repeat is pending must leave
    // nothing that runs later.
    testing_support::Mouse(other->SpinButtons().UpButton(), QEvent::MouseButtonPress, {5, 3});
    other.reset();
    clock.Advance(1000);
    EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace kelwise
