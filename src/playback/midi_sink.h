#pragma once
// The seam between the MIDI logic and whatever makes the sound: an open output (MidiSink) and
// the driver that lists and opens outputs (MidiDriver). The program's driver offers the built-in
// synthesizer and the ALSA sequencer ports; tests offer recording outputs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelwise {

// Result codes of sends and opens, numbered as the device errors the user may be shown.
inline constexpr int kMidiOk = 0;
inline constexpr int kMidiErrBadDeviceId = 2;
inline constexpr int kMidiErrInvalidHandle = 5;
inline constexpr int kMidiErrNoMemory = 7;
inline constexpr int kMidiErrNotReady = 67;
inline constexpr int kMidiErrNoDevice = 68;
inline constexpr int kMidiErrBadOpenMode = 70;

// One open output. Sends may come from the UI thread and the playback thread at once, so every
// implementation is safe to call from several threads.
class MidiSink {
  public:
    virtual ~MidiSink() = default;
    // Sends one short message word; returns kMidiOk or an error code.
    virtual int ShortMsg(std::uint32_t word) = 0;
    // Turns off every sounding note (and the sustain pedal) on every channel.
    virtual int Reset() = 0;
};

// Kinds of device, highest first in the device list.
inline constexpr int kTechMidiPort = 1;
inline constexpr int kTechSynth = 2;
inline constexpr int kTechSquareSynth = 3;
inline constexpr int kTechFmSynth = 4;
inline constexpr int kTechMapper = 5;
inline constexpr int kTechWavetable = 6;
inline constexpr int kTechSoftwareSynth = 7;

// What a driver reports about one output.
struct MidiOutCaps {
    std::uint16_t ManufacturerId = 0;
    std::uint16_t ProductId = 0;
    std::uint32_t DriverVersion = 0;
    std::string ProductName;
    std::uint16_t Technology = kTechMidiPort;
    std::uint16_t Voices = 0;
    std::uint16_t Notes = 0;
    std::uint16_t ChannelMask = 0xFFFF;
    std::uint32_t Support = 0;
};

struct MidiOutputInfo {
    int Id = 0;
    MidiOutCaps Caps;
};

class MidiDriver {
  public:
    virtual ~MidiDriver() = default;
    // Every output that can be offered now.
    virtual std::vector<MidiOutputInfo> ListOutputs() = 0;
    // Opens the output with this identifier. On failure returns null, sets `error` to a code and
    // `reason` to a short text for the error log.
    virtual std::unique_ptr<MidiSink> Open(int id, int& error, std::string& reason) = 0;
};

// Note Off (velocity 64) for every note 0-127 on every channel but the percussion channel,
// channel by channel, note by note ascending.
void SilenceAllNotes(MidiSink& sink);

}  // namespace kelwise
