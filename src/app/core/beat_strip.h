#pragma once
// The beat strip `pbMM` across the top of the drill panel: one cell per beat of the bar, the
// current beat in red, and "...READY..." during the lead-in. Drawing is incremental: only
// cells whose state changed are drawn again, onto whatever the canvas kept.
//
// The strip decides what to draw; a BeatCanvas draws it (the window's strip onto its backing
// picture, tests into a list).

#include <array>

namespace kelwise {

class BeatCanvas {
  public:
    virtual ~BeatCanvas() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The whole strip in white (`white`) or in the panel colour.
    virtual void Fill(bool white) = 0;
    // "...READY..." centred at the top.
    virtual void WriteReady() = 0;
    // A kCellWidth x kCellHeight cell at (x, y): 0 in the panel colour, 1 white, 2 red, both
    // with a grey border.
    virtual void DrawCell(int x, int y, int state) = 0;
};

class BeatStrip {
  public:
    static constexpr int kCells = 33;
    // Cells big enough to follow from the corner of an eye while playing: 20 pixels tall, a
    // gap of 6 between them.
    static constexpr int kCellPitch = 28;
    static constexpr int kCellWidth = 22;
    static constexpr int kCellHeight = 20;
    static constexpr int kStripHeight = 26;
    // The strip's modes (`pbMM.Tag`).
    static constexpr int kShowReady = -1;
    static constexpr int kClearFirst = 11;
    static constexpr int kNormal = 0;

    // BeatPosition: the beat position value of the clock.
    void BeatPosition(int value);
    // CountInClick: count-in click n of a bar of `beats`.
    void CountInClick(int beats, int n);
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    void SetBeats(int beats, int current) {
        BeatsShown = beats;
        CurrentBeat = current;
    }
    void ForgetLastBeats() { LastBeats = 0; }

    // pbMMPaint: the strip is drawn from nothing.
    void Paint(BeatCanvas& canvas, bool clockStopped);
    // PaintBeats: what changed since the last drawing.
    void PaintBeats(BeatCanvas& canvas, bool clockStopped);

    int BeatsShown = 0;
    int CurrentBeat = 0;
    int LastBeats = 0;
    std::array<int, kCells> BeatCells{};

  private:
    void Clear(BeatCanvas& canvas);
    int mode_ = kNormal;
};

}  // namespace kelwise
