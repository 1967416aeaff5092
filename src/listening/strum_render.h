#pragma once
// Strums for the evaluation and the live-input test: the built-in synthesizer's guitar sounds
// playing chord shapes string by string, with what the listener should find (the onset, the
// expected chord) known exactly. Also the room the strums may be heard in: added noise at a
// signal-to-noise ratio and a small room's reverb.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "listening/chord_verdict.h"
#include "playback/recording_output.h"
#include "playback/synth_render.h"

namespace kelwise {

class TDAXChord;

struct Strum {
    std::array<int, 7> notes{kNoNote, kNoNote, kNoNote, kNoNote, kNoNote, kNoNote, kNoNote};
    std::array<int, 7> velocity{0, 100, 100, 100, 100, 100, 100};
    int program = 25;  // steel-string guitar
    double spreadMs = 20.0;
    bool upStroke = false;  // high string first
    std::int64_t lengthNs = 900'000'000;
};

// Guitar programs of the evaluation: nylon, steel, clean electric.
inline constexpr std::array<int, 3> kStrumPrograms = {24, 25, 27};

// The notes a chord shape sounds when its column 0 lies at `fret`; kNoNote for unplayed strings.
std::array<int, 7> ChordNotesAt(const TDAXChord& chord, int fret);
ExpectedChord ExpectedFromNotes(const std::array<int, 7>& notes);

// The messages of strums started at the given times (ns), on channel 0, in time order.
std::vector<TimedMessage> StrumMessages(const std::vector<std::pair<std::int64_t, Strum>>& strums);

// Left and right mixed to one channel.
std::vector<float> MonoOf(const RenderedAudio& audio);
// White noise so that the signal (its RMS over [from, to)) stands `snrDb` above it.
void AddNoise(std::vector<float>& samples, double snrDb, std::size_t from, std::size_t to,
              std::mt19937& random);
// A small room: sparse decaying echoes over about 0.35 s (RT60 0.5 s) mixed under the direct
// sound.
void AddRoomReverb(std::vector<float>& samples, int sampleRate, std::mt19937& random);

}  // namespace kelwise
