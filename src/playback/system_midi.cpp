/*
 * ListOutputs puts the built-in synthesizer first and records each named ALSA sequencer port under
 * its position plus one. Open either starts the built-in synthesizer or finds the recorded name
 * again in a fresh sequencer client and wraps that port in a SequencerPortOutput. The output
 * serialises sends under a mutex and turns RtMidi's error callback and exceptions into an error
 * code for each message.
 */
#include "playback/system_midi.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <exception>

#include "playback/builtin_synth.h"
#include "playback/fluid_engine.h"
#include "playback/midi_message.h"

namespace kelwise {
namespace {

constexpr const char* kClientName = "Kelwise";

// RtMidi reports a missing sequencer on the terminal before it throws; asking ALSA first, with
// its messages silenced, keeps a machine without sound quiet.
bool SequencerAvailable() {
    QuietAudioLibraries();
    snd_seq_t* seq = nullptr;
    // The handle is opened only to probe for a sequencer and is closed at once.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        return false;
    }
    snd_seq_close(seq);
    return true;
}

void IgnoreRtMidiError(RtMidiError::Type, const std::string&, void*) {}

std::unique_ptr<RtMidiOut> NewSequencerClient() {
    auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kClientName);
    // Routes RtMidi errors to the empty handler above instead of RtMidi's default reporting.
    out->setErrorCallback(&IgnoreRtMidiError, nullptr);
    return out;
}

MidiOutputInfo BuiltInSynthInfo() {
    MidiOutputInfo info;
    info.Id = kBuiltInSynthId;
    info.Caps.ProductName = kBuiltInSynthName;
    info.Caps.Technology = kTechSoftwareSynth;
    info.Caps.Voices = 256;
    info.Caps.Notes = 256;
    return info;
}

}  // namespace

SystemMidiDriver::SystemMidiDriver() {
    QuietAudioLibraries();
}

std::vector<MidiOutputInfo> SystemMidiDriver::ListOutputs() {
    std::vector<MidiOutputInfo> outputs{BuiltInSynthInfo()};
    // Cleared on every listing, so an identifier is good for Open only until the next listing;
    // without a sequencer the map stays empty.
    portNames_.clear();
    if (!SequencerAvailable()) {
        return outputs;
    }
    try {
        std::unique_ptr<RtMidiOut> client = NewSequencerClient();
        const unsigned count = client->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            MidiOutputInfo info;
            // Identifiers follow the sequencer index, so a skipped unnamed port leaves a gap
            // rather than shifting the later ports.
            info.Id = static_cast<int>(i) + 1;
            info.Caps.ProductName = client->getPortName(i);
            info.Caps.Technology = kTechMidiPort;
            if (info.Caps.ProductName.empty()) {
                continue;
            }
            portNames_[info.Id] = info.Caps.ProductName;
            outputs.push_back(std::move(info));
        }
    } catch (const std::exception&) {
        // The sequencer went away while listing: offer what was found.
    }
    return outputs;
}

std::unique_ptr<MidiSink> SystemMidiDriver::Open(int id, int& error, std::string& reason) {
    if (id == kBuiltInSynthId) {
        // BuiltInSynth::Open fills reason itself, and a null synthesizer is returned as a null
        // sink.
        std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::Open(reason);
        if (!synth) {
            error = kMidiErrNoDevice;
        }
        return synth;
    }
    const auto name = portNames_.find(id);
    if (name == portNames_.end()) {
        error = kMidiErrBadDeviceId;
        reason = "no such device";
        return nullptr;
    }
    if (!SequencerAvailable()) {
        error = kMidiErrNoDevice;
        reason = "no ALSA sequencer";
        return nullptr;
    }
    try {
        std::unique_ptr<RtMidiOut> port = NewSequencerClient();
        const unsigned count = port->getPortCount();
        // When two ports share a name, the first one listed is opened.
        for (unsigned i = 0; i < count; ++i) {
            if (port->getPortName(i) == name->second) {
                port->openPort(i, kClientName);
                if (!port->isPortOpen()) {
                    // A port that did not open falls through to the generic cannot-be-opened
                    // error.
                    break;
                }
                return std::make_unique<SequencerPortOutput>(std::move(port));
            }
        }
    } catch (const std::exception& e) {
        error = kMidiErrNotReady;
        reason = name->second + ": " + e.what();
        return nullptr;
    }
    error = kMidiErrNoDevice;
    reason = "port " + name->second + " cannot be opened";
    return nullptr;
}

SequencerPortOutput::SequencerPortOutput(std::unique_ptr<RtMidiOut> port) : port_(std::move(port)) {
    // The captureless lambda converts to the plain function pointer RtMidi expects, and this
    // travels as user data so OnError reaches the object. It replaces the handler that
    // NewSequencerClient installed.
    port_->setErrorCallback([](RtMidiError::Type type, const std::string& text,
                               void* self) { OnError(static_cast<int>(type), text, self); },
                            this);
}

// Defined here because RtMidiOut is only forward-declared in the header, and unique_ptr needs the
// complete type to destroy it.
SequencerPortOutput::~SequencerPortOutput() = default;

void SequencerPortOutput::OnError(int type, const std::string&, void* self) {
    // Warnings leave the output usable; any other error marks the current send as failed.
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) {
        static_cast<SequencerPortOutput*>(self)->failed_ = true;
    }
}

int SequencerPortOutput::Send(const unsigned char* bytes, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared under the lock so the result reflects only errors raised while this message was
    // sent.
    failed_ = false;
    try {
        port_->sendMessage(bytes, size);
    } catch (const std::exception&) {
        failed_ = true;
    }
    return failed_ ? kMidiErrNotReady : kMidiOk;
}

int SequencerPortOutput::ShortMsg(std::uint32_t word) {
    const unsigned char bytes[3] = {static_cast<unsigned char>(word & 0xFF),
                                    static_cast<unsigned char>(Data1(word)),
                                    static_cast<unsigned char>(Data2(word))};
    const int kind = StatusKind(word);
    // Program change and the other status kind tested here carry one data byte, so two bytes go
    // out; every other message sends three.
    const bool twoBytes = kind == kProgramChangeStatus || kind == 0xD0;
    return Send(bytes, twoBytes ? 2 : 3);
}

int SequencerPortOutput::Reset() {
    int result = kMidiOk;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        for (int controller : {64, 123}) {  // sustain off, all notes off
            const std::uint32_t word = ControlChangeWord(channel, controller, 0);
            const unsigned char bytes[3] = {static_cast<unsigned char>(word & 0xFF),
                                            static_cast<unsigned char>(controller), 0};
            if (const int r = Send(bytes, 3); r != kMidiOk) {
                // Keeps the last failure but goes on, so every channel still receives both
                // controllers.
                result = r;
            }
        }
    }
    return result;
}

}  // namespace kelwise
