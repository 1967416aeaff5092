#pragma once
// A groove: what the playback thread plays under a chord sequence. Nine rows ("Chord1" the
// strummed chord, "Chord2" the held chord, "Bass1" the bass line, "Drum1".."Drum6"), each with a
// sound, a volume and a pan, and a grid of cells per row, beat and sub-beat. The groove text is
// the only stored form: the user's pattern slots hold it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelwise {

class BeatClock;

// Cell values.
inline constexpr std::uint8_t kCellStrike = 1;
inline constexpr std::uint8_t kCellDownStroke = 2;
inline constexpr std::uint8_t kCellUpStroke = 4;
inline constexpr std::uint8_t kCellRelease = 8;

class GrooveModel {
  public:
    static constexpr int kDefaultRows = 9;
    static constexpr int kMaxRows = 16;
    static constexpr int kMaxBeats = 8;
    static constexpr int kMaxBeatDiv = 4;
    static constexpr int kCellCount = kMaxRows * kMaxBeats * kMaxBeatDiv;
    static constexpr int kDefaultLevel = 64;
    // Rows with a meaning of their own; the rest are drum rows.
    static constexpr int kChordRow = 0, kHeldChordRow = 1, kBassRow = 2, kFirstDrumRow = 3;

    explicit GrooveModel(int rows = kDefaultRows);

    std::string GrooveName;

    int Beats() const { return beats_; }
    int BeatDiv() const { return beatDiv_; }
    // 2..8 beats and 3..4 sub-beats per beat; other values are ignored.
    void SetBeats(int n);
    void SetBeatDiv(int n);
    int Columns() const { return beats_ * beatDiv_; }

    int ChannelCount() const { return rows_; }
    // 1..16 rows; new rows get sound 0, volume and pan 64.
    void SetChannelCount(int n);

    // A column is beat * BeatDiv + sub-beat within the current metre; outside it reads 0 and
    // writes nothing.
    std::uint8_t Cell(int row, int column) const;
    void SetCell(int row, int column, std::uint8_t value);
    // Any of the 16 x 8 x 4 cells, whatever the metre; outside reads 0 and writes nothing.
    std::uint8_t CellAt(int row, int beat, int subBeat) const;
    void SetCellAt(int row, int beat, int subBeat, std::uint8_t value);
    void ClearCells() { cells_.fill(0); }

    // The row's position in its sound list (see SoundCount).
    int SoundChoice(int row) const;
    // False (nothing changed) for a row that does not exist or a position outside its list.
    bool SetSoundChoice(int row, int position);
    // Volume and pan 0..127 (values are clamped); 64 for a row that does not exist.
    int Volume(int row) const;
    void SetVolumeOf(int row, int value);
    int Pan(int row) const;
    void SetPanOf(int row, int value);

    // Length of the row's sound list: 7 guitar sounds, programs 0-111, 8 bass sounds, drums.
    static int SoundCount(int row);
    // Program (rows 0-2) or drum note (drum rows) of a sound choice.
    static int ProgramOrNote(int row, int position);

  private:
    struct Track {
        int sound = 0;
        int volume = kDefaultLevel;
        int pan = kDefaultLevel;
    };
    bool HasRow(int row) const { return row >= 0 && row < rows_; }

    int beats_ = 4;
    int beatDiv_ = 4;
    int rows_ = kDefaultRows;
    std::array<Track, kMaxRows> tracks_{};
    std::array<std::uint8_t, kCellCount> cells_{};
};

// The text form, lines ended by CR LF.
std::string WriteGrooveText(const GrooveModel& groove);
// Reads a groove text into `groove`: all cells are cleared first, then sections are read line by
// line. A malformed line (a number that does not parse, a row or cell outside the grid) ends the
// reading and keeps what was read before; the result is then false.
bool ReadGrooveText(GrooveModel& groove, std::string_view text);

// Copies the groove into the beat clock: cells within the metre, track kinds, sounds, volumes
// and pans (to be sent at the next sub-beat).
void StartGroove(const GrooveModel& groove, BeatClock& clock);

// Pattern slots: one groove per metre.
inline constexpr int kPatternSlots = 4;
struct Metre {
    int beats = 4;
    int beatDiv = 4;
};
// "4/4", "3/4", "2/4", "6/8" for slots 0-3; 4/4 for any other slot.
Metre SlotMetre(int slot);
// The built-in groove of slots 0-3; empty for any other slot.
std::string_view DefaultGrooveText(int slot);
// A slot's groove text read into `groove` in the slot's metre (a text cannot change it) and
// copied into the clock.
void LoadSlotGroove(GrooveModel& groove, int slot, std::string_view text, BeatClock& clock);

}  // namespace kelwise
