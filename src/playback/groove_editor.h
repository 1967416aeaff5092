#pragma once
// Edits of the groove on the Patterns tab. The groove being edited is also the one the beat
// clock plays, so every edit changes both in one operation: the groove model (which the pattern
// manager saves) and, in one hold of the clock's lock, the cells, sounds, volumes and pans the
// playback thread reads. A groove that plays changes as it is edited. UI thread only.

#include <cstdint>

#include "playback/groove.h"

namespace kelwise {

class BeatClock;

// The value a click gives a cell of `row` that holds `current`: row 0 strums down, up, releases
// and clears; row 1 strikes, releases and clears; drum and bass rows strike and clear.
std::uint8_t NextCellValue(int row, std::uint8_t current);

class GrooveEditor {
  public:
    GrooveEditor(GrooveModel& groove, BeatClock& clock) : groove_(groove), clock_(clock) {}

    // The model, for reading and for the layout (metre, rows), which the clock takes only when
    // a groove starts.
    GrooveModel& Groove() { return groove_; }
    const GrooveModel& Groove() const { return groove_; }

    // Gives the cell at `column` (beat * BeatDiv + sub-beat) of `row` its next value in the
    // click cycle and returns it. A cell outside the groove changes nothing and reads 0.
    std::uint8_t CycleCell(int row, int column);
    // The row's sound (program for rows 0-2, drum note for the others). False, and nothing
    // changed, for a row or position the groove does not have.
    bool SetSoundChoice(int row, int position);
    void SetVolume(int row, int value);
    void SetPan(int row, int value);

  private:
    GrooveModel& groove_;
    BeatClock& clock_;
};

}  // namespace kelwise
