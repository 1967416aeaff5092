/*
 * Applies Patterns-tab edits to the groove model and, in the same hold of the clock's lock, to the
 * beat clock, so the groove being played changes as it is edited. NextCellValue gives the click
 * cycle that CycleCell uses.
 */
#include "playback/groove_editor.h"

#include "playback/beat_clock.h"

namespace kelwise {

std::uint8_t NextCellValue(int row, std::uint8_t current) {
    switch (current) {
        case 0:
            // Example: an empty cell on row 0 becomes a down stroke; on any other row it becomes a
            // strike.
            return row == 0 ? kCellDownStroke : kCellStrike;
        case kCellStrike:
            // A strike on rows 0-1 moves on to release; on bass and drum rows it clears.
            return row <= 1 ? kCellRelease : 0;
        case kCellDownStroke:
            return kCellUpStroke;
        case kCellUpStroke:
            return kCellRelease;
        default:
            return 0;
    }
}

std::uint8_t GrooveEditor::CycleCell(int row, int column) {
    // Rows the clock has no channel for are refused as well, so CycleCell gives the model no cell
    // the clock cannot hold.
    if (row < 0 || row >= groove_.ChannelCount() || row >= BeatClock::kChannels || column < 0 ||
        column >= groove_.Columns()) {
        return 0;
    }
    const std::uint8_t value = NextCellValue(row, groove_.Cell(row, column));
    const int beat = column / groove_.BeatDiv();
    const int subBeat = column % groove_.BeatDiv();
    auto s = clock_.Lock();
    groove_.SetCell(row, column, value);
    // Same slot mapping as StartGroove: kGridSubSteps slots per beat, whatever the metre.
    s->cells[static_cast<std::size_t>(row)]
            [static_cast<std::size_t>(beat * BeatClock::kGridSubSteps + subBeat)] = value;
    return value;
}

bool GrooveEditor::SetSoundChoice(int row, int position) {
    auto s = clock_.Lock();
    if (!groove_.SetSoundChoice(row, position)) {
        return false;
    }
    // Rows 0-2 set a program and the drum rows a drum note, as in StartGroove.
    if (row <= GrooveModel::kBassRow) {
        clock_.SetPatch(row, position);
    } else {
        clock_.SetDrumNote(row, position);
    }
    return true;
}

void GrooveEditor::SetVolume(int row, int value) {
    auto s = clock_.Lock();
    groove_.SetVolumeOf(row, value);
    clock_.SetVolume(row, value);
}

void GrooveEditor::SetPan(int row, int value) {
    auto s = clock_.Lock();
    groove_.SetPanOf(row, value);
    clock_.SetPan(row, value);
}

}  // namespace kelwise
