/*
 * Parses a whole Standard MIDI File held in memory into its header fields, the channel events of
 * its single track at absolute ticks, and its tempo changes; ReadBytes loads a file's bytes for
 * it. The parse rejects data whose header chunk is not six bytes long or whose track does not end
 * exactly at the end of the bytes, so a second track or trailing data makes it fail.
 */
#pragma once
// A reader of Standard MIDI Files as the drill export writes them (format 0, one track of
// channel and meta events), for tests. Header only.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kelwise::testing {

// One channel event at its absolute tick; status is the full status byte, channel included, and
// data2 stays 0 for one-byte events.
struct MidiEvent {
    std::int64_t tick = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};
struct MidiFile {
    int format = -1;
    int tracks = 0;
    int division = 0;
    int tempo = 0;  // microseconds per quarter note: the first tempo
    std::vector<std::pair<std::int64_t, int>> tempos;  // every tempo event: tick, microseconds
    std::vector<MidiEvent> events;
    // Set once an end-of-track meta event has been read.
    bool ended = false;
};

// A reader of the standard format, enough for one track of channel and meta events.
inline bool ReadMidiFile(const std::string& bytes, MidiFile& file) {
    std::size_t at = 0;
    // Reads n bytes big-endian, stopping quietly at the end of the data.
    const auto u = [&](int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n && at < bytes.size(); ++i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at++]);
        }
        return v;
    };
    // A variable-length quantity: seven bits per byte, a set high bit meaning more bytes follow,
    // four bytes at most; 0x81 0x00 reads as 128.
    const auto vlq = [&] {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && at < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[at++]);
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                break;
            }
        }
        return v;
    };
    if (bytes.substr(0, 4) != "MThd") {
        return false;
    }
    at = 4;
    // The header chunk's length must be exactly 6.
    if (u(4) != 6) {
        return false;
    }
    file.format = static_cast<int>(u(2));
    file.tracks = static_cast<int>(u(2));
    file.division = static_cast<int>(u(2));
    if (bytes.substr(at, 4) != "MTrk") {
        return false;
    }
    at += 4;
    // The one track must end exactly at the end of the bytes, so extra tracks or trailing data
    // fail.
    const std::size_t end = at + u(4);
    if (end != bytes.size()) {
        return false;
    }
    std::int64_t tick = 0;
    int running = 0;
    while (at < end) {
        // Delta times add up to absolute ticks.
        tick += vlq();
        int status = static_cast<unsigned char>(bytes[at]);
        // A data byte where a status is expected means running status: the previous channel status
        // repeats, and this byte is its first data byte.
        if (status < 0x80) {
            status = running;
        } else {
            ++at;
        }
        // Meta events (0xFF) are handled here and never become the running status.
        if (status == 0xFF) {
            const int type = static_cast<unsigned char>(bytes[at++]);
            const std::uint32_t length = vlq();
            if (type == 0x51 && length == 3) {
                const int tempo = static_cast<int>(u(3));
                // tempo keeps the first tempo event's value; every tempo event is also listed with
                // its tick.
                file.tempo = file.tempos.empty() ? tempo : file.tempo;
                file.tempos.emplace_back(tick, tempo);
            } else {
                // Other meta events are skipped by their length.
                at += length;
            }
            if (type == 0x2F) {
                file.ended = true;
            }
            continue;
        }
        running = status;
        MidiEvent e{tick, status, static_cast<unsigned char>(bytes[at++]), 0};
        // Program change (0xC_) and channel pressure (0xD_) carry one data byte; the other channel
        // events carry two.
        if ((status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0) {
            e.data2 = static_cast<unsigned char>(bytes[at++]);
        }
        file.events.push_back(e);
    }
    // False when the last event ran past the track's end.
    return at == end;
}

// A file that cannot be opened gives empty bytes, which ReadMidiFile rejects.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kelwise::testing
