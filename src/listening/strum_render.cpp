/*
 * Builds synthetic strums and the room around them. Chord shapes become per-string pitches, and
 * strums become time-ordered synthesizer messages staggered string by string. Rendered stereo can
 * then be folded to mono and given noise or reverb. The random generator is passed in, so a run
 * with a fixed seed repeats exactly.
 */
#include "listening/strum_render.h"

#include <algorithm>
#include <cmath>

#include "chords/chord_record.h"
#include "music/pitch.h"

namespace kelwise {
namespace {

// Packs status, note and velocity into the low, second and third bytes of one word.
constexpr std::uint32_t NoteWord(int status, int note, int velocity) {
    return static_cast<std::uint32_t>(status) | (static_cast<std::uint32_t>(note) << 8) |
           (static_cast<std::uint32_t>(velocity) << 16);
}

}  // namespace

std::array<int, 7> ChordNotesAt(const TDAXChord& chord, int fret) {
    // Index 0 is unused; strings are numbered 1 to 6.
    std::array<int, 7> notes{kNoNote, kNoNote, kNoNote, kNoNote, kNoNote, kNoNote, kNoNote};
    for (int s = 1; s <= 6; ++s) {
        const int column = chord.ColumnOf(s);
        // A negative column marks an unplayed string, which keeps kNoNote.
        if (column >= 0) {
            // For example, an open pitch of 40 at fret 3 with column 2 sounds 45.
            notes[static_cast<std::size_t>(s)] = OpenPitch(s) + fret + column;
        }
    }
    return notes;
}

ExpectedChord ExpectedFromNotes(const std::array<int, 7>& notes) {
    ExpectedChord chord;
    chord.note = notes;
    return chord;
}

std::vector<TimedMessage> StrumMessages(const std::vector<std::pair<std::int64_t, Strum>>& strums) {
    std::vector<TimedMessage> messages;
    for (const auto& [start, strum] : strums) {
        // A program message at the strum's start, with the program in the second byte.
        messages.push_back({start, 0xC0u | (static_cast<std::uint32_t>(strum.program) << 8)});
        std::vector<int> order;
        // From string 6 down to 1 for a downstroke; reversing the order gives an upstroke.
        for (int s = 6; s >= 1; --s) {
            if (strum.notes[static_cast<std::size_t>(s)] != kNoNote) {
                order.push_back(s);
            }
        }
        if (strum.upStroke) {
            std::reverse(order.begin(), order.end());
        }
        const double step =
            order.size() > 1 ? strum.spreadMs / static_cast<double>(order.size() - 1) : 0.0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto s = static_cast<std::size_t>(order[i]);
            // Milliseconds times 1e6 give nanoseconds: the sixth string of a 20 ms spread starts
            // 20,000,000 ns after `start`.
            const auto at = start + static_cast<std::int64_t>(step * static_cast<double>(i) * 1e6);
            const int note = std::clamp(strum.notes[s], 0, 127);
            // The velocity is clamped to at least 1, so every start message carries a nonzero
            // velocity.
            messages.push_back({at, NoteWord(0x90, note, std::clamp(strum.velocity[s], 1, 127))});
            // Every string's release falls at start + lengthNs, whatever its stagger.
            messages.push_back({start + strum.lengthNs, NoteWord(0x80, note, 0)});
        }
    }
    // Stable sorting keeps pushed order at equal times, so a strum's program message still
    // precedes its first note.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.time < b.time; });
    return messages;
}

std::vector<float> MonoOf(const RenderedAudio& audio) {
    std::vector<float> mono(audio.Frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
    }
    return mono;
}

void AddNoise(std::vector<float>& samples, double snrDb, std::size_t from, std::size_t to,
              std::mt19937& random) {
    to = std::min(to, samples.size());
    double energy = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    // An empty range gives an RMS of 0 and so no noise. At 20 dB the noise's standard deviation is
    // the RMS divided by 10.
    const double rms = to > from ? std::sqrt(energy / static_cast<double>(to - from)) : 0.0;
    std::normal_distribution<float> noise(0.0f,
                                          static_cast<float>(rms * std::pow(10.0, -snrDb / 20.0)));
    // Noise goes on every sample, not only on the range that was measured.
    for (float& x : samples) {
        x += noise(random);
    }
}

void AddRoomReverb(std::vector<float>& samples, int sampleRate, std::mt19937& random) {
    // Velvet noise: one echo of random sign every ~2 ms on average, decaying by 60 dB in 0.5 s.
    constexpr double kLength = 0.35, kRt60 = 0.5, kDensity = 500.0, kWet = 0.5;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::pair<std::size_t, float>> taps;
    // One tap cell is 96 samples at 48000 Hz.
    const double spacing = sampleRate / kDensity;
    // Taps run from 4 ms to 0.35 s, one per cell, each jittered randomly within its cell.
    for (double at = 0.004 * sampleRate; at < kLength * sampleRate; at += spacing) {
        const auto delay = static_cast<std::size_t>(at + unit(random) * spacing);
        const double seconds = static_cast<double>(delay) / sampleRate;
        // The exponent reaches -3, or -60 dB, at kRt60: a tap at 0.25 s is scaled by about 0.032.
        // The square-root term is 0.2 at 500 taps a second.
        const double gain = kWet * std::pow(10.0, -3.0 * seconds / kRt60) *
                            std::sqrt(spacing / sampleRate * 20.0) *
                            (unit(random) < 0.5 ? -1.0 : 1.0);
        taps.emplace_back(delay, static_cast<float>(gain));
    }
    // Echoes are taken from this unchanged copy, so no echo is fed back into another.
    const std::vector<float> dry = samples;
    for (const auto& [delay, gain] : taps) {
        for (std::size_t i = delay; i < samples.size(); ++i) {
            samples[i] += gain * dry[i - delay];
        }
    }
}

}  // namespace kelwise
