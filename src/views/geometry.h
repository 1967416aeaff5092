/*
 * Half-open integer rectangle used for the board's cells, dots, hit areas and repaint areas. It
 * offers the few operations that the layout and damage code need: size, emptiness, containment,
 * growing, intersection and union.
 */
#pragma once
// Integer rectangles of the fretboard: left and top inside, right and bottom just outside.

#include <algorithm>

namespace kelwise {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    // Zero or negative extent counts as empty, so {5, 0, 5, 10} is empty.
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        // Half-open: with right 10, x = 9 is inside and x = 10 is not.
        return x >= left && x < right && y >= top && y < bottom;
    }
    // {0,0,10,10}.Grown(2) gives {-2,-2,12,12}, and a negative d shrinks the rectangle.
    constexpr Rect Grown(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    constexpr bool Intersects(const Rect& o) const {
        // Empty rectangles never intersect anything, even when their coordinates overlap.
        return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }
    constexpr Rect Intersected(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        // An empty result becomes all zeros, so every empty intersection compares equal.
        return r.Empty() ? Rect{} : r;
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr Rect United(const Rect& o) const {
        if (o.Empty()) {
            return *this;
        }
        if (Empty()) {
            return o;
        }
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace kelwise
