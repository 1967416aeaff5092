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
    // The band under the cells, from `top` down, cleared; with a mark (kOnTimeMark or
    // kOffTimeMark) `offset` pixels beside `centreX`, and a tick at the centre itself.
    virtual void DrawTimingMark(int centreX, int top, int offset, int mark) {
        (void)centreX, (void)top, (void)offset, (void)mark;
    }
};

class BeatStrip {
  public:
    static constexpr int kCells = 33;
    // Cells big enough to follow from the corner of an eye while playing: 20 pixels tall, a
    // gap of 6 between them.
    static constexpr int kCellPitch = 28;
    static constexpr int kCellWidth = 22;
    static constexpr int kCellHeight = 20;
    // Room under the cells for the timing mark of a listening drill.
    static constexpr int kStripHeight = 34;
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
    // Where the last strum came against the beat: a small mark under the bar's first cell,
    // left of its centre for early, right for late (`offset` pixels).
    static constexpr int kNoMark = 0;
    static constexpr int kOnTimeMark = 1;
    static constexpr int kOffTimeMark = 2;
    void SetTimingMark(int mark, int offset) {
        timingMark_ = mark;
        timingOffset_ = offset;
        timingDrawn_ = false;
    }
    int TimingMark() const { return timingMark_; }
    int TimingOffset() const { return timingOffset_; }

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
    void PaintTimingMark(BeatCanvas& canvas, int left, int cellsTop);

    int mode_ = kNormal;
    int timingMark_ = kNoMark;
    int timingOffset_ = 0;
    bool timingDrawn_ = false;
};

}  // namespace kelwise
