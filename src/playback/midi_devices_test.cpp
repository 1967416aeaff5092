/*
 * Tests the MIDI device list, the MidiOutput wrapper, the packing of message words, the instrument
 * name lists, SoundFont lookup and the system driver. FakeDriver replaces the real driver: it
 * returns a list of outputs that each test sets, records every identifier passed to Open, and
 * hands out RecordingOutput sinks that tests read through `last`. The MidiOutputTest fixture
 * refreshes the device list from the fake before building MidiOutput, so each of its tests starts
 * with two devices listed and nothing opened. The SystemMidi tests use the machine's real driver
 * and accept either an open output or a silent one.
 */
#include "playback/midi_devices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "playback/instrument_names.h"
#include "playback/midi_message.h"
#include "playback/playback_test_support.h"
#include "playback/recording_output.h"
#include "playback/soundfont.h"
#include "playback/system_midi.h"

namespace kelwise {
namespace {

using testing::ZeroTime;

using ::testing::ElementsAre;

// Hands out recording outputs; can be told to fail or to throw while listing.
class FakeDriver final : public MidiDriver {
  public:
    // Throwing here lets a test check that Refresh survives a driver whose listing fails;
    // otherwise it returns the configured outputs.
    std::vector<MidiOutputInfo> ListOutputs() override {
        if (throwOnList) {
            throw std::runtime_error("gone");
        }
        return outputs;
    }
    // The identifier is recorded before the failure check, so failed attempts also appear in
    // `opened`, as in ElementsAre(0, 0).
    std::unique_ptr<MidiSink> Open(int id, int& error, std::string& reason) override {
        opened.push_back(id);
        if (failOpen) {
            error = kMidiErrNoDevice;
            reason = failReason;
            return nullptr;
        }
        // The caller owns the returned sink; `last` does not own it and points at it only while
        // the caller keeps it.
        auto sink = std::make_unique<RecordingOutput>(time);
        last = sink.get();
        return sink;
    }

    // Sets only the identifier, technology and name; the other caps keep their defaults.
    static MidiOutputInfo Info(int id, std::uint16_t technology, std::string name) {
        MidiOutputInfo info;
        info.Id = id;
        info.Caps.Technology = technology;
        info.Caps.ProductName = std::move(name);
        return info;
    }

    ZeroTime time;
    std::vector<MidiOutputInfo> outputs;
    bool throwOnList = false;
    bool failOpen = false;
    std::string failReason = "no audio output";
    std::vector<int> opened;
    // Null until the first successful Open; each later successful Open overwrites it.
    RecordingOutput* last = nullptr;
};

// The expected order puts the software synth (7) first, then the mappers (5) with identifier 2
// before -1, then the ports (1) with 3 before 1: technology descending, then identifier
// descending. Position 2 is the mapper with identifier -1.
TEST(MidiDevices, SortedByKindThenIdentifierDescending) {
    FakeDriver driver;
    driver.outputs = {FakeDriver::Info(-1, kTechMapper, "Mapper"),
                      FakeDriver::Info(1, kTechMidiPort, "Port A"),
                      FakeDriver::Info(0, kTechSoftwareSynth, "Synth"),
                      FakeDriver::Info(3, kTechMidiPort, "Port B"),
                      FakeDriver::Info(2, kTechMapper, "Other mapper")};
    TMidiDevices devices;
    devices.Refresh(driver);
    std::vector<std::string> names;
    ListMidiDeviceNames(devices, names);
    EXPECT_THAT(names, ElementsAre("Synth", "Other mapper", "Mapper", "Port B", "Port A"));
    EXPECT_EQ(devices.DeviceId(2), -1);
}

// A listing that throws leaves zero devices, not the previous one. ListMidiDeviceNames clears the
// vector it is given, so "stale" is removed. Positions out of range give null, an empty name and
// identifier 0.
TEST(MidiDevices, FailingDriverLeavesAnEmptyListAndOutOfRangeGivesNothing) {
    FakeDriver driver;
    driver.outputs = {FakeDriver::Info(0, kTechSoftwareSynth, "Synth")};
    TMidiDevices devices;
    devices.Refresh(driver);
    ASSERT_EQ(devices.DeviceCount(), 1);
    driver.throwOnList = true;
    devices.Refresh(driver);
    EXPECT_EQ(devices.DeviceCount(), 0);
    std::vector<std::string> names{"stale"};
    ListMidiDeviceNames(devices, names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(devices.DeviceAt(0), nullptr);
    EXPECT_EQ(devices.DeviceName(-1), "");
    EXPECT_EQ(devices.DeviceId(7), 0);
}

class MidiOutputTest : public ::testing::Test {
  protected:
    // By the technology order, "Synth" is at position 0 (id 0) and "Port" is at position 1 (id 4).
    MidiOutputTest() {
        driver.outputs = {FakeDriver::Info(0, kTechSoftwareSynth, "Synth"),
                          FakeDriver::Info(4, kTechMidiPort, "Port")};
        devices.Refresh(driver);
    }
    FakeDriver driver;
    TMidiDevices devices;
    ErrorLog log;
    // Declared last because members are built in declaration order, so driver, devices and log
    // exist before `out` is constructed.
    MidiOutput out{driver, devices, log};
};

// Before any open, a Note On returns -1, a reset returns 0, and the driver is never asked to open
// anything.
TEST_F(MidiOutputTest, ClosedOutputIgnoresEverySend) {
    EXPECT_FALSE(out.IsMidiOutOpen());
    EXPECT_EQ(out.SendNoteOn(60, 14, 90), -1);
    EXPECT_EQ(out.ResetMidiOut(), 0);
    out.SendProgramChange(14, 25);
    out.SilenceAllNotes();
    EXPECT_TRUE(driver.opened.empty());
}

// The second open returns 0 without calling the driver, so the Note On and the reset both reach
// the sink opened for id 4.
TEST_F(MidiOutputTest, OpenIsDoneOnceWhateverTheIdentifier) {
    EXPECT_EQ(out.OpenMidiOut(4), 0);
    EXPECT_EQ(out.OpenMidiOut(0), 0);
    EXPECT_THAT(driver.opened, ElementsAre(4));
    EXPECT_EQ(out.SendNoteOn(60, 14, 90), 0);
    EXPECT_EQ(out.ResetMidiOut(), 0);
    EXPECT_EQ(driver.last->Messages().size(), 1u);
    EXPECT_EQ(driver.last->Messages()[0].word, NoteOnWord(14, 60, 90));
    EXPECT_EQ(driver.last->ResetTimes().size(), 1u);
}

TEST_F(MidiOutputTest, PrepareMapsTheStoredListPositionToTheDevice) {
    struct Case {
        int position;
        int openedId;
    };
    // Positions 2 and -3 are outside the two-entry list and fall back to id 0. Each case uses a
    // fresh driver so `opened` holds only that case's identifier; `devices` is shared because its
    // list matches.
    for (const Case c : {Case{1, 4}, Case{0, 0}, Case{2, 0}, Case{-3, 0}}) {
        FakeDriver fresh;
        fresh.outputs = driver.outputs;
        MidiOutput output(fresh, devices, log);
        output.PrepareMidiOut(c.position, 25);
        EXPECT_THAT(fresh.opened, ElementsAre(c.openedId)) << c.position;
        ASSERT_NE(fresh.last, nullptr);
        EXPECT_EQ(fresh.last->Messages()[0].word, ProgramChangeWord(14, 25));
    }
}

// Each failed prepare calls Open again, but the log receives only one line. An explicit
// OpenMidiOut still returns the error and logs the new reason. Once opening works, the next
// prepare opens the output and sends its program.
TEST_F(MidiOutputTest, FailedOpenRunsSilentlyLogsOnceAndRetriesAtTheNextPrepare) {
    driver.failOpen = true;
    out.PrepareMidiOut(0, 24);
    out.PrepareMidiOut(0, 24);
    EXPECT_THAT(driver.opened, ElementsAre(0, 0));
    EXPECT_FALSE(out.IsMidiOutOpen());
    const std::string logged = log.LogText();
    EXPECT_NE(logged.find("OpenMidiOut 0: no audio output"), std::string::npos);
    // The text is known to be present, so equal first and last positions mean it occurs exactly
    // once.
    EXPECT_EQ(logged.find("no audio output"), logged.rfind("no audio output"));

    driver.failReason = "no SoundFont";
    EXPECT_EQ(out.OpenMidiOut(0), kMidiErrNoDevice);
    EXPECT_NE(log.LogText().find("no SoundFont"), std::string::npos);

    driver.failOpen = false;
    out.PrepareMidiOut(0, 26);
    EXPECT_TRUE(out.IsMidiOutOpen());
    EXPECT_EQ(driver.last->Messages()[0].word, ProgramChangeWord(14, 26));
}

TEST_F(MidiOutputTest, SilenceAllNotesSkipsThePercussionChannel) {
    out.OpenMidiOut(0);
    out.SilenceAllNotes();
    const std::vector<TimedMessage> messages = driver.last->Messages();
    // There are 15 channels of 128 notes, so 1920 words. Index 9 * 128 = 1152 is the first note of
    // channel 10, because channel 9 is skipped.
    ASSERT_EQ(messages.size(), 15u * 128u);
    EXPECT_EQ(messages.front().word, NoteOffWord(0, 0));
    EXPECT_EQ(messages[127].word, NoteOffWord(0, 127));
    EXPECT_EQ(messages[9 * 128].word, NoteOffWord(10, 0));
    EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
    for (const TimedMessage& m : messages) {
        ASSERT_NE(WordChannel(m.word), kPercussionChannel);
    }
}

TEST(MidiMessages, WordsCarryStatusChannelAndSevenBitData) {
    // Worked example: status 0x90 | channel 0 gives 0x90, note 60 = 0x3C shifted 8 bits, and
    // velocity 100 = 0x64 shifted 16 bits, which gives 0x643C90.
    EXPECT_EQ(NoteOnWord(0, 60, 100), 0x643C90u);
    EXPECT_EQ(NoteOffWord(9, 37), 0x402589u);
    EXPECT_EQ(ProgramChangeWord(14, 25), 0x19CEu);
    EXPECT_EQ(ControlChangeWord(2, kPanController, 90), 0x5A0AB2u);
    // An out-of-range value can never become a status byte or leak into the next field.
    EXPECT_EQ(NoteOnWord(0, 300, 999), NoteOnWord(0, 300 & 0x7F, 999 & 0x7F));
    // A Note On with velocity 0 counts as a Note Off and not as a Note On.
    EXPECT_TRUE(IsNoteOff(NoteOnWord(3, 60, 0)));
    EXPECT_FALSE(IsNoteOn(NoteOnWord(3, 60, 0)));
}

TEST(InstrumentLists, KindsAndTheirEntries) {
    struct Case {
        int kind;
        std::size_t count;
        std::string_view first;
        std::string_view last;
    };
    const Case cases[] = {
        {kAllPrograms, 128, "Grand Piano", "Gunshot"},
        {kMelodicPrograms, 112, "Grand Piano", "Shanai"},
        {kDrumList, 47, "Acoustic Bass Drum", "Open Triangle"},
        {kGuitarPrograms, 8, "Guitar (nylon)", "Guitar Harmonics"},
        {kGuitarSounds, 7, "Guitar (nylon)", "Distortion Guitar"},  // programs 24-30
        {kBassPrograms, 8, "Bass (acoustic)", "Synth Bass 2"},
    };
    std::vector<std::string> list;
    for (const Case& c : cases) {
        FillInstrumentList(list, c.kind);
        ASSERT_EQ(list.size(), c.count) << c.kind;
        EXPECT_EQ(list.front(), c.first) << c.kind;
        EXPECT_EQ(list.back(), c.last) << c.kind;
    }
    // Kind 6 matches none of the listed kinds and yields an empty list.
    FillInstrumentList(list, 6);
    EXPECT_TRUE(list.empty());
    // The trailing space is part of the stored name.
    EXPECT_EQ(InstrumentName(5), "Chorus Piano ");
    for (int p = 0; p < 128; ++p) {
        EXPECT_LE(InstrumentName(p).size(), 26u);
    }
    EXPECT_EQ(DrumName(42), "Closed Hi Hat");
    // Note 34 has no drum name and yields an empty string.
    EXPECT_EQ(DrumName(34), "");
}

TEST(SoundFonts, OverrideComesFirstAndMissingFilesAreSkipped) {
    // The override comes first whether or not the file exists; with an empty override the list
    // starts at what was the second candidate.
    const std::vector<std::string> candidates = SoundFontCandidates("/tmp/mine.sf2");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates.front(), "/tmp/mine.sf2");
    EXPECT_EQ(SoundFontCandidates("").front(), candidates[1]);
    // A nonexistent override file is skipped, so it is never the result.
    const std::string found = FindSoundFont("/nonexistent/none.sf2");
    EXPECT_NE(found, "/nonexistent/none.sf2");
}

// On any machine: the built-in synthesizer is offered first, and asking for a device that does
// not exist (or for sound where there is none) fails with a reason instead of throwing.
TEST(SystemMidi, BuiltInSynthesizerIsDeviceZeroAndFirst) {
    SystemMidiDriver driver;
    TMidiDevices devices;
    devices.Refresh(driver);
    ASSERT_GE(devices.DeviceCount(), 1);
    EXPECT_EQ(devices.DeviceId(0), kBuiltInSynthId);
    EXPECT_EQ(devices.DeviceName(0), kBuiltInSynthName);

    int error = 0;
    std::string reason;
    // An identifier the driver does not offer fails with kMidiErrBadDeviceId and a non-empty
    // reason, without throwing.
    EXPECT_EQ(driver.Open(999, error, reason), nullptr);
    EXPECT_EQ(error, kMidiErrBadDeviceId);
    EXPECT_FALSE(reason.empty());
}

// Whatever the machine offers, preparing the default output never fails loudly: it opens, or it
// leaves one line in the error log and nothing on the terminal, and tries again next time.
TEST(SystemMidi, DefaultOutputOpensOrStaysQuietlySilent) {
    SystemMidiDriver driver;
    TMidiDevices devices;
    devices.Refresh(driver);
    ErrorLog log;
    MidiOutput out(driver, devices, log);
    ::testing::internal::CaptureStderr();
    out.PrepareMidiOut(0, 24);
    out.PrepareMidiOut(0, 24);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    // Both outcomes are valid on a real machine: an open output leaves no log entry, while a
    // failed one leaves exactly one log line and rejects sends with -1.
    if (out.IsMidiOutOpen()) {
        EXPECT_TRUE(log.Empty());
        out.ResetMidiOut();
    } else {
        const std::string text = log.LogText();
        EXPECT_NE(text.find("OpenMidiOut 0: "), std::string::npos);
        EXPECT_EQ(text.find("OpenMidiOut"), text.rfind("OpenMidiOut"));
        EXPECT_EQ(out.SendNoteOn(60, 14, 90), -1);
    }
}

}  // namespace
}  // namespace kelwise
