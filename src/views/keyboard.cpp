/*
 * Keeps the keyboard model. Each range, size or option setter stores its value, reruns Layout
 * where the geometry depends on it, and calls Changed, which forwards to OnChanged for a full
 * repaint. Layout builds keys_ with one entry per note from keyLow_ to keyHigh_, so KeyOf can
 * index it by note - keyLow_. Every geometry query (hit testing, repaint areas, name and mark
 * places) reads those rectangles. Marks and hovering repaint only the affected key through
 * RepaintKey and OnRepaint, and mouse calls pass through HitTest and SetHovered before the key
 * callbacks fire.
 */
#include "views/keyboard.h"

#include <algorithm>

#include "music/pitch.h"
#include "views/instrument.h"

namespace kelwise {

namespace {

// Semitone offsets of the major scale degrees; InDiatonicScale looks up a note's distance from the
// diatonic key here.
constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};
// The key whose flat spelling writes B as "Cb" (G flat major).
constexpr int kGFlatMajor = 6;
// NameWidthLimit returns this when none of the first kNameSearchKeys keys is white, for example
// when no keys are laid out.
constexpr int kNameWidthFallback = 10;
constexpr int kNameSearchKeys = 5;
// Bounds in pixels on the side of a mark disc in MarkArea.
constexpr int kLargestDisc = 16;
constexpr int kSmallestDisc = 4;

int ClampNote(int note) {
    return std::clamp(note, TVKeyboard::kLowestKey, TVKeyboard::kHighestKey);
}

bool ValidNote(int note) {
    return note >= TVKeyboard::kLowestKey && note <= TVKeyboard::kHighestKey;
}

}  // namespace

TVKeyboard::TVKeyboard() = default;

void TVKeyboard::SetKeyLow(int note) {
    // Clamping comes before widening; the tests expect 1 to become 0 and 126 to become 127, so the
    // result stays within 0..127.
    note = ClampNote(note);
    // A black low end moves down to the white key below it, so the keyboard never starts on a
    // black key and Layout always has a white key to count.
    keyLow_ = IsBlackKeyPitch(note) ? note - 1 : note;
    Layout();
    Changed();
}

void TVKeyboard::SetKeyHigh(int note) {
    note = ClampNote(note);
    keyHigh_ = IsBlackKeyPitch(note) ? note + 1 : note;
    Layout();
    Changed();
}

// Sets both ends before a single Layout. Calling SetKeyLow then SetKeyHigh can lay out a reversed
// range, with no keys, in between.
void TVKeyboard::SetRange(int low, int high) {
    low = ClampNote(low);
    high = ClampNote(high);
    keyLow_ = IsBlackKeyPitch(low) ? low - 1 : low;
    keyHigh_ = IsBlackKeyPitch(high) ? high + 1 : high;
    Layout();
    Changed();
}

void TVKeyboard::SetColours(const Colours& colours) {
    colours_ = colours;
    Changed();
}

void TVKeyboard::SetOptions(const Options& options) {
    options_ = options;
    Changed();
}

void TVKeyboard::SetDiatonicKey(int key) {
    // PitchClass folds any integer into 0..11, so -5 is stored as 7.
    diatonicKey_ = PitchClass(key);
    Changed();
}

int TVKeyboard::Mark(int note) const {
    return ValidNote(note) ? marks_[static_cast<std::size_t>(note)] : key_mark::kNone;
}

void TVKeyboard::SetMark(int note, int mark) {
    // Repeating a mark, or passing a note outside 0..127, sends no OnRepaint. A note outside the
    // shown range is still stored, but KeyAreas gives it no area.
    if (!ValidNote(note) || marks_[static_cast<std::size_t>(note)] == mark) {
        return;
    }
    marks_[static_cast<std::size_t>(note)] = mark;
    RepaintKey(note);
}

void TVKeyboard::ClearMarks() {
    // Goes through SetMark, so only keys whose mark actually changes are repainted.
    for (int note = kLowestKey; note <= kHighestKey; ++note) {
        SetMark(note, key_mark::kNone);
    }
}

void TVKeyboard::SetSize(int width, int height) {
    // Negative sizes count as zero, which Layout treats as no keys.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Layout();
    Changed();
}

void TVKeyboard::Layout() {
    // keys_ is emptied first, so a reversed range or an empty size leaves no stale keys for KeyOf,
    // HitTest or painting.
    keys_.clear();
    if (keyLow_ > keyHigh_ || width_ <= 0 || height_ <= 0) {
        return;
    }
    // The setters keep keyLow_ white, so a non-reversed range counts at least one white key and
    // the divisions below never divide by zero.
    int whiteCount = 0;
    for (int note = keyLow_; note <= keyHigh_; ++note) {
        whiteCount += IsBlackKeyPitch(note) ? 0 : 1;
    }
    // Two thirds of a whole white-key width: for 465 pixels and 21 white keys, 465/21 = 22 and
    // 22·2/3 = 14.
    const int blackWidth = ((width_ / whiteCount) * 2) / 3;
    int column = 0;
    for (int note = keyLow_; note <= keyHigh_; ++note) {
        KeyboardKey key;
        key.note = note;
        key.black = IsBlackKeyPitch(note);
        if (key.black) {
            // `column` white keys lie left of it: its white neighbour below ends here.
            const int left = column * width_ / whiteCount - blackWidth / 2;
            key.rect = {left, 0, left + blackWidth, BlackBottom()};
        } else {
            // Multiplying before dividing spreads the rounding over all keys, so the last white
            // key ends exactly at width_: column 20 of 21 starts at 9300/21 = 442 and ends at 465.
            key.rect = {column * width_ / whiteCount, 0, (column + 1) * width_ / whiteCount,
                        height_};
            ++column;
        }
        keys_.push_back(key);
    }
    // A second pass is needed because a white key's upper part depends on its black neighbours'
    // rectangles, which exist only once every key is placed.
    for (KeyboardKey& key : keys_) {
        if (key.black) {
            continue;
        }
        key.upper = {key.rect.left, 0, key.rect.right, BlackBottom()};
        // The upper part is narrowed to stop where a neighbouring black key begins: for D (62) on
        // the program's keyboard, C#'s right edge 29 and D#'s left edge 37 give 29..37.
        if (const KeyboardKey* below = KeyOf(key.note - 1); below != nullptr && below->black) {
            key.upper.left = below->rect.right;
        }
        if (const KeyboardKey* above = KeyOf(key.note + 1); above != nullptr && above->black) {
            key.upper.right = above->rect.left;
        }
    }
}

const KeyboardKey* TVKeyboard::KeyOf(int note) const {
    if (keys_.empty() || note < keyLow_ || note > keyHigh_) {
        return nullptr;
    }
    // keys_ holds one entry per note, in order from keyLow_, so the offset is the index.
    return &keys_[static_cast<std::size_t>(note - keyLow_)];
}

int TVKeyboard::HitTest(int x, int y) const {
    // Black keys are searched first because they overlap the tops of white keys, so a point on a
    // black key lies in both rectangles.
    for (const bool black : {true, false}) {
        for (const KeyboardKey& key : keys_) {
            if (key.black == black && key.rect.Contains(x, y)) {
                return key.note;
            }
        }
    }
    return -1;
}

std::vector<Rect> TVKeyboard::KeyAreas(int note) const {
    const KeyboardKey* key = KeyOf(note);
    if (key == nullptr) {
        return {};
    }
    if (key->black) {
        return {key->rect};
    }
    // The upper part comes first, then the lower strip from BlackBottom to the full height across
    // the key's whole width.
    return {key->upper, Rect{key->rect.left, BlackBottom(), key->rect.right, height_}};
}

bool TVKeyboard::InDiatonicScale(int note) const {
    // The note's interval above the key, folded to 0..11: in G major (7), F# 66 gives 59, class
    // 11, which is in the scale; F 65 gives class 10, which is not.
    const int degree = PitchClass(note - diatonicKey_);
    return std::find(std::begin(kMajorScale), std::end(kMajorScale), degree) !=
           std::end(kMajorScale);
}

std::string TVKeyboard::KeyName(int note) const {
    // Notes not shown, and every note when names are off, give an empty string, which the painter
    // treats as nothing to write.
    if (!options_.showNoteName || KeyOf(note) == nullptr) {
        return {};
    }
    const bool black = IsBlackKeyPitch(note);
    if ((options_.showNaturalOnly && black) || (options_.showDiatonic && !InDiatonicScale(note))) {
        return {};
    }
    // With flats in G flat major, pitch class 11 is spelt from C with a flat accidental instead of
    // the default name; with sharps the default name stays.
    if (options_.showDiatonic && diatonicKey_ == kGFlatMajor && !options_.noteNameSharp &&
        PitchClass(note) == 11) {
        return NaturalNameWithAccidental(options_.notation, 0, -1);
    }
    return std::string(NoteName(options_.notation, note, options_.noteNameSharp));
}

int TVKeyboard::NameWidthLimit() const {
    // On top, a name must fit the narrowest place it can be written: a black key's full width or a
    // white key's upper part. On the program's keyboard this is D's upper part, 8 pixels.
    if (options_.noteNameOnTop) {
        int narrowest = 0;
        for (const KeyboardKey& key : keys_) {
            const int width = key.black ? key.rect.Width() : key.upper.Width();
            // Zero means no width yet, so the first key sets the starting value.
            narrowest = narrowest == 0 ? width : std::min(narrowest, width);
        }
        return narrowest;
    }
    // Below the black keys, names sit across a white key's full width, so the first white key's
    // width is used; after widening, this is normally keys_[0].
    for (std::size_t i = 0; i < keys_.size() && i < kNameSearchKeys; ++i) {
        if (!keys_[i].black) {
            return keys_[i].rect.Width();
        }
    }
    return kNameWidthFallback;
}

Rect TVKeyboard::NameArea(int note) const {
    const KeyboardKey* key = KeyOf(note);
    if (key == nullptr) {
        return {};
    }
    if (options_.noteNameOnTop) {
        return key->black ? key->rect : key->upper;
    }
    if (key->black) {
        // Inside a black key, the area is the rectangle shrunk by one pixel on each side.
        return key->rect.Grown(-1);
    }
    // Clear of the black keys' lower end and inset from the white key's edges: for C on the
    // program's keyboard, {1, 52, 21, 83}.
    return {key->rect.left + 1, BlackBottom() + 2, key->rect.right - 1, height_ - 1};
}

int TVKeyboard::NameTop(int note, int textHeight) const {
    if (options_.noteNameOnTop) {
        return 2;
    }
    // A black key's name ends three pixels above the black keys' lower end, and a white key's
    // starts three below it: with BlackBottom 50 and text 12 high, that gives 35 and 53.
    return IsBlackKeyPitch(note) ? BlackBottom() - textHeight - 3 : BlackBottom() + 3;
}

Rect TVKeyboard::MarkArea(int note, int nameHeight) const {
    const KeyboardKey* key = KeyOf(note);
    if (key == nullptr) {
        return {};
    }
    // One size for every disc, so that white and black keys read alike: the black key's width.
    int blackWidth = 0;
    // Takes the first black key's width, since Layout gives every black key the same width.
    for (const KeyboardKey& k : keys_) {
        if (k.black) {
            blackWidth = k.rect.Width();
            break;
        }
    }
    if (blackWidth == 0) {
        // With no black key shown, two thirds of this key's width is used instead.
        blackWidth = key->rect.Width() * 2 / 3;
    }
    // For 14-pixel black keys the disc is 12 pixels.
    int size = std::clamp(blackWidth - 2, kSmallestDisc, kLargestDisc);
    const bool nameBelowBlackKeys = nameHeight > 0 && !options_.noteNameOnTop;
    int top = 0;
    if (key->black) {
        // A black key's disc sits just above its name, or three pixels above the key's lower end:
        // 50 - 3 = 47, so a 12-pixel disc spans 35..47.
        const int bottom = nameBelowBlackKeys ? NameTop(note, nameHeight) - 2 : BlackBottom() - 3;
        top = bottom - size;
    } else {
        // Below the name, or in the middle of the part under the black keys.
        const int areaTop =
            nameBelowBlackKeys ? NameTop(note, nameHeight) + nameHeight + 2 : BlackBottom() + 2;
        const int areaBottom = height_ - 3;
        // Shrinks the disc to fit the free height, but never below kSmallestDisc.
        size = std::max(std::min(size, areaBottom - areaTop), kSmallestDisc);
        // Centred in the free height: without names on the program's keyboard, 52..81 leaves 17
        // pixels, so a 12-pixel disc starts at 52 + 8 = 60.
        top = areaTop + std::max(0, (areaBottom - areaTop - size) / 2);
    }
    // Centred horizontally on the key's full rectangle: C's 0..22 gives left 5.
    const int left = (key->rect.left + key->rect.right - size) / 2;
    return {left, top, left + size, top + size};
}

Colour TVKeyboard::FillOf(int note) const {
    const bool black = IsBlackKeyPitch(note);
    // The highlight colours apply only with the hover option on; otherwise hovering still sends
    // events but leaves fills unchanged.
    if (options_.hover && note == hovered_) {
        return black ? colours_.highBlack : colours_.highWhite;
    }
    return black ? colours_.black : colours_.white;
}

void TVKeyboard::MouseMove(int x, int y) {
    SetHovered(HitTest(x, y));
}

void TVKeyboard::MouseLeave() {
    SetHovered(-1);
}

void TVKeyboard::MouseDown(int x, int y) {
    // Updates the hovered key first, so the press reports the key under this point even without a
    // preceding move, and -1 when off the keys.
    MouseMove(x, y);
    if (OnKeyDown) {
        OnKeyDown(hovered_);
    }
}

void TVKeyboard::MouseUp(int x, int y) {
    MouseMove(x, y);
    if (OnKeyUp) {
        OnKeyUp(hovered_);
    }
}

void TVKeyboard::SetHovered(int note) {
    // No repaint and no OnKeyOver while the pointer stays on the same key.
    if (note == hovered_) {
        return;
    }
    const int previous = hovered_;
    hovered_ = note;
    if (options_.hover) {
        // Both the old and the new key are repainted; -1 has no KeyOf entry, so it yields no
        // areas.
        RepaintKey(previous);
        RepaintKey(note);
    }
    if (OnKeyOver) {
        OnKeyOver(note);
    }
}

void TVKeyboard::RepaintKey(int note) {
    if (!OnRepaint) {
        return;
    }
    for (const Rect& area : KeyAreas(note)) {
        OnRepaint(area);
    }
}

void TVKeyboard::Changed() {
    if (OnChanged) {
        OnChanged();
    }
}

}  // namespace kelwise
