/*
 * Decides what a BeatCanvas draws for the beat strip; BeatCells remembers each cell's last drawn
 * state so PaintBeats draws only changes. A new beat count or the ready mode makes the next paint
 * clear the strip first, and the timing mark is drawn once per clear or new mark.
 */
#include "app/core/beat_strip.h"

namespace kelwise {

void BeatStrip::BeatPosition(int value) {
    // The value packs the beat count in its hundreds and the current beat below: 403 gives 4
    // beats, current beat 3.
    BeatsShown = (value / 100) % 100;
    CurrentBeat = value % 100;
    if (BeatsShown != LastBeats) {
        mode_ = kClearFirst;
        LastBeats = BeatsShown;
    }
}

void BeatStrip::CountInClick(int beats, int n) {
    BeatsShown = beats;
    CurrentBeat = n - 1;
}

void BeatStrip::Clear(BeatCanvas& canvas) {
    canvas.Fill(true);
    BeatCells.fill(0);
    timingDrawn_ = false;
}

void BeatStrip::PaintTimingMark(BeatCanvas& canvas, int left, int cellsTop) {
    if (timingDrawn_) {
        return;
    }
    timingDrawn_ = true;
    canvas.DrawTimingMark(left + kCellWidth / 2, cellsTop + kCellHeight,
                          BeatsShown > 0 ? timingOffset_ : 0, BeatsShown > 0 ? timingMark_ : 0);
}

void BeatStrip::Paint(BeatCanvas& canvas, bool clockStopped) {
    canvas.Fill(false);
    BeatCells.fill(0);
    timingDrawn_ = false;
    PaintBeats(canvas, clockStopped);
}

void BeatStrip::PaintBeats(BeatCanvas& canvas, bool clockStopped) {
    // The bar centred; integer division truncates toward zero for strips narrower than the bar.
    const int barWidth = BeatsShown * kCellPitch - (kCellPitch - kCellWidth);
    const int left = (canvas.Width() - barWidth) / 2;
    if (mode_ == kClearFirst || clockStopped) {
        mode_ = kNormal;
        Clear(canvas);
    }
    if (mode_ == kShowReady) {
        mode_ = kClearFirst;
        Clear(canvas);
        canvas.WriteReady();
        return;
    }
    if (clockStopped) {
        return;
    }
    const int y = (canvas.Height() - kCellHeight) / 2;
    for (int i = 0; i < kCells; ++i) {
        // Red (2) for the current beat, white (1) for the bar's other beats, panel colour (0)
        // beyond it or with no beats.
        const int wanted = BeatsShown == 0 ? 0 : i == CurrentBeat ? 2 : i < BeatsShown ? 1 : 0;
        if (wanted != BeatCells[static_cast<std::size_t>(i)]) {
            BeatCells[static_cast<std::size_t>(i)] = wanted;
            canvas.DrawCell(left + kCellPitch * i, y, wanted);
        }
    }
    PaintTimingMark(canvas, left, y);
}

}  // namespace kelwise
