/*
 * Holds a groove's grid and per-row settings in GrooveModel, converts it to and from a sectioned
 * key=value text with CR LF line ends, and copies it into the BeatClock that the playback thread
 * plays from. WriteGrooveText always writes version 3. GrooveReader reads versions 1 to 3 line by
 * line, tracking the current section and the version seen in [Info], and stops at the first
 * malformed line. Cells live in a fixed 16 x 8 x 4 array whatever the current rows or metre;
 * StartGroove copies only the part within them into the clock, under the clock's lock.
 */
#include "playback/groove.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/text_util.h"
#include "playback/beat_clock.h"
#include "playback/instrument_names.h"
#include "storage/params.h"

namespace kelwise {
namespace {

constexpr std::string_view kEol = "\r\n";

int ClampLevel(int value) {
    return std::clamp(value, 0, 127);
}

// Key of a row in the row sections: rows 0-2 have fixed names, and any other row n is Drum(n-2),
// so row 3 is Drum1 and row 8 is Drum6.
std::string RowKey(int row) {
    switch (row) {
        case GrooveModel::kChordRow:
            return "Chord1";
        case GrooveModel::kHeldChordRow:
            return "Chord2";
        case GrooveModel::kBassRow:
            return "Bass1";
        default:
            return "Drum" + std::to_string(row - GrooveModel::kFirstDrumRow + 1);
    }
}

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += kEol;
}

// Writes one key=value line for each row from 0 to rows-1, reading each value through the given
// member function, such as SoundChoice.
void AppendValues(std::string& text, const GrooveModel& groove, int rows,
                  int (GrooveModel::*value)(int) const) {
    for (int row = 0; row < rows; ++row) {
        AppendLine(text, RowKey(row) + "=" + std::to_string((groove.*value)(row)));
    }
}

enum class Section { kNone, kInfo, kInstruments, kVolume, kPan, kEvents };

// A line names a section only when it matches exactly; any other line is read in the section last
// named.
std::optional<Section> SectionOf(std::string_view line) {
    if (line == "[Info]")
        return Section::kInfo;
    if (line == "[Instruments]")
        return Section::kInstruments;
    if (line == "[Volume]")
        return Section::kVolume;
    if (line == "[Pan]")
        return Section::kPan;
    if (line == "[Events]")
        return Section::kEvents;
    return std::nullopt;
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// Without '=', the whole line is the key and the value is empty.
KeyValue SplitAtEquals(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return {line, {}};
    }
    return {line.substr(0, eq), line.substr(eq + 1)};
}

// "Drum12" -> "Drum" and "12".
std::pair<std::string_view, std::string_view> SplitTrailingDigits(std::string_view key) {
    std::size_t cut = key.size();
    while (cut > 0 && std::isdigit(static_cast<unsigned char>(key[cut - 1]))) {
        --cut;
    }
    return {key.substr(0, cut), key.substr(cut)};
}

class GrooveReader {
  public:
    explicit GrooveReader(GrooveModel& groove) : groove_(groove) {}

    // Reading starts from cleared cells but keeps sounds, volumes, pans, name and metre, so
    // anything the text leaves out keeps its earlier value.
    bool Read(std::string_view text) {
        groove_.ClearCells();
        bool complete = true;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t end = text.find(kEol, pos);
            if (end == std::string_view::npos) {
                break;  // a last line without CR LF is not read
            }
            if (!ReadLine(text.substr(pos, end - pos))) {
                complete = false;
                break;
            }
            pos = end + kEol.size();
        }
        // Version 2 texts get the default pan on every drum row, even when reading stopped early.
        if (version_ == "2") {
            for (int row = GrooveModel::kFirstDrumRow; row < groove_.ChannelCount(); ++row) {
                groove_.SetPanOf(row, GrooveModel::kDefaultLevel);
            }
        }
        return complete;
    }

  private:
    bool ReadLine(std::string_view line) {
        if (const auto section = SectionOf(line)) {
            section_ = *section;
            return true;
        }
        // Lines before the first header are skipped; in the row sections, a version other than 1,
        // 2 or 3, or none at all, lets every line pass unread.
        switch (section_) {
            case Section::kNone:
                return true;
            case Section::kInfo:
                ReadInfo(line);
                return true;
            case Section::kInstruments:
            case Section::kVolume:
            case Section::kPan:
                if (version_ == "1") {
                    return ReadNumberedRow(line);
                }
                if (version_ == "2" || version_ == "3") {
                    return ReadNamedRow(line);
                }
                return true;
            case Section::kEvents:
                return ReadEvent(line);
        }
        return true;
    }

    void ReadInfo(std::string_view line) {
        const KeyValue kv = SplitAtEquals(line);
        // Trailing digits are dropped and case is ignored, so "version" and "Version1" both match
        // VERSION.
        const std::string key = UpperCase(SplitTrailingDigits(kv.key).first);
        if (key == "VERSION") {
            version_ = kv.value.empty() ? "1" : std::string(kv.value);
        } else if (key == "NAME") {
            groove_.GrooveName = std::string(kv.value);
        }
    }

    // Version 1: "row=value".
    bool ReadNumberedRow(std::string_view line) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            return false;
        }
        // Example: "4=100" in [Volume] sets row 4's volume to 100.
        const std::optional<int> row = ParseInt(line.substr(0, eq));
        const std::optional<int> value = ParseInt(line.substr(eq + 1, 10));
        if (!row || !value) {
            return false;
        }
        return SetRowValue(*row, *value);
    }

    // Versions 2 and 3: "Chord1=", "Chord2=", "Bass1=", "Drum1=" ...
    bool ReadNamedRow(std::string_view line) {
        const KeyValue kv = SplitAtEquals(line);
        const auto [letters, digits] = SplitTrailingDigits(kv.key);
        const std::string name = UpperCase(letters);
        int row = 0;
        // Drum keys in [Pan] fall through to the ignored keys below, so versions 2 and 3 read no
        // drum pans, matching WriteGrooveText, which writes pans only for rows 0-2.
        if (name == "BASS") {
            row = GrooveModel::kBassRow;
        } else if (name == "CHORD" || (name == "DRUM" && section_ != Section::kPan)) {
            const std::optional<int> n = ParseInt(digits);
            if (!n) {
                return false;
            }
            // Example: Chord2 gives row 1 and Drum4 gives row 6; Bass takes row 2 whatever digits
            // follow it.
            row = name == "CHORD" ? *n - 1 : *n + 2;
        } else {
            return true;  // other keys are not ours
        }
        const std::optional<int> value = ParseInt(kv.value);
        if (!value) {
            return false;
        }
        return SetRowValue(row, *value);
    }

    bool SetRowValue(int row, int value) {
        // A row at or past the groove's current channel count is malformed and ends the reading.
        if (row < 0 || row >= groove_.ChannelCount()) {
            return false;
        }
        switch (section_) {
            case Section::kInstruments:
                // Negative sounds are skipped; SetSoundChoice itself leaves the row unchanged for
                // a position outside its list, and that refusal does not end the reading.
                if (value >= 0) {
                    groove_.SetSoundChoice(row, value);
                }
                break;
            case Section::kVolume:
                groove_.SetVolumeOf(row, value);
                break;
            case Section::kPan:
                groove_.SetPanOf(row, value);
                break;
            default:
                break;
        }
        return true;
    }

    // "row.beat.sub-beat=value".
    bool ReadEvent(std::string_view line) {
        const KeyValue kv = SplitAtEquals(line);
        // A key as long as the whole line means there was no '='.
        if (kv.key.size() == line.size()) {
            return false;
        }
        const std::vector<std::string> parts = Split(kv.key, '.');
        if (parts.size() != 3) {
            return false;
        }
        const std::optional<int> row = ParseInt(parts[0]);
        const std::optional<int> beat = ParseInt(parts[1]);
        const std::optional<int> subBeat = ParseInt(parts[2]);
        const std::optional<int> value = ParseInt(kv.value);
        if (!row || !beat || !subBeat || !value) {
            return false;
        }
        // The check is against the array's limits, not the current rows or metre, so cells outside
        // the metre are kept: "2.5.3=1" is accepted in 3/4, though StartGroove never copies beat
        // 5.
        if (*row < 0 || *row >= GrooveModel::kMaxRows || *beat < 0 ||
            *beat >= GrooveModel::kMaxBeats || *subBeat < 0 ||
            *subBeat >= GrooveModel::kMaxBeatDiv || *value < 0 || *value > 255) {
            return false;
        }
        groove_.SetCellAt(*row, *beat, *subBeat, static_cast<std::uint8_t>(*value));
        return true;
    }

    GrooveModel& groove_;
    Section section_ = Section::kNone;
    // Empty until an [Info] Version line is read.
    std::string version_;
};

}  // namespace

GrooveModel::GrooveModel(int rows) {
    SetChannelCount(rows);
}

void GrooveModel::SetBeats(int n) {
    if (n >= 2 && n <= kMaxBeats) {
        beats_ = n;
    }
}

void GrooveModel::SetBeatDiv(int n) {
    if (n >= 3 && n <= kMaxBeatDiv) {
        beatDiv_ = n;
    }
}

void GrooveModel::SetChannelCount(int n) {
    if (n < 1 || n > kMaxRows) {
        return;
    }
    // Rows from n up are reset to defaults, so a later increase finds them fresh; their cells are
    // kept.
    for (int row = n; row < kMaxRows; ++row) {
        tracks_[static_cast<std::size_t>(row)] = Track{};
    }
    rows_ = n;
}

std::uint8_t GrooveModel::Cell(int row, int column) const {
    if (column < 0 || column >= Columns()) {
        return 0;
    }
    // Example: in 6/8 (BeatDiv 3), column 4 is beat 1, sub-beat 1.
    return CellAt(row, column / beatDiv_, column % beatDiv_);
}

void GrooveModel::SetCell(int row, int column, std::uint8_t value) {
    if (column >= 0 && column < Columns()) {
        SetCellAt(row, column / beatDiv_, column % beatDiv_, value);
    }
}

std::uint8_t GrooveModel::CellAt(int row, int beat, int subBeat) const {
    if (row < 0 || row >= kMaxRows || beat < 0 || beat >= kMaxBeats || subBeat < 0 ||
        subBeat >= kMaxBeatDiv) {
        return 0;
    }
    // Row-major layout over the full array: row 2, beat 1, sub-beat 3 is index (2*8+1)*4+3 = 71.
    return cells_[static_cast<std::size_t>((row * kMaxBeats + beat) * kMaxBeatDiv + subBeat)];
}

void GrooveModel::SetCellAt(int row, int beat, int subBeat, std::uint8_t value) {
    if (row < 0 || row >= kMaxRows || beat < 0 || beat >= kMaxBeats || subBeat < 0 ||
        subBeat >= kMaxBeatDiv) {
        return;
    }
    cells_[static_cast<std::size_t>((row * kMaxBeats + beat) * kMaxBeatDiv + subBeat)] = value;
}

int GrooveModel::SoundChoice(int row) const {
    return HasRow(row) ? tracks_[static_cast<std::size_t>(row)].sound : 0;
}

bool GrooveModel::SetSoundChoice(int row, int position) {
    if (!HasRow(row) || position < 0 || position >= SoundCount(row)) {
        return false;
    }
    tracks_[static_cast<std::size_t>(row)].sound = position;
    return true;
}

int GrooveModel::Volume(int row) const {
    return HasRow(row) ? tracks_[static_cast<std::size_t>(row)].volume : kDefaultLevel;
}

void GrooveModel::SetVolumeOf(int row, int value) {
    if (HasRow(row)) {
        tracks_[static_cast<std::size_t>(row)].volume = ClampLevel(value);
    }
}

int GrooveModel::Pan(int row) const {
    return HasRow(row) ? tracks_[static_cast<std::size_t>(row)].pan : kDefaultLevel;
}

void GrooveModel::SetPanOf(int row, int value) {
    if (HasRow(row)) {
        tracks_[static_cast<std::size_t>(row)].pan = ClampLevel(value);
    }
}

// Rows 0-2 have fixed list lengths, rows 3-15 all share the drum note range, and negative rows and
// rows from 16 up have none.
int GrooveModel::SoundCount(int row) {
    switch (row) {
        case kChordRow:
            return 7;
        case kHeldChordRow:
            return 112;
        case kBassRow:
            return 8;
        default:
            return row > kBassRow && row < kMaxRows ? kLastDrumNote - kFirstDrumNote + 1 : 0;
    }
}

// The position is offset by a fixed base for rows 0 and 2 and for the drum rows; for the held
// chord row it is the program itself. Positions are not checked here.
int GrooveModel::ProgramOrNote(int row, int position) {
    switch (row) {
        case kChordRow:
            return 24 + position;
        case kHeldChordRow:
            return position;
        case kBassRow:
            return 32 + position;
        default:
            return kFirstDrumNote + position;
    }
}

std::string WriteGrooveText(const GrooveModel& groove) {
    const int rows = groove.ChannelCount();
    std::string text;
    AppendLine(text, "[Info]");
    AppendLine(text, "Version=3");
    AppendLine(text, "Name=" + groove.GrooveName);
    AppendLine(text, "[Instruments]");
    AppendValues(text, groove, rows, &GrooveModel::SoundChoice);
    AppendLine(text, "[Volume]");
    AppendValues(text, groove, rows, &GrooveModel::Volume);
    AppendLine(text, "[Pan]");
    // Pans are written only for the non-drum rows, since the version 2 and 3 reader ignores drum
    // pans.
    AppendValues(text, groove, std::min(rows, GrooveModel::kFirstDrumRow), &GrooveModel::Pan);
    AppendLine(text, "[Events]");
    // Every nonzero cell of the full array is written, in row, beat and sub-beat order, including
    // cells outside the current rows and metre; zero cells are left out because reading clears
    // cells first.
    for (int row = 0; row < GrooveModel::kMaxRows; ++row) {
        for (int beat = 0; beat < GrooveModel::kMaxBeats; ++beat) {
            for (int sub = 0; sub < GrooveModel::kMaxBeatDiv; ++sub) {
                if (const int value = groove.CellAt(row, beat, sub)) {
                    AppendLine(text, std::to_string(row) + "." + std::to_string(beat) + "." +
                                         std::to_string(sub) + "=" + std::to_string(value));
                }
            }
        }
    }
    return text;
}

bool ReadGrooveText(GrooveModel& groove, std::string_view text) {
    return GrooveReader(groove).Read(text);
}

void StartGroove(const GrooveModel& groove, BeatClock& clock) {
    // The lock is held until the function returns, so cells, track kinds and settings change in
    // one hold.
    auto s = clock.Lock();
    // Rows beyond the clock's channel count are not copied.
    const int rows = std::min(groove.ChannelCount(), BeatClock::kChannels);
    s->trackCount = rows;
    for (int row = 0; row < rows; ++row) {
        auto& cells = s->cells[static_cast<std::size_t>(row)];
        for (int beat = 0; beat < groove.Beats(); ++beat) {
            for (int sub = 0; sub < groove.BeatDiv(); ++sub) {
                // The clock's grid has kGridSubSteps slots per beat whatever the metre, so in 6/8
                // beat 1, sub-beat 1 lands in slot kGridSubSteps+1.
                cells[static_cast<std::size_t>(beat * BeatClock::kGridSubSteps + sub)] =
                    groove.CellAt(row, beat, sub);
            }
        }
    }
    for (int row = 0; row < rows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        if (row < GrooveModel::kFirstDrumRow) {
            // Rows 0-2 take a program, the drum rows a drum note.
            clock.SetPatch(row, groove.SoundChoice(row));
        } else {
            clock.SetDrumNote(row, groove.SoundChoice(row));
        }
        clock.SetVolume(row, groove.Volume(row));
        s->trackKind[i] = row <= GrooveModel::kHeldChordRow ? kChordTrack
                          : row == GrooveModel::kBassRow    ? kBassTrack
                                                            : kDrumTrack;
        clock.SetPan(row, groove.Pan(row));
        // SetDrumNote marks the note dirty, as the editor tests check; starting a groove clears
        // that mark on every row it copies.
        s->drumNoteDirty[i] = false;
    }
}

void LoadSlotGroove(GrooveModel& groove, int slot, std::string_view text, BeatClock& clock) {
    // The metre comes from the slot and is set on both sides of reading. ReadGrooveText's result
    // is ignored, so a malformed text plays whatever was read before the bad line.
    const Metre metre = SlotMetre(slot);
    groove.SetBeatDiv(metre.beatDiv);
    groove.SetBeats(metre.beats);
    ReadGrooveText(groove, text);
    groove.SetBeatDiv(metre.beatDiv);
    groove.SetBeats(metre.beats);
    StartGroove(groove, clock);
}

// Returns {beats, sub-beats per beat}; slot 3 is two beats of three, the 6/8 of the header.
Metre SlotMetre(int slot) {
    switch (slot) {
        case 1:
            return {3, 4};
        case 2:
            return {2, 4};
        case 3:
            return {2, 3};
        default:
            return {4, 4};
    }
}

}  // namespace kelwise
