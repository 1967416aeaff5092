#pragma once
// TDAXMidiEventGrid: the groove on the Patterns tab as rows of tracks against columns of
// sub-beats. Each row has a sound list, a label, a volume knob and (rows 0-2) a pan knob; a click
// on a cell cycles its value. Every edit is one operation of the groove editor, which changes
// the groove and what the beat clock plays together, so a playing groove changes as it plays;
// OnChange follows, on which the pattern manager saves the slot. By keyboard, the arrow keys
// (Home and End along the row) move a framed cell and Space or Enter cycles it as a click does.
//
// Layout in pixels: labels from x 0 (37 wide), sound lists at 38 (130 wide), volume knobs at
// 170, pan knobs at 196, cells from x 222, 22 pixels a column, then each row's volume as a
// number (64 wide). Rows are at least 24 pixels high, so that every cell and knob is a target of
// at least 20 pixels. UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "playback/groove.h"
#include "playback/groove_editor.h"
#include "widgets/knob.h"

namespace kelwise {

class TDAXMidiEventGrid final : public QWidget {
  public:
    static constexpr int kLabelLeft = 0;
    static constexpr int kLabelWidth = 37;
    static constexpr int kListLeft = 38;
    static constexpr int kListWidth = 130;
    static constexpr int kVolumeLeft = 170;
    static constexpr int kPanLeft = 196;
    static constexpr int kCellsLeft = 222;
    static constexpr int kColumnWidth = 22;
    static constexpr int kMinRowHeight = 24;
    static constexpr std::uint32_t kBeatShade = 14540253;  // 0x00BBGGRR: light grey
    // After the cells, each row's volume as a number, "0 (muted)" for a silent row.
    static constexpr int kVolumeNoteWidth = 64;
    static std::string VolumeNote(int volume);

    explicit TDAXMidiEventGrid(GrooveEditor& editor, QWidget* parent = nullptr);

    // Nine rows with their sound lists, 4 beats.
    void InitTracks();
    // Only 2..8 beats and 3..4 sub-beats per beat are taken.
    void SetBeats(int beats);
    void SetBeatDiv(int beatDiv);
    int Beats() const { return groove_.Beats(); }
    int BeatDiv() const { return groove_.BeatDiv(); }
    // Only a positive count that differs; rows are added or removed at the end.
    void SetChannelCount(int count);
    int ChannelCount() const { return static_cast<int>(rows_.size()); }
    int RowHeight() const { return rowHeight_; }

    // The lists, knobs and size follow the groove model (after the pattern manager loaded it).
    void ShowGroove();

    QComboBox* SoundList(int row) const { return rows_[static_cast<std::size_t>(row)].list; }
    TKnob* VolumeKnob(int row) const { return rows_[static_cast<std::size_t>(row)].volume; }
    TKnob* PanKnob(int row) const { return rows_[static_cast<std::size_t>(row)].pan; }
    QLabel* RowLabel(int row) const { return rows_[static_cast<std::size_t>(row)].label; }

    std::function<void()> OnChange;

    // The beat that plays while the groove is tested, -1 for none: its columns are framed.
    void SetPlayhead(int beat);
    int Playhead() const { return playhead_; }

    // The cell the keyboard works on (row, column); a click moves it too.
    int FocusRow() const { return focusRow_; }
    int FocusColumn() const { return focusColumn_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    struct Row {
        QWidget* panel = nullptr;
        QComboBox* list = nullptr;
        QLabel* label = nullptr;
        TKnob* volume = nullptr;
        TKnob* pan = nullptr;
    };
    void AddRow();
    void FillSoundList(int row);
    void SoundChanged(int row);
    void ShowMuted(int row);
    void UpdateSize();
    void Changed();
    QRect CellBox(int row, int column) const;
    void CycleCell(int row, int column);
    void MoveFocus(int row, int column);

    GrooveEditor& editor_;
    int playhead_ = -1;
    int focusRow_ = 0;
    int focusColumn_ = 0;
    GrooveModel& groove_;  // the editor's, for reading and the layout
    std::vector<Row> rows_;
    int rowHeight_ = 0;
    bool showing_ = false;  // lists and knobs being set from the model
};

}  // namespace kelwise
