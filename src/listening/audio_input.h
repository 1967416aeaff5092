#pragma once
// Audio input: a capture device whose callback writes mono samples into a SampleRing. The
// callback mixes the device's channels down and writes; it never allocates, locks or logs.
// Everything else (listing, opening, closing, asking) happens on one thread at a time: the
// listener's analysis thread; DeviceNames may also be called from another thread meanwhile, as
// it does not touch the open stream.
//
// The program's input is RtAudio through PulseAudio (also PipeWire's) or ALSA
// (MakeSystemAudioInput); tests use a fake. Without a device, Start fails with a reason that
// the caller logs, and the program carries on without hearing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

class SampleRing;

class AudioInput {
  public:
    virtual ~AudioInput() = default;

    // The capture devices, in a stable order, as "System: device name".
    virtual std::vector<std::string> DeviceNames() = 0;
    // Opens `device` (empty, or a name no longer offered: the default input) and starts
    // writing into `ring`, which must outlive the capture. False, with the reason, on failure.
    virtual bool Start(const std::string& device, SampleRing& ring, std::string& reason) = 0;
    virtual void Stop() = 0;
    // The rate of the open device; 0 when none is open.
    virtual int SampleRate() const = 0;
    // The device actually opened.
    virtual std::string DeviceName() const = 0;
    // False once the stream has stopped by itself (the device vanished).
    virtual bool Running() const = 0;
    // When the open stream's first sample was captured, on the monotonic clock (ns, as
    // CLOCK_MONOTONIC counts); 0 until known. Strums are placed in time from it.
    virtual std::int64_t FirstSampleNs() const { return 0; }
};

// RtAudio with its PulseAudio and ALSA back ends.
std::unique_ptr<AudioInput> MakeSystemAudioInput();

// What a missing input says.
inline constexpr std::string_view kNoAudioInputReason = "no audio input device";
// An input that offers no device and fails to start with `reason`: the input of a run without
// sound, or of a system without audio.
std::unique_ptr<AudioInput> MakeNoAudioInput(std::string reason);

}  // namespace kelwise
