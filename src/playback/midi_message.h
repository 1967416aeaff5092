#pragma once
// Short MIDI channel messages as 32-bit words: status byte in bits 0-7 (kind in the high nibble,
// channel 0-15 in the low nibble), first data byte in bits 8-15, second in bits 16-23. Every
// output takes this form, so the recording output and the tests read the same words a device
// receives. Data bytes are cut to 7 bits here, so an absurd value can never turn into a status.

#include <cstdint>

namespace kelwise {

inline constexpr int kPercussionChannel = 9;
inline constexpr int kChannelCount = 16;
inline constexpr int kPanController = 10;
inline constexpr int kNoteOffVelocity = 64;

inline constexpr std::uint8_t kNoteOffStatus = 0x80;
inline constexpr std::uint8_t kNoteOnStatus = 0x90;
inline constexpr std::uint8_t kControlChangeStatus = 0xB0;
inline constexpr std::uint8_t kProgramChangeStatus = 0xC0;

constexpr std::uint32_t MidiWord(int status, int channel, int data1, int data2) {
    return static_cast<std::uint32_t>((status & 0xF0) | (channel & 0x0F)) |
           (static_cast<std::uint32_t>(data1 & 0x7F) << 8) |
           (static_cast<std::uint32_t>(data2 & 0x7F) << 16);
}

constexpr std::uint32_t NoteOnWord(int channel, int note, int velocity) {
    return MidiWord(kNoteOnStatus, channel, note, velocity);
}
constexpr std::uint32_t NoteOffWord(int channel, int note, int velocity = kNoteOffVelocity) {
    return MidiWord(kNoteOffStatus, channel, note, velocity);
}
constexpr std::uint32_t ProgramChangeWord(int channel, int program) {
    return MidiWord(kProgramChangeStatus, channel, program, 0);
}
constexpr std::uint32_t ControlChangeWord(int channel, int controller, int value) {
    return MidiWord(kControlChangeStatus, channel, controller, value);
}

// Reading a word back.
constexpr int StatusKind(std::uint32_t word) {
    return static_cast<int>(word & 0xF0);
}
constexpr int WordChannel(std::uint32_t word) {
    return static_cast<int>(word & 0x0F);
}
constexpr int Data1(std::uint32_t word) {
    return static_cast<int>((word >> 8) & 0x7F);
}
constexpr int Data2(std::uint32_t word) {
    return static_cast<int>((word >> 16) & 0x7F);
}
// A Note On with velocity 0 counts as a Note Off, as devices treat it.
constexpr bool IsNoteOn(std::uint32_t word) {
    return StatusKind(word) == kNoteOnStatus && Data2(word) > 0;
}
constexpr bool IsNoteOff(std::uint32_t word) {
    return StatusKind(word) == kNoteOffStatus ||
           (StatusKind(word) == kNoteOnStatus && Data2(word) == 0);
}

}  // namespace kelwise
