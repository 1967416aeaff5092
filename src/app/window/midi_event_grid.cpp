/*
 * Draws and edits a groove as a grid of rows against sub-beat columns. Each row gets child
 * widgets: a label, a sound list on its own panel, a volume knob and a pan knob. The cells, beat
 * shading, playhead frame, keyboard frame and each row's volume note are painted. Edits from
 * clicks, keys, knobs and lists go through the GrooveEditor and then out through OnChange, while
 * the model is read directly through groove_. The showing_ flag is raised while InitTracks and
 * ShowGroove set widgets from the model, so the widgets' change handlers do not write those values
 * back.
 */
#include "app/window/midi_event_grid.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "playback/instrument_names.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// kNavy fills every set cell's symbol; kShade marks the first column of each beat, behind empty
// and set cells alike.
const QColor kNavy(0, 0, 128);
const QColor kShade(0xDD, 0xDD, 0xDD);

// An arrow filling `box`: a head over half its height and a shaft half as wide.
QPainterPath Arrow(const QRectF& box, bool down) {
    // For a 20-wide box centred at x 10, shaft is 5, so the shaft runs from x 5 to 15 while the
    // head spans the full width at the vertical centre; a down arrow has its point at the bottom
    // and its shaft starting at the top.
    const double cx = box.center().x();
    const double shaft = box.width() / 4;
    const double tip = down ? box.bottom() : box.top();
    const double base = down ? box.top() : box.bottom();
    const double neck = box.center().y();
    QPainterPath path;
    path.moveTo(cx, tip);
    path.lineTo(box.left(), neck);
    path.lineTo(cx - shaft, neck);
    path.lineTo(cx - shaft, base);
    path.lineTo(cx + shaft, base);
    path.lineTo(cx + shaft, neck);
    path.lineTo(box.right(), neck);
    path.closeSubpath();
    return path;
}

// True for the rows up to the bass row; only those rows show and enable a pan knob.
bool IsPatchRow(int row) {
    return row <= GrooveModel::kBassRow;
}

}  // namespace

TDAXMidiEventGrid::TDAXMidiEventGrid(GrooveEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), groove_(editor.Groove()) {
    // A throwaway combo box measures the style's list height before any row exists; e.g. a hint of
    // 32 gives 32 - 6 = 26, while a hint of 28 gives 22, which the floor lifts to 24.
    QComboBox probe;
    // The row is 2 pixels higher than its panel, the panel 8 lower than the list, unless that
    // leaves the cells and knobs too small to hit.
    rowHeight_ = std::max(probe.sizeHint().height() - 8 + 2, kMinRowHeight);
    setAutoFillBackground(false);
    // Strong focus lets both Tab and a click give the grid the keyboard, which keyPressEvent
    // needs.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip("Click a cell to change its stroke; or move with the arrow keys and press Space");
}

void TDAXMidiEventGrid::InitTracks() {
    // showing_ is up while the lists are filled: adding the first item makes a list's index 0, and
    // SoundChanged would otherwise send that to the editor as a user choice.
    showing_ = true;
    groove_.SetBeats(4);
    // Rows are created before their lists are filled; if the grid already has that many rows,
    // SetChannelCount changes nothing, the model included.
    SetChannelCount(GrooveModel::kDefaultRows);
    for (int row = 0; row < ChannelCount(); ++row) {
        FillSoundList(row);
    }
    showing_ = false;
    UpdateSize();
    update();
}

void TDAXMidiEventGrid::FillSoundList(int row) {
    QComboBox* list = SoundList(row);
    // clear() sets the index to -1, which SoundChanged ignores; the refilled list always starts at
    // its first entry.
    list->clear();
    std::vector<std::string> names;
    // The three patch rows each take their own program list; every other row is a drum row.
    switch (row) {
        case GrooveModel::kChordRow:
            FillInstrumentList(names, kGuitarSounds);
            break;
        case GrooveModel::kHeldChordRow:
            FillInstrumentList(names, kMelodicPrograms);
            break;
        case GrooveModel::kBassRow:
            FillInstrumentList(names, kBassPrograms);
            break;
        default:
            FillInstrumentList(names, kDrumList);
            break;
    }
    for (const std::string& name : names) {
        list->addItem(FromBytes(name));
    }
    list->setCurrentIndex(0);
}

void TDAXMidiEventGrid::SetChannelCount(int count) {
    // Zero, negative, unchanged or too large counts are ignored, so the model's row count is
    // written only when the widget rows change with it.
    if (count <= 0 || count == ChannelCount() || count > GrooveModel::kMaxRows) {
        return;
    }
    while (ChannelCount() > count) {
        // Deleting the panel also deletes the sound list, its Qt child; the label and knobs are
        // children of the grid and are deleted one by one.
        const Row& last = rows_.back();
        delete last.panel;
        delete last.label;
        delete last.volume;
        delete last.pan;
        rows_.pop_back();
    }
    while (ChannelCount() < count) {
        AddRow();
    }
    // The model follows the widget rows, and the height is refitted, e.g. 9 rows of 24 pixels give
    // 217.
    groove_.SetChannelCount(count);
    UpdateSize();
}

void TDAXMidiEventGrid::AddRow() {
    // The new row's index is the current count, so rows always grow at the end; with 24-pixel
    // rows, row 2 starts at y 49.
    const int row = ChannelCount();
    Row r;
    const int top = row * rowHeight_ + 1;
    r.label = new QLabel(this);
    r.label->setGeometry(kLabelLeft, top, kLabelWidth, rowHeight_ - 1);
    r.panel = new QWidget(this);
    r.panel->setObjectName(QString("pnl%1").arg(row));
    r.panel->setGeometry(kListLeft, top, kCellsLeft - kListLeft, rowHeight_ - 2);
    r.list = new QComboBox(r.panel);
    r.list->setMaxVisibleItems(24);
    // The list centred on its panel, which shows it without its frame where the row is lower.
    const int listHeight = r.list->sizeHint().height();
    // E.g. a 24-pixel row gives a 22-pixel panel; a 26-pixel list then sits at y -2 and its frame
    // is clipped.
    r.list->setGeometry(0, (rowHeight_ - 2 - listHeight) / 2, kListWidth, listHeight);
    // Knobs are square and as high as the panel.
    const int knobSize = rowHeight_ - 2;
    r.volume = new TKnob(this);

    r.volume->SetCaption("Volume");
    r.volume->SetGranularity(2);
    r.volume->SetPageSize(4);
    r.volume->setGeometry(kVolumeLeft, top, knobSize, knobSize);
    r.pan = new TKnob(this);
    r.pan->setToolTip("Pan");
    r.pan->SetCaption("Pan");
    r.pan->SetGranularity(2);
    r.pan->SetPageSize(4);
    r.pan->setGeometry(kPanLeft, top, knobSize, knobSize);
    // Drum rows keep a hidden, disabled pan knob, so every row has the same members and
    // PanKnob(row) never returns null.
    r.pan->setVisible(IsPatchRow(row));
    r.pan->setEnabled(IsPatchRow(row));
    rows_.push_back(r);

    // The lambdas capture the row index; rows are only removed from the end, and their widgets
    // with them, so an index never reaches another row's widgets.
    QObject::connect(r.list, &QComboBox::currentIndexChanged, this,
                     [this, row] { SoundChanged(row); });
    r.volume->OnChange = [this, row](TKnob& knob) {
        if (showing_) {
            return;
        }
        // The whole grid is repainted because the row's grey veil and volume note lie outside the
        // knob; ShowMuted updates the label's muted state.
        editor_.SetVolume(row, knob.Position());
        ShowMuted(row);
        update();
        Changed();
    };
    r.pan->OnChange = [this, row](TKnob& knob) {
        if (showing_) {
            return;
        }
        // The grid paints nothing for pan, so no repaint follows.
        editor_.SetPan(row, knob.Position());
        Changed();
    };
    // Children created after the grid is shown stay hidden until shown; the pan knob is left out
    // because setVisible above already decided it.
    for (QWidget* w : {static_cast<QWidget*>(r.label), r.panel, static_cast<QWidget*>(r.volume)}) {
        w->show();
    }
}

void TDAXMidiEventGrid::SoundChanged(int row) {
    if (showing_) {
        return;
    }
    const int position = SoundList(row)->currentIndex();
    // A cleared list (-1) or a choice the editor refuses sends no OnChange.
    if (position < 0 || !editor_.SetSoundChoice(row, position)) {
        return;
    }
    Changed();
}

void TDAXMidiEventGrid::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TDAXMidiEventGrid::SetBeats(int beats) {
    // Out-of-range beat counts are dropped without notice, and the width stays as it was.
    if (beats < 2 || beats > GrooveModel::kMaxBeats) {
        return;
    }
    groove_.SetBeats(beats);
    UpdateSize();
    update();
}

void TDAXMidiEventGrid::SetBeatDiv(int beatDiv) {
    if (beatDiv < 3 || beatDiv > GrooveModel::kMaxBeatDiv) {
        return;
    }
    groove_.SetBeatDiv(beatDiv);
    UpdateSize();
    update();
}

void TDAXMidiEventGrid::ShowGroove() {
    // Rows come first, then every row's list, knobs and muted state, all under showing_ so the
    // lists' and knobs' handlers do not write back.
    showing_ = true;
    SetChannelCount(groove_.ChannelCount());
    for (int row = 0; row < ChannelCount(); ++row) {
        SoundList(row)->setCurrentIndex(groove_.SoundChoice(row));
        VolumeKnob(row)->SetPosition(groove_.Volume(row));
        PanKnob(row)->SetPosition(groove_.Pan(row));
        ShowMuted(row);
    }
    showing_ = false;
    UpdateSize();
    update();
}

void TDAXMidiEventGrid::UpdateSize() {
    // Width covers the left controls, the cells, one pixel for the last grid line and the volume
    // notes; e.g. 16 columns give 16*22 + 222 + 1 + 64 = 639. Height leaves one pixel for the
    // bottom line.
    setFixedSize(groove_.Columns() * kColumnWidth + kCellsLeft + 1 + kVolumeNoteWidth,
                 ChannelCount() * rowHeight_ + 1);
}

void TDAXMidiEventGrid::SetPlayhead(int beat) {
    // Any beat outside 0..Beats()-1, including one left over after a metre change, hides the
    // frame; the grid repaints only when the value changes.
    const int playhead = beat >= 0 && beat < groove_.Beats() ? beat : -1;
    if (playhead != playhead_) {
        playhead_ = playhead;
        update();
    }
}

std::string TDAXMidiEventGrid::VolumeNote(int volume) {
    // Any volume at or below zero reads as muted, so a negative value also shows as "0 (muted)".
    return volume <= 0 ? "0 (muted)" : std::to_string(volume);
}

void TDAXMidiEventGrid::ShowMuted(int row) {
    // A muted row is greyed: its label, its sound list, and its cells (paintEvent).
    const bool muted = groove_.Volume(row) <= 0;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    r.label->setEnabled(!muted);
    r.label->setToolTip(muted ? "Muted: turn the volume knob up to hear this row" : QString());
    r.volume->setToolTip(QString("Volume %1").arg(groove_.Volume(row)));
}

QRect TDAXMidiEventGrid::CellBox(int row, int column) const {
    // This is the cell's inner box between grid lines; for row 0, column 0 with 24-pixel rows it
    // runs from (223, 1) to (243, 23), both corners included.
    const int left = kCellsLeft + 1 + column * kColumnWidth;
    return QRect(QPoint(left, row * rowHeight_ + 1),
                 QPoint(left + kColumnWidth - 2, (row + 1) * rowHeight_ - 1));
}

void TDAXMidiEventGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int columns = groove_.Columns();
    const int bottom = ChannelCount() * rowHeight_;
    p.fillRect(0, 0, kCellsLeft, height(), palette().window());
    p.fillRect(kCellsLeft, 0, width() - kCellsLeft, height(), Qt::white);
    // The first column of each beat is shaded: with BeatDiv 4, that is columns 0, 4, 8 and so on.
    for (int column = 0; column < columns; column += groove_.BeatDiv()) {
        p.fillRect(kCellsLeft + 1 + column * kColumnWidth, 0, kColumnWidth - 1, bottom, kShade);
    }
    p.setPen(Qt::black);
    // One more line than rows, and below one more than columns, so the outer border closes.
    for (int row = 0; row <= ChannelCount(); ++row) {
        p.drawLine(kCellsLeft, row * rowHeight_, kCellsLeft + columns * kColumnWidth,
                   row * rowHeight_);
    }
    for (int column = 0; column <= columns; ++column) {
        const int x = kCellsLeft + column * kColumnWidth;
        p.drawLine(x, 0, x, bottom);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < ChannelCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint8_t value = groove_.Cell(row, column);
            // An empty cell keeps the white or shade painted above.
            if (value == 0) {
                continue;
            }
            // A set cell is inset by one pixel, and its background is repainted before the symbol,
            // matching its column's shading.
            const QRectF box = QRectF(CellBox(row, column)).adjusted(1, 1, -1, -1);
            p.fillRect(box, column % groove_.BeatDiv() == 0 ? kShade : QColor(Qt::white));
            QPainterPath path;
            // Strike and any unknown value fill the box; down and up strokes draw an arrow; a
            // release fills the triangle below the diagonal from top left to bottom right.
            switch (value) {
                case kCellStrike:
                    p.fillRect(box, kNavy);
                    break;
                case kCellDownStroke:
                    p.fillPath(Arrow(box, true), kNavy);
                    p.strokePath(Arrow(box, true), QPen(Qt::blue, 1));
                    break;
                case kCellUpStroke:
                    p.fillPath(Arrow(box, false), kNavy);
                    break;
                case kCellRelease:
                    path.moveTo(box.left(), box.top());
                    path.lineTo(box.right(), box.bottom());
                    path.lineTo(box.left(), box.bottom());
                    path.closeSubpath();
                    p.fillPath(path, kNavy);
                    break;
                default:
                    p.fillRect(box, kNavy);
                    break;
            }
        }
    }
    if (playhead_ >= 0) {
        // The frame covers all BeatDiv columns of the playing beat: beat 1 with BeatDiv 4 starts
        // at x 222 + 4*22 = 310.
        const int left = kCellsLeft + playhead_ * groove_.BeatDiv() * kColumnWidth;
        p.setPen(QPen(QColor(220, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(left + 1, 1, groove_.BeatDiv() * kColumnWidth - 1, bottom - 1));
    }
    // The focus cell is checked against the current size, since a metre or row change can leave it
    // outside until the next key press clamps it.
    if (hasFocus() && focusRow_ < ChannelCount() && focusColumn_ < columns) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(CellBox(focusRow_, focusColumn_)).adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    // Each row's volume at its end; a muted row's cells under a grey veil.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Everything right of the last column is repainted in the window colour, which covers shading
    // and lines drawn there, and this strip holds the volume notes.
    const int notesLeft = kCellsLeft + columns * kColumnWidth + 1;
    p.fillRect(notesLeft, 0, width() - notesLeft, height(), palette().window());
    for (int row = 0; row < ChannelCount(); ++row) {
        const int volume = groove_.Volume(row);
        const QRect line(notesLeft + 4, row * rowHeight_, kVolumeNoteWidth - 4, rowHeight_);
        if (volume <= 0) {
            // A translucent grey goes over the row's cells, so the strokes still show beneath it.
            p.fillRect(QRect(kCellsLeft + 1, row * rowHeight_ + 1, columns * kColumnWidth - 1,
                             rowHeight_ - 1),
                       QColor(160, 160, 160, 110));
        }
        p.setPen(volume <= 0 ? palette().color(QPalette::Disabled, QPalette::WindowText)
                             : palette().color(QPalette::WindowText));
        p.drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(VolumeNote(volume)));
    }
}

void TDAXMidiEventGrid::CycleCell(int row, int column) {
    // The editor returns the cell's new value; only a changed cell is repainted, yet OnChange is
    // sent in every case.
    const std::uint8_t old = groove_.Cell(row, column);
    const std::uint8_t value = editor_.CycleCell(row, column);
    if (value != old) {
        update(CellBox(row, column));
    }
    Changed();
}

void TDAXMidiEventGrid::MoveFocus(int row, int column) {
    const int lastRow = ChannelCount() - 1;
    const int lastColumn = groove_.Columns() - 1;
    // With no rows or no columns there is no cell to focus, and the position is left as it is.
    if (lastRow < 0 || lastColumn < 0) {
        return;
    }
    // Old and new frames are repainted with a 2-pixel margin, since the 2-pixel frame pen reaches
    // outside the cell box.
    update(CellBox(focusRow_, focusColumn_).adjusted(-2, -2, 2, 2));
    focusRow_ = std::clamp(row, 0, lastRow);
    focusColumn_ = std::clamp(column, 0, lastColumn);
    update(CellBox(focusRow_, focusColumn_).adjusted(-2, -2, 2, 2));
}

void TDAXMidiEventGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Clicks on the label, list and knob area are ignored; requiring rowHeight_ above zero guards
    // the division below.
    if (at.x() <= kCellsLeft || rowHeight_ <= 0) {
        return;
    }
    const int row = at.y() / rowHeight_;
    // E.g. x 250 gives column (250 - 222) / 22 = 1; clicks in the volume-note strip give a column
    // past the last one and are dropped.
    const int column = (at.x() - kCellsLeft) / kColumnWidth;
    if (row < 0 || row >= ChannelCount() || column >= groove_.Columns()) {
        return;
    }
    // Focus moves to the clicked cell first, so the keyboard carries on from there.
    MoveFocus(row, column);
    CycleCell(row, column);
}

void TDAXMidiEventGrid::keyPressEvent(QKeyEvent* event) {
    // A metre change may have left the cell beyond the last column.
    MoveFocus(focusRow_, focusColumn_);
    // Arrows, Home and End stay within bounds through MoveFocus; keys not listed go to QWidget
    // without being accepted, so the parent can handle them.
    switch (event->key()) {
        case Qt::Key_Left:
            MoveFocus(focusRow_, focusColumn_ - 1);
            break;
        case Qt::Key_Right:
            MoveFocus(focusRow_, focusColumn_ + 1);
            break;
        case Qt::Key_Up:
            MoveFocus(focusRow_ - 1, focusColumn_);
            break;
        case Qt::Key_Down:
            MoveFocus(focusRow_ + 1, focusColumn_);
            break;
        case Qt::Key_Home:
            MoveFocus(focusRow_, 0);
            break;
        case Qt::Key_End:
            MoveFocus(focusRow_, groove_.Columns() - 1);
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (ChannelCount() > 0 && groove_.Columns() > 0) {
                CycleCell(focusRow_, focusColumn_);
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TDAXMidiEventGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The repaint makes the focus frame appear or disappear.
    update();
}

void TDAXMidiEventGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace kelwise
