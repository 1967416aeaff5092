#pragma once
// TVKeyboard: a playable piano keyboard. The model keeps the key range, the colours and options,
// the marks and the hovered key, lays the keys out for a size, finds the key under a point and
// raises the key events; KeyboardPainter (views/keyboard_painter.h) draws it and KeyboardWidget
// puts it on screen. Plain C++: everything here works without a window.
//
// Keys are MIDI notes. White keys stand side by side over the whole height; a black key lies on
// top of the boundary between its two white neighbours, over the upper three fifths. UI thread
// only.

#include <functional>
#include <string>
#include <vector>

#include "base/colours.h"
#include "music/note_names.h"
#include "views/geometry.h"
#include "views/palette.h"

namespace kelwise {

// One key of the current layout.
struct KeyboardKey {
    int note = 0;
    bool black = false;
    Rect rect;
    // For a white key: the part above the black keys' lower end that no black key covers.
    Rect upper;
};

// Mark codes of SetMark.
namespace key_mark {
inline constexpr int kNone = 0;
inline constexpr int kNote = 1;  // a disc in ColorMark
inline constexpr int kRoot = 2;  // a disc in ColorRootMark
}  // namespace key_mark

class TVKeyboard {
  public:
    static constexpr int kLowestKey = 0;
    static constexpr int kHighestKey = 127;

    TVKeyboard();

    // The range shown. Values are kept within 0..127; a black key is widened to the white key
    // beside it (KeyLow 61 becomes 60, KeyHigh 94 becomes 95). A low end above the high end shows
    // no keys.
    int KeyLow() const { return keyLow_; }
    int KeyHigh() const { return keyHigh_; }
    void SetKeyLow(int note);
    void SetKeyHigh(int note);
    void SetRange(int low, int high);

    struct Colours {
        Colour white = palette::kWhite;
        Colour black = palette::kBlack;
        Colour highWhite = palette::kSilver;
        Colour highBlack = palette::kGray;
        Colour mark = palette::kAqua;
        Colour rootMark = palette::kOrange;
        bool operator==(const Colours&) const = default;
    };
    const Colours& GetColours() const { return colours_; }
    void SetColours(const Colours& colours);

    // Display options; every change repaints.
    struct Options {
        bool hover = true;
        bool showNoteName = false;
        bool showNaturalOnly = false;
        bool noteNameSharp = false;
        bool showDiatonic = false;
        bool noteNameOnTop = false;
        Notation notation = Notation::English;
        bool operator==(const Options&) const = default;
    };
    const Options& GetOptions() const { return options_; }
    void SetOptions(const Options& options);
    int DiatonicKey() const { return diatonicKey_; }
    // Kept as a pitch class.
    void SetDiatonicKey(int key);

    // Marks by note; notes outside 0..127 are ignored (reads give kNone).
    int Mark(int note) const;
    void SetMark(int note, int mark);
    void ClearMarks();

    // Lays the keys out for a control of this size.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<KeyboardKey>& Keys() const { return keys_; }
    // The key of `note`, or null when it is not shown.
    const KeyboardKey* KeyOf(int note) const;
    // The lower end of the black keys.
    int BlackBottom() const { return height_ * 3 / 5; }

    // The note under a point: black keys first, as they lie on top; -1 off the keys.
    int HitTest(int x, int y) const;

    // The areas to paint again for a key, in painting order: a white key in two parts (the
    // upper part between its black neighbours, the lower part across its whole width), so that
    // no black key is painted over; a black key as a whole.
    std::vector<Rect> KeyAreas(int note) const;

    // The name written on a key, empty when the options write none there.
    std::string KeyName(int note) const;
    // The width a name must fit: with names on top the narrowest visible key width, otherwise
    // the width of the first white key among the first five keys (10 without one).
    int NameWidthLimit() const;
    // The area cleared for a key's name, and the top of the name for a text `textHeight` high
    // (the height of "H" in the name font).
    Rect NameArea(int note) const;
    int NameTop(int note, int textHeight) const;
    // The disc of a marked key, for names `nameHeight` high on that key (0: no name there).
    Rect MarkArea(int note, int nameHeight) const;

    // Mouse input from the widget.
    void MouseMove(int x, int y);
    void MouseLeave();
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    int HoveredKey() const { return hovered_; }
    // The colour a key is filled with now.
    Colour FillOf(int note) const;

    // With the hovered key (-1 when over no key).
    std::function<void(int key)> OnKeyDown;
    std::function<void(int key)> OnKeyUp;
    // When the hovered key changes, with the new key or -1.
    std::function<void(int key)> OnKeyOver;

    // What the model asks of whatever shows it: everything, or one area, painted again.
    std::function<void()> OnChanged;
    std::function<void(const Rect&)> OnRepaint;

  private:
    void Layout();
    void Changed();
    void RepaintKey(int note);
    void SetHovered(int note);
    bool InDiatonicScale(int note) const;

    int keyLow_ = 48;
    int keyHigh_ = 72;
    Colours colours_;
    Options options_;
    int diatonicKey_ = 0;
    std::vector<int> marks_ = std::vector<int>(kHighestKey + 1, key_mark::kNone);
    int width_ = 0;
    int height_ = 0;
    std::vector<KeyboardKey> keys_;
    int hovered_ = -1;
};

}  // namespace kelwise
