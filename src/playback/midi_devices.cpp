/*
 * Builds the sorted MIDI device list and drives the process's one output. Sends go through
 * Handle(), an atomic pointer that is published only after owned_ holds the sink. Every send
 * checks it for null, so calls made before a successful open do nothing. PrepareMidiOut ties the
 * two together by turning a list position into a device identifier before opening.
 */
#include "playback/midi_devices.h"

#include <algorithm>
#include <exception>

#include "playback/midi_message.h"

namespace kelwise {

void SilenceAllNotes(MidiSink& sink) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // The percussion channel is skipped, so this never sends a note-off there.
        if (channel == kPercussionChannel) {
            continue;
        }
        // A note-off goes to every note 0..127, because this code does not track which notes are
        // sounding.
        for (int note = 0; note < 128; ++note) {
            sink.ShortMsg(NoteOffWord(channel, note));
        }
    }
}

void TMidiDevices::Refresh(MidiDriver& driver) {
    devices_.clear();
    try {
        for (MidiOutputInfo& info : driver.ListOutputs()) {
            devices_.push_back(TMidiDevice{info.Id, std::move(info.Caps)});
        }
    } catch (const std::exception&) {
        // Entries added before the throw are dropped, so the list is never partial.
        devices_.clear();
        return;
    }
    // Sorts in descending order, by technology first and then by identifier, as the header
    // describes.
    std::sort(devices_.begin(), devices_.end(), [](const TMidiDevice& a, const TMidiDevice& b) {
        if (a.Caps.Technology != b.Caps.Technology) {
            return a.Caps.Technology > b.Caps.Technology;
        }
        return a.Id > b.Id;
    });
}

const TMidiDevice* TMidiDevices::DeviceAt(int i) const {
    if (i < 0 || i >= DeviceCount()) {
        return nullptr;
    }
    return &devices_[static_cast<std::size_t>(i)];
}

std::string TMidiDevices::DeviceName(int i) const {
    const TMidiDevice* device = DeviceAt(i);
    return device ? device->Caps.ProductName : std::string();
}

int TMidiDevices::DeviceId(int i) const {
    const TMidiDevice* device = DeviceAt(i);
    return device ? device->Id : 0;
}

void ListMidiDeviceNames(const TMidiDevices& devices, std::vector<std::string>& list) {
    list.clear();
    for (int i = 0; i < devices.DeviceCount(); ++i) {
        list.push_back(devices.DeviceName(i));
    }
}

int MidiOutput::OpenMidiOut(int deviceId) {
    // Once open, later calls never switch devices, even with another identifier.
    if (IsMidiOutOpen()) {
        return 0;
    }
    int error = kMidiErrNoDevice;
    std::string reason;
    std::unique_ptr<MidiSink> sink;
    try {
        // The driver can report failure through error and reason, or by throwing. Both paths end
        // in the null-sink branch below.
        sink = driver_.Open(deviceId, error, reason);
    } catch (const std::exception& e) {
        sink.reset();
        reason = e.what();
    }
    if (!sink) {
        if (error == 0) {
            // A null sink without an error code still returns nonzero, so callers see a failure.
            error = kMidiErrNoDevice;
        }
        silentReason_ = reason.empty() ? "the MIDI output could not be opened" : reason;
        // One line per distinct reason: a missing device is retried at every PrepareMidiOut.
        if (reason != loggedReason_) {
            loggedReason_ = reason;
            log_.LogError(kErrorLogCode, "OpenMidiOut " + std::to_string(deviceId) + ": " + reason);
        }
        return error;
    }
    owned_ = std::move(sink);
    // owned_ is set before the release store. A playback thread that loads with acquire then sees
    // a fully built sink.
    handle_.store(owned_.get(), std::memory_order_release);
    silentReason_.clear();
    return 0;
}

void MidiOutput::SendProgramChange(int channel, int program) {
    if (MidiSink* sink = Handle()) {
        sink->ShortMsg(ProgramChangeWord(channel, program));
    }
}

int MidiOutput::SendNoteOn(int note, int channel, int velocity) {
    MidiSink* sink = Handle();
    return sink ? sink->ShortMsg(NoteOnWord(channel, note, velocity)) : -1;
}

int MidiOutput::ResetMidiOut() {
    MidiSink* sink = Handle();
    // A closed output resets nothing and reports 0.
    return sink ? sink->Reset() : 0;
}

void MidiOutput::SilenceAllNotes() {
    if (MidiSink* sink = Handle()) {
        kelwise::SilenceAllNotes(*sink);
    }
}

void MidiOutput::PrepareMidiOut(int devicePosition, int instrument) {
    if (!IsMidiOutOpen()) {
        // DeviceId gives 0 for a position outside the list, so the open falls back to the built-in
        // synthesizer.
        OpenMidiOut(devices_.DeviceId(devicePosition));
    }
    // The program change is sent even after a failed open; it does nothing then, because Handle()
    // is null.
    SendProgramChange(kChordChannel, instrument);
}

}  // namespace kelwise
