#pragma once
// The program's MIDI driver: the built-in synthesizer (identifier 0, a software synthesizer,
// so always first in the device list) and every ALSA sequencer output port (identifiers 1..n in
// the order the sequencer lists them, as MIDI ports). Without an ALSA sequencer only the
// built-in synthesizer is offered.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "playback/midi_sink.h"

class RtMidiOut;

namespace kelwise {

inline constexpr int kBuiltInSynthId = 0;
inline constexpr const char* kBuiltInSynthName = "Built-in synthesizer";

class SystemMidiDriver final : public MidiDriver {
  public:
    SystemMidiDriver();
    std::vector<MidiOutputInfo> ListOutputs() override;
    std::unique_ptr<MidiSink> Open(int id, int& error, std::string& reason) override;

  private:
    // Port names by identifier, as last listed: ports are opened by name, so a port that moved
    // in the sequencer's list is still found.
    std::map<int, std::string> portNames_;
};

// One ALSA sequencer output port.
class SequencerPortOutput final : public MidiSink {
  public:
    explicit SequencerPortOutput(std::unique_ptr<RtMidiOut> port);
    ~SequencerPortOutput() override;
    int ShortMsg(std::uint32_t word) override;
    int Reset() override;

  private:
    static void OnError(int type, const std::string& text, void* self);
    int Send(const unsigned char* bytes, std::size_t size);

    std::mutex mutex_;  // the port is not safe for concurrent sends
    std::unique_ptr<RtMidiOut> port_;
    bool failed_ = false;
};

}  // namespace kelwise
