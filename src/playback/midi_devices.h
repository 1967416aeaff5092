#pragma once
// The MIDI device list and the process's one MIDI output.
//
// The device list is filled once at start-up from a MidiDriver. The program's driver always
// offers the built-in synthesizer with identifier 0 and the highest device kind, so it is list
// position 0 and the default; ALSA sequencer ports follow.
//
// The stored device setting ("I#" 2) is a list position. PrepareMidiOut turns it into the
// identifier to open with DeviceId(position); a position outside the list gives identifier 0,
// the built-in synthesizer, so a stale or damaged setting still sounds.
//
// The output is opened lazily and never closed while the program runs. An output that cannot be
// opened leaves the program silent: sends do nothing, the reason is logged once, and the next
// PrepareMidiOut tries again.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "playback/midi_sink.h"
#include "storage/error_log.h"

namespace kelwise {

struct TMidiDevice {
    int Id = 0;
    MidiOutCaps Caps;
};

class TMidiDevices {
  public:
    // Clears the list and fills it from the driver, highest device kind first and, within a
    // kind, highest identifier first. A driver that throws leaves the list empty.
    void Refresh(MidiDriver& driver);
    void Clear() { devices_.clear(); }
    int DeviceCount() const { return static_cast<int>(devices_.size()); }
    // Null, the empty name or identifier 0 for a position outside the list.
    const TMidiDevice* DeviceAt(int i) const;
    std::string DeviceName(int i) const;
    int DeviceId(int i) const;

  private:
    std::vector<TMidiDevice> devices_;
};

// The device names in list order.
void ListMidiDeviceNames(const TMidiDevices& devices, std::vector<std::string>& list);

// The one output of the process. All operations run on the UI thread; the playback thread sends
// on Handle() directly.
class MidiOutput {
  public:
    static constexpr int kErrorLogCode = 501;
    static constexpr int kChordChannel = 14;

    MidiOutput(MidiDriver& driver, const TMidiDevices& devices, ErrorLog& log)
        : driver_(driver), devices_(devices), log_(log) {}

    // 0 when already open (whatever the identifier) or opened now; else the error code.
    int OpenMidiOut(int deviceId);
    bool IsMidiOutOpen() const { return Handle() != nullptr; }
    void SendProgramChange(int channel, int program);
    // The send's result code; -1 when closed.
    int SendNoteOn(int note, int channel, int velocity);
    int ResetMidiOut();
    void SilenceAllNotes();
    // Opens the device at list position `devicePosition` unless open, then sends `instrument`
    // as the program of channel 14 (the stored settings "I#" 2 and "I#" 3).
    void PrepareMidiOut(int devicePosition, int instrument);

    // The open output or null. Stays valid for the life of this object once set.
    MidiSink* Handle() const { return handle_.load(std::memory_order_acquire); }
    // Why the last attempt to open failed; empty while open or before any attempt.
    const std::string& SilentReason() const { return silentReason_; }

  private:
    MidiDriver& driver_;
    const TMidiDevices& devices_;
    ErrorLog& log_;
    std::unique_ptr<MidiSink> owned_;
    std::atomic<MidiSink*> handle_{nullptr};
    std::string loggedReason_;
    std::string silentReason_;
};

}  // namespace kelwise
