/*
 * Tests the keyboard picture and the keyboard and staff widgets. The picture tests read back
 * pixels and font sizes from a TVKeyboard painted off screen. The widget tests send synthetic
 * left-button mouse events and record the key or note callbacks in order. Each test calls
 * TestApplication before it makes any Qt objects.
 */
#include "views/keyboard_widget.h"

#include <map>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/test_application.h"
#include "views/keyboard_painter.h"
#include "views/staff_widget.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;

// Builds an opaque QRgb from a Colour so it can be compared with values from picture.pixel.
QRgb Rgb(Colour c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

void Send(QWidget& widget, QEvent::Type type, QPoint at) {
    const QPointF local(at);
    // On a release no button is still held, though the button that changed stays LeftButton; on a
    // press the left button is held. The global position is mapped from the widget position.
    QMouseEvent event(type, local, widget.mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

TEST(KeyboardPicture, MarksColourExactlyTheMarkedKeys) {
    TestApplication();
    TVKeyboard keyboard;
    keyboard.SetRange(48, 71);
    keyboard.SetSize(322, 96);
    TVKeyboard::Options options;
    options.showNoteName = true;
    options.showNaturalOnly = true;
    keyboard.SetOptions(options);
    // C3 E3 Bb3 D4 G4, the root C in its own colour.
    const std::map<int, int> marks = {{48, key_mark::kRoot},
                                      {52, key_mark::kNote},
                                      {58, key_mark::kNote},
                                      {62, key_mark::kNote},
                                      {67, key_mark::kNote}};
    for (const auto& [note, mark] : marks) {
        keyboard.SetMark(note, mark);
    }
    const QImage picture = KeyboardPicture(keyboard, QFont("Arial"));
    ASSERT_EQ(picture.size(), QSize(322, 96));
    const QRgb note = Rgb(keyboard.GetColours().mark);
    const QRgb root = Rgb(keyboard.GetColours().rootMark);
    for (const KeyboardKey& key : keyboard.Keys()) {
        int notePixels = 0;
        int rootPixels = 0;
        // What shows of the key: a white key without the black keys over it.
        for (const Rect& area : keyboard.KeyAreas(key.note)) {
            // The loops treat right and bottom as exclusive edges.
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    notePixels += picture.pixel(x, y) == note ? 1 : 0;
                    rootPixels += picture.pixel(x, y) == root ? 1 : 0;
                }
            }
        }
        const auto it = marks.find(key.note);
        const int mark = it == marks.end() ? key_mark::kNone : it->second;
        // A key counts as coloured only when more than 10 of its visible pixels match exactly, so
        // a few stray pixels do not flag an unmarked key. Every key must show the colour of its
        // own mark, or no mark colour at all.
        EXPECT_EQ(notePixels > 10, mark == key_mark::kNote) << key.note;
        EXPECT_EQ(rootPixels > 10, mark == key_mark::kRoot) << key.note;
    }
}

TEST(KeyboardPicture, NameSizeFollowsTheKeyWidth) {
    TestApplication();
    const QFont font("Arial");
    TVKeyboard keyboard;
    keyboard.SetRange(60, 95);
    keyboard.SetSize(465, 84);
    EXPECT_EQ(KeyNameFontSize(keyboard, font), 12);
    keyboard.SetSize(140, 84);  // white keys 6 pixels wide
    const int small = KeyNameFontSize(keyboard, font);
    EXPECT_LT(small, 12);
    EXPECT_GE(small, 6);
    // An empty keyboard draws its frame and nothing else, also at no size.
    keyboard.SetRange(80, 60);
    EXPECT_FALSE(KeyboardPicture(keyboard, font).isNull());
    keyboard.SetSize(0, 0);
    EXPECT_TRUE(KeyboardPicture(keyboard, font).isNull());
}

TEST(KeyboardWidget, PressAndReleaseRaiseTheKeyEvents) {
    TestApplication();
    KeyboardWidget widget;
    widget.Keyboard().SetRange(60, 95);
    widget.resize(465, 84);
    widget.show();
    QApplication::processEvents();
    std::vector<int> events;
    widget.Keyboard().OnKeyDown = [&](int key) { events.push_back(key); };
    // Releases are stored as -1000 - key, so downs and ups share one ordered list. The expected
    // list says the press at (20, 10) hits note 61 and the press at (30, 70) hits note 62, each
    // followed by its release.
    widget.Keyboard().OnKeyUp = [&](int key) { events.push_back(-1000 - key); };
    Send(widget, QEvent::MouseButtonPress, {20, 10});
    Send(widget, QEvent::MouseButtonRelease, {20, 10});
    Send(widget, QEvent::MouseButtonPress, {30, 70});
    Send(widget, QEvent::MouseButtonRelease, {30, 70});
    EXPECT_THAT(events, ElementsAre(61, -1061, 62, -1062));
}

TEST(StaffWidget, PressingANoteHeadRaisesItsIndexUntilTheRelease) {
    TestApplication();
    StaffWidget widget;
    widget.resize(200, 153);
    widget.show();
    QApplication::processEvents();
    TORBStaff& staff = widget.Staff();
    staff.Vertical = true;
    staff.AddNote(60, false);
    staff.AddNote(67, false);
    std::vector<int> events;
    widget.OnNoteDown = [&](int note) { events.push_back(note); };
    // Releases are stored as -1 - index, so an up for index 0 is still told apart from a down.
    widget.OnNoteUp = [&](int note) { events.push_back(-1 - note); };
    Send(widget, QEvent::MouseButtonPress, {85, 85});
    // Releasing away from the note head still raises the up event of the pressed note (-2 for
    // index 1).
    Send(widget, QEvent::MouseButtonRelease, {150, 10});
    // A press on this empty spot raises nothing, as the expected list has no entry for it.
    Send(widget, QEvent::MouseButtonPress, {150, 10});
    Send(widget, QEvent::MouseButtonRelease, {150, 10});
    Send(widget, QEvent::MouseButtonPress, {86, 103});
    Send(widget, QEvent::MouseButtonRelease, {86, 103});
    EXPECT_THAT(events, ElementsAre(1, -2, 0, -1));
}

}  // namespace
}  // namespace kelwise
