/*
 * Tests the groove text format and the groove model. Writing always emits the sections in a fixed
 * order with CR LF line ends. Reading lets the version line decide which value sections apply,
 * stops at the first malformed line but keeps what came before, and clamps or drops values that
 * are out of range. Further tests cover the metre setters and row bounds, how StartGroove copies a
 * groove into the BeatClock's locked state, and the four slot metres. Each test builds its own
 * GrooveModel, so no test depends on another having run.
 */
#include "playback/groove.h"

#include <gtest/gtest.h>

#include <string>

#include "playback/beat_clock.h"
#include "playback/instrument_names.h"

namespace kelwise {
namespace {

// Lines joined with CR LF, each one ended by it.
std::string Text(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        // The last line gets CR LF too, as WriteGrooveText writes it. The tests compare whole
        // texts byte for byte, so a missing final CR LF would fail them.
        text += "\r\n";
    }
    return text;
}

// A default model has nine rows, Chord1, Chord2, Bass1 and Drum1 to Drum6. Each row gets a sound
// and a volume, but only the first three get a pan.
TEST(GrooveText, FreshGridWritesEverySectionAndNoEvents) {
    const GrooveModel groove;
    EXPECT_EQ(WriteGrooveText(groove),
              Text({"[Info]",    "Version=3", "Name=",     "[Instruments]", "Chord1=0", "Chord2=0",
                    "Bass1=0",   "Drum1=0",   "Drum2=0",   "Drum3=0",       "Drum4=0",  "Drum5=0",
                    "Drum6=0",   "[Volume]",  "Chord1=64", "Chord2=64",     "Bass1=64", "Drum1=64",
                    "Drum2=64",  "Drum3=64",  "Drum4=64",  "Drum5=64",      "Drum6=64", "[Pan]",
                    "Chord1=64", "Chord2=64", "Bass1=64",  "[Events]"}));
}

TEST(GrooveText, EventsAreWrittenRowBeatSubBeatAscendingForAllSixteenRows) {
    GrooveModel groove;
    groove.GrooveName = "Shuffle";
    // The cells are set out of order so the test shows that writing sorts them: 0.0.2, then 0.1.0,
    // then 15.7.3. Row 15 shows that events address rows past the nine channels.
    groove.SetCellAt(15, 7, 3, 1);
    groove.SetCellAt(0, 1, 0, 4);
    groove.SetCellAt(0, 0, 2, 2);
    const std::string text = WriteGrooveText(groove);
    EXPECT_NE(text.find("Name=Shuffle\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.find("[Events]")),
              Text({"[Events]", "0.0.2=2", "0.1.0=4", "15.7.3=1"}));
}

TEST(GrooveText, DefaultsAreStoredInWrittenFormAndReadBackUnchanged) {
    // The length of each slot's default text is pinned, so any change to a default shows up here.
    const std::size_t lengths[kPatternSlots] = {475, 503, 475, 503};
    for (int slot = 0; slot < kPatternSlots; ++slot) {
        const std::string_view text = DefaultGrooveText(slot);
        EXPECT_EQ(text.size(), lengths[slot]) << slot;
        GrooveModel groove;
        EXPECT_TRUE(ReadGrooveText(groove, text));
        // The default texts must already be in written form, so reading and then writing gives
        // back the same bytes.
        EXPECT_EQ(WriteGrooveText(groove), text) << slot;
    }
    // A slot outside the valid slots gives an empty text, not a failure.
    EXPECT_TRUE(DefaultGrooveText(4).empty());
    EXPECT_TRUE(DefaultGrooveText(-1).empty());
}

TEST(GrooveText, DefaultFourFourHoldsItsSoundsAndCells) {
    GrooveModel groove;
    ReadGrooveText(groove, DefaultGrooveText(0));
    EXPECT_EQ(groove.SoundChoice(1), 89);
    EXPECT_EQ(groove.SoundChoice(7), 3);  // Drum5: acoustic snare
    // Drum rows turn a choice into a note by adding the first drum note: choice 3 gives 35 + 3 =
    // 38, which is drum name 3.
    EXPECT_EQ(DrumName(GrooveModel::ProgramOrNote(7, groove.SoundChoice(7))), "Acoustic Snare");
    EXPECT_EQ(groove.Volume(2), 0);
    EXPECT_EQ(groove.Pan(2), 90);
    EXPECT_EQ(groove.CellAt(0, 2, 0), kCellDownStroke);
    EXPECT_EQ(groove.CellAt(1, 0, 0), kCellRelease);
    EXPECT_EQ(groove.CellAt(4, 0, 0), 0);
    EXPECT_EQ(groove.CellAt(4, 0, 2), kCellStrike);
}

// With no version line, the value sections are skipped, so the volume of 10 set before reading
// survives.
TEST(GrooveText, ReadingWithoutVersionReadsOnlyEvents) {
    GrooveModel groove;
    groove.SetVolumeOf(0, 10);
    EXPECT_TRUE(ReadGrooveText(groove, Text({"[Volume]", "Chord1=99", "[Events]", "3.1.2=1"})));
    EXPECT_EQ(groove.Volume(0), 10);
    EXPECT_EQ(groove.CellAt(3, 1, 2), 1);
}

TEST(GrooveText, VersionOneAddressesRowsByNumber) {
    GrooveModel groove;
    // An empty version value reads keys as row numbers. "5=12" sets the volume of row 5.
    EXPECT_TRUE(ReadGrooveText(groove, Text({"[Info]", "Version=", "[Volume]", "5=12",
                                             "[Instruments]", "4=-1", "3=7", "[Pan]", "0=30"})));
    EXPECT_EQ(groove.Volume(5), 12);
    EXPECT_EQ(groove.SoundChoice(4), 0);  // a negative sound is skipped
    EXPECT_EQ(groove.SoundChoice(3), 7);
    EXPECT_EQ(groove.Pan(0), 30);
}

TEST(GrooveText, NamedKeysAddressRowsAndVersionTwoCentresDrumPans) {
    GrooveModel groove;
    for (int row = 0; row < groove.ChannelCount(); ++row) {
        groove.SetPanOf(row, 5);
    }
    EXPECT_TRUE(ReadGrooveText(
        groove, Text({"[Info]", "Version2=2", "Name=Old", "[Instruments]", "Drum3=7", "Chord2=40",
                      "Bass7=5", "Tom1=3", "[Pan]", "Drum1=0", "Chord1=20"})));
    EXPECT_EQ(groove.GrooveName, "Old");
    EXPECT_EQ(groove.SoundChoice(5), 7);
    // 35 + 7 = 42.
    EXPECT_EQ(GrooveModel::ProgramOrNote(5, 7), 42);
    EXPECT_EQ(DrumName(42), "Closed Hi Hat");
    EXPECT_EQ(groove.SoundChoice(1), 40);
    EXPECT_EQ(groove.SoundChoice(2), 5);  // "Bass" is row 2 whatever its number
    EXPECT_EQ(groove.Pan(0), 20);
    // Rows that the text leaves out keep their earlier pan of 5.
    EXPECT_EQ(groove.Pan(2), 5);
    EXPECT_EQ(groove.Pan(3), 64);  // drum pans centred after a version 2 text
    EXPECT_EQ(groove.Pan(8), 64);
}

TEST(GrooveText, UnknownVersionSkipsTheValueSections) {
    GrooveModel groove;
    EXPECT_TRUE(ReadGrooveText(
        groove, Text({"[Info]", "Version=4", "[Volume]", "Chord1=1", "[Events]", "0.0.0=2"})));
    EXPECT_EQ(groove.Volume(0), 64);
    EXPECT_EQ(groove.CellAt(0, 0, 0), 2);
}

// Each text is a valid start ("0.0.0=2", volume 70 for Chord1), then a bad line, then a line
// that must not be read.
TEST(GrooveText, MalformedLineEndsReadingAndKeepsWhatCameBefore) {
    // Each entry breaks one rule: a value that is not a number, the wrong count of fields, row 16
    // or beat 8 or sub-beat 4, a negative index, a cell value over 255, a number too large, a
    // missing '=', a blank line or a leading space.
    const std::string_view badLines[] = {
        "1.0.0=x", "1.0=1",     "a.0.0=1",   "16.0.0=1", "0.8.0=1",
        "0.0.4=1", "-1.0.0=1",  "0.0.0=256", "0.0.0=-1", "99999999999.0.0=1",
        "0.0.0",   "1.0.0.0=1", "",          "0.0.0= 1",
    };
    for (std::string_view bad : badLines) {
        GrooveModel groove;
        const std::string text =
            Text({"[Info]", "Version=3", "[Volume]", "Chord1=70", "[Events]", "0.0.0=2"}) +
            Text({bad, "0.1.0=1", "[Volume]", "Chord1=5"});
        EXPECT_FALSE(ReadGrooveText(groove, text)) << bad;
        EXPECT_EQ(groove.CellAt(0, 0, 0), 2) << bad;
        EXPECT_EQ(groove.CellAt(0, 1, 0), 0) << bad;
        EXPECT_EQ(groove.Volume(0), 70) << bad;
    }
}

TEST(GrooveText, MalformedValueLinesEndReading) {
    const std::string_view badLines[] = {"Chord1=loud", "Chord0=5", "Drum7=5",
                                         "Drum=5",      "Chord1=",  "Chord99999999999=1"};
    for (std::string_view bad : badLines) {
        GrooveModel groove;
        // The bad line comes between a valid Bass1 volume and a Chord2 line. The Events section
        // after it must not be reached.
        const std::string text = Text({"[Info]", "Version=3", "[Volume]", "Bass1=70", bad,
                                       "Chord2=1", "[Events]", "0.0.0=2"});
        EXPECT_FALSE(ReadGrooveText(groove, text)) << bad;
        EXPECT_EQ(groove.Volume(2), 70) << bad;
        // Row 1 keeps its default of 64, because Chord2=1 comes after the bad line.
        EXPECT_EQ(groove.Volume(1), 64) << bad;
        EXPECT_EQ(groove.CellAt(0, 0, 0), 0) << bad;
    }
}

TEST(GrooveText, AbsurdValuesStayInRange) {
    GrooveModel groove;
    EXPECT_TRUE(ReadGrooveText(
        groove, Text({"[Info]", "Version=3", "[Instruments]", "Chord1=7", "Chord2=111", "Drum1=47",
                      "[Volume]", "Chord1=500", "Bass1=-3", "[Pan]", "Chord2=128"})));
    // Sound choices outside their list fall back to 0 and are not clamped. Volumes and pans are
    // clamped to 0..127, so 500 gives 127 and -3 gives 0.
    EXPECT_EQ(groove.SoundChoice(0), 0);    // seven guitar sounds: 0..6
    EXPECT_EQ(groove.SoundChoice(1), 111);  // the last melodic program
    EXPECT_EQ(groove.SoundChoice(3), 0);    // 47 drum names: 0..46
    EXPECT_EQ(groove.Volume(0), 127);
    EXPECT_EQ(groove.Volume(2), 0);
    EXPECT_EQ(groove.Pan(1), 127);
}

TEST(GrooveText, OnlyLinesEndedByCrLfAreRead) {
    GrooveModel groove;
    groove.SetCellAt(2, 2, 2, 1);  // cleared by any reading
    // A line is read only up to a CR LF. The final "0.2.0=2" has none, so it is never read, and
    // the lone LF joins two events into one bad line.
    ReadGrooveText(groove, "[Events]\r\n0.0.0=2\n0.1.0=2\r\n0.2.0=2");
    EXPECT_EQ(groove.CellAt(2, 2, 2), 0);
    EXPECT_EQ(groove.CellAt(0, 0, 0), 0);  // "0.0.0=2\n0.1.0=2" is one malformed line
    EXPECT_EQ(groove.CellAt(0, 2, 0), 0);
}

TEST(GrooveModelTest, MetreSettersIgnoreValuesOutsideTheirRange) {
    GrooveModel groove;
    // Nine beats and a division of 2 are outside the allowed ranges, so the model stays at 4 beats
    // of 4.
    groove.SetBeats(9);
    groove.SetBeatDiv(2);
    EXPECT_EQ(groove.Beats(), 4);
    EXPECT_EQ(groove.BeatDiv(), 4);
    groove.SetBeats(2);
    groove.SetBeatDiv(3);
    EXPECT_EQ(groove.Columns(), 6);
    // A column is beat × beatDiv + sub-beat, so 1 × 3 + 1 = 4.
    groove.SetCell(0, 4, 2);  // column 4 = beat 1, sub-beat 1
    EXPECT_EQ(groove.CellAt(0, 1, 1), 2);
    groove.SetCell(0, 6, 2);  // beyond the metre
    EXPECT_EQ(groove.Cell(0, 6), 0);
    // A column past the metre is dropped. It is not wrapped into beat 2.
    EXPECT_EQ(groove.CellAt(0, 2, 0), 0);
}

TEST(GrooveModelTest, MissingRowsReadAsDefaults) {
    GrooveModel groove;
    EXPECT_EQ(groove.Volume(9), 64);
    EXPECT_EQ(groove.Volume(-1), 64);
    EXPECT_FALSE(groove.SetSoundChoice(9, 1));
    groove.SetChannelCount(10);
    EXPECT_TRUE(groove.SetSoundChoice(9, 1));
    // A count of 17 is rejected, and the earlier 10 stands.
    groove.SetChannelCount(17);
    EXPECT_EQ(groove.ChannelCount(), 10);
}

TEST(StartGrooveTest, CopiesTheMetresCellsAndTheRowSettings) {
    GrooveModel groove;
    ReadGrooveText(groove, DefaultGrooveText(3));
    // The metre is set after reading, so StartGroove copies only 2 beats of 3.
    groove.SetBeatDiv(3);
    groove.SetBeats(2);
    BeatClock clock;
    {
        auto s = clock.Lock();
        // Clock cells use a stride of 4 per beat whatever the division, so index 3 × 4 + 2 is beat
        // 3, sub-beat 2.
        s->cells[7][3 * 4 + 2] = 9;  // left over from an earlier groove
        s->drumNoteDirty[4] = true;
    }
    StartGroove(groove, clock);
    auto s = clock.Lock();
    EXPECT_EQ(s->trackCount, 9);
    EXPECT_EQ(s->cells[0][0], 2);
    EXPECT_EQ(s->cells[4][0 * 4 + 1], 1);
    EXPECT_EQ(s->cells[7][1 * 4 + 0], 1);
    EXPECT_EQ(s->cells[7][2 * 4 + 2], 0);  // stored in the groove, beyond the 6/8 metre
    EXPECT_EQ(s->cells[7][3 * 4 + 2], 9);  // cells beyond the metre are not touched
    EXPECT_EQ(s->trackKind[0], kChordTrack);
    EXPECT_EQ(s->trackKind[1], kChordTrack);
    EXPECT_EQ(s->trackKind[2], kBassTrack);
    EXPECT_EQ(s->trackKind[8], kDrumTrack);
    EXPECT_EQ(s->patch[1], 89);
    // The dirty flag tells the playback side to send the new program.
    EXPECT_TRUE(s->patchDirty[1]);
    // Drum row 3 has sound choice 24, and adding the first drum note gives note 59.
    EXPECT_EQ(s->drumNote[3], 24 + 35);
    EXPECT_FALSE(s->drumNoteDirty[3]);
    // StartGroove clears drum note flags, including the stale one set on row 4 above.
    EXPECT_FALSE(s->drumNoteDirty[4]);
    EXPECT_EQ(s->volume[7], 78);
    EXPECT_EQ(s->pan[0], 86);
    EXPECT_TRUE(s->panDirty[0]);
}

TEST(SlotMetreTest, FourMetres) {
    // The metre is packed into two digits for a short comparison: 44 is 4 beats of 4.
    EXPECT_EQ(SlotMetre(0).beats * 10 + SlotMetre(0).beatDiv, 44);
    EXPECT_EQ(SlotMetre(1).beats * 10 + SlotMetre(1).beatDiv, 34);
    EXPECT_EQ(SlotMetre(2).beats * 10 + SlotMetre(2).beatDiv, 24);
    EXPECT_EQ(SlotMetre(3).beats * 10 + SlotMetre(3).beatDiv, 23);
}

}  // namespace
}  // namespace kelwise
