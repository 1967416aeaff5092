// The evaluation of hearing: every archive chord at several positions, strummed by the built-in
// synthesizer's guitar sounds (nylon, steel, clean electric) with spreads of 5-40 ms, clean, with
// noise at 30 and 20 dB SNR, in a room, or both; each also in four faulty versions (one string a
// fret off, one string muted, a silent neighbour string struck, the whole shape a fret off).
// Everything is rendered on the fly and judged by the same analysis the program runs on live
// input, fed in blocks as the audio thread delivers them.
//
//   hearing_eval [--soundfont FILE] [--every N] [--first N] [--positions N] [--verbose]
//
// (--every N --first K: the chords K, K + N, K + 2N ... of the archive, for quick looks at
// disjoint parts of the set.)
//
// The last line sums it up:
//   hearing: accept=... reject=... blame=... onset_p95_ms=... cpu_percent=...
// (accept: correct strums accepted; reject: faulty strums rejected, the lowest of the four
// kinds; blame: rejected faulty strums whose fault was found, all as percentages; onset: the
// 95th percentile of the onset error in ms; cpu: analysis time per second of audio, in percent
// of one core).

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chords/chord_archive.h"
#include "chords/chord_record.h"
#include "listening/strum_analyser.h"
#include "listening/strum_render.h"
#include "music/pitch.h"
#include "playback/offline_synth.h"

namespace kelwise {
namespace {

// The order of this enum indexes both `tally` and `kFaultNames`, so the two must stay in step.
// kCorrect has to stay first: Case defaults to it, and the fault loop in Run starts from it.
// kFaultKinds has to stay last because it serves as the count.
enum Fault { kCorrect, kFretOff, kMuted, kNeighbour, kShapeOff, kFaultKinds };
constexpr std::array<const char*, kFaultKinds> kFaultNames = {
    "correct", "string a fret off", "string muted", "neighbour string struck", "shape a fret off"};
// Run gives each base case the room caseNumber % kRooms, so a chord position and all its faulty
// versions share one room. Successive positions cycle through the five rooms in this order. kRooms
// stays last as the count.
enum Room { kClean, kNoise30, kNoise20, kReverb, kReverbNoise30, kRooms };
constexpr std::array<const char*, kRooms> kRoomNames = {"clean", "30 dB SNR", "20 dB SNR", "reverb",
                                                        "reverb + 30 dB SNR"};

// The synthesizer renders at this rate and the analyser is built for it. Onset errors in
// milliseconds divide sample offsets by it.
constexpr int kSampleRate = 44100;
// The strum is scheduled this far into the rendering, in nanoseconds for the synthesizer. The
// expected onset is 0.3 * 44100 = 13230 samples in.
constexpr double kLeadSeconds = 0.3;
// The samples handed to each Feed call, as an audio thread would deliver them. The last block is
// shorter when the rendered length is not a multiple of 512.
constexpr std::size_t kBlock = 512;

// Filled by main: `every` is at least 1, `first` at least 0, and `positions` lies between 1 and 6.
struct Options {
    std::string soundFont;
    int every = 1;
    int first = 0;
    int positions = 2;
    bool verbose = false;
};

// One strum to render and judge, with the notes the analyser is told to expect. For a faulty case,
// `expected` stays that of the correct shape while `strum` carries the fault.
struct Case {
    Strum strum;
    ExpectedChord expected;
    Fault fault = kCorrect;
    // For kShapeOff this holds +1 or -1. For the single-string faults it holds a string from 1 to
    // 6, and for kCorrect it stays 0.
    int faultString = 0;  // the string at fault; for the shape, its shift
    Room room = kClean;
    std::string name;
};

struct Tally {
    int count = 0;
    // `blamed` counts only faulty strums that also passed, so the blame percentage is taken over
    // rejected strums.
    int passed = 0;  // accepted (correct) or rejected (faulty)
    int blamed = 0;
};

// This is the processor time of the calling thread alone. Differences around the feeding loop
// therefore measure the analyser's work, not rendering or time spent waiting.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Positions (fret of column 0) where the shape fits below fret 15 and note 88, spread out.
std::vector<int> PositionsOf(const TDAXChord& chord, int wanted) {
    // Candidate positions are column-0 frets 0 to 12; index 0 of the notes array is unused, since
    // strings run from 1 to 6.
    std::vector<int> fitting;
    for (int fret = 0; fret <= 12; ++fret) {
        const std::array<int, 7> notes = ChordNotesAt(chord, fret);
        bool fits = true;
        for (int s = 1; s <= 6; ++s) {
            const int column = chord.ColumnOf(s);
            const int note = notes[static_cast<std::size_t>(s)];
            // A silent string always fits. A sounding one must stay at or below kHighestHeardNote,
            // and its fret (position plus column) must lie from 0 to 15.
            fits = fits && (note == kNoNote || (note <= kHighestHeardNote && fret + column <= 15 &&
                                                fret + column >= 0));
        }
        if (fits) {
            fitting.push_back(fret);
        }
    }
    std::vector<int> chosen;
    // Takes the middle of each of `wanted` equal slices of the fitting list. For example, 10
    // fitting and 2 wanted give indices 10*1/4 = 2 and 10*3/4 = 7. The indices never decrease, so
    // repeats, which appear when fewer positions fit than are wanted, are adjacent and get
    // skipped. With none fitting, the chord yields no case.
    for (int i = 0; i < wanted && !fitting.empty(); ++i) {
        const std::size_t at = fitting.size() * static_cast<std::size_t>(2 * i + 1) /
                               static_cast<std::size_t>(2 * wanted);
        if (chosen.empty() || chosen.back() != fitting[at]) {
            chosen.push_back(fitting[at]);
        }
    }
    return chosen;
}

std::vector<int> PlayedStrings(const std::array<int, 7>& notes) {
    std::vector<int> strings;
    for (int s = 1; s <= 6; ++s) {
        if (notes[static_cast<std::size_t>(s)] != kNoNote) {
            strings.push_back(s);
        }
    }
    return strings;
}

// The faulty version of `base` of the given kind; false when the shape has no such fault.
bool MakeFault(const Case& base, Fault fault, std::mt19937& random, Case& out) {
    // `out` starts as a copy of the base, so kCorrect leaves through `default` unchanged.
    out = base;
    out.fault = fault;
    std::array<int, 7>& notes = out.strum.notes;
    const std::vector<int> played = PlayedStrings(notes);
    // Draws one element of `from` uniformly, advancing the shared generator.
    auto pick = [&](const std::vector<int>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    // The shift is drawn for every kind, even those that ignore it, so the generator advances the
    // same way whichever branch is taken.
    const int shift = std::bernoulli_distribution(0.5)(random) ? 1 : -1;
    switch (fault) {
        case kFretOff: {
            out.faultString = pick(played);
            // One fret up or down is one step of the note number.
            notes[static_cast<std::size_t>(out.faultString)] += shift;
            return true;
        }
        case kMuted: {
            // Muting the only sounding string would leave nothing to judge, so such a shape has no
            // muted-string case.
            if (played.size() < 2) {
                return false;
            }
            out.faultString = pick(played);
            notes[static_cast<std::size_t>(out.faultString)] = kNoNote;
            return true;
        }
        case kNeighbour: {
            // A struck string that adds a pitch class the chord already has changes no note
            // of it; only those that add a foreign one are faults the ear can find.
            auto inChord = [&](int note) {
                for (int t = 1; t <= 6; ++t) {
                    const int n = notes[static_cast<std::size_t>(t)];
                    if (n != kNoNote && PitchClass(n) == PitchClass(note)) {
                        return true;
                    }
                }
                return false;
            };
            std::vector<int> neighbours;
            for (int s = 1; s <= 6; ++s) {
                // A string qualifies when it is silent, its open pitch's class is not already
                // sounding, and a neighbour string is played. For example, a silent string 6
                // beside a played string 5 qualifies unless string 6's open pitch shares a pitch
                // class with a sounding note.
                const bool silent =
                    notes[static_cast<std::size_t>(s)] == kNoNote && !inChord(OpenPitch(s));
                const bool besidePlayed =
                    (s > 1 && notes[static_cast<std::size_t>(s - 1)] != kNoNote) ||
                    (s < 6 && notes[static_cast<std::size_t>(s + 1)] != kNoNote);
                if (silent && besidePlayed) {
                    neighbours.push_back(s);
                }
            }
            if (neighbours.empty()) {
                return false;
            }
            out.faultString = pick(neighbours);
            // The neighbour is struck open, so it sounds its open pitch.
            notes[static_cast<std::size_t>(out.faultString)] = OpenPitch(out.faultString);
            return true;
        }
        case kShapeOff:
            // The shift is stored so BlamedRight can compare it with the verdict's shapeShift.
            // Only sounding strings move; silent ones stay kNoNote.
            out.faultString = shift;
            for (int s : played) {
                notes[static_cast<std::size_t>(s)] += shift;
            }
            return true;
        default:
            return true;
    }
}

// For a shape fault, only the reported shift must match. For a single-string fault, the analyser
// must report no shift and name the very string.
bool BlamedRight(const Case& c, const ChordVerdict& verdict) {
    if (c.fault == kShapeOff) {
        return verdict.shapeShift == c.faultString;
    }
    return verdict.shapeShift == 0 && verdict.blamedString == c.faultString;
}

// The expected notes' levels and the strongest others, as shares of the loudest, each with the
// height of its fundamental's own peak (as a share of the strongest peak) in brackets.
void PrintLevels(const ExpectedChord& expected, const NoteLevels& levels) {
    std::printf("    expected:");
    // Strings print from 6 down to 1, each expected note as its share of the loudest level.
    for (int s = 6; s >= 1; --s) {
        const int note = expected.note[static_cast<std::size_t>(s)];
        if (note != kNoNote) {
            std::printf(" %d:%.2f(%.3f)", note,
                        levels.level[static_cast<std::size_t>(note)] / levels.loudest,
                        levels.ownPeak[static_cast<std::size_t>(note)]);
        }
    }
    std::printf("   others:");
    // Among all candidate notes, the unexpected ones are listed only from a tenth of the loudest
    // level upward.
    for (int note = kLowestCandidate; note <= kHighestCandidate; ++note) {
        bool isExpected = false;
        for (int s = 1; s <= 6; ++s) {
            isExpected = isExpected || expected.note[static_cast<std::size_t>(s)] == note;
        }
        const float share = levels.level[static_cast<std::size_t>(note)] / levels.loudest;
        if (!isExpected && share >= 0.1f) {
            std::printf(" %d:%.2f(%.2f)", note, share,
                        levels.ownPeak[static_cast<std::size_t>(note)]);
        }
    }
    std::printf("\n");
}

// Nearest-rank percentile on a sorted copy; with 10 values and p = 0.95, ceil(9.5) - 1 = 9, the
// largest. The min keeps rounding from going past the end, and an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

int Run(const Options& options) {
    std::string reason;
    std::unique_ptr<OfflineSynth> synth =
        OfflineSynth::Open(options.soundFont, kSampleRate, reason);
    // When the sound font can't be opened, the reason is printed and the program exits with 1.
    if (!synth) {
        std::fprintf(stderr, "hearing_eval: %s\n", reason.c_str());
        return 1;
    }
    std::printf("SoundFont: %s\n", synth->SoundFontPath().c_str());
    TDAXChords archive;
    archive.LoadBuiltIns();

    // A fixed seed makes every run draw the same spreads, velocities, faults, reverb and noise.
    std::mt19937 random(20240611);
    std::array<Tally, kFaultKinds> tally{};
    std::array<Tally, kRooms> roomTally{};
    std::vector<double> onsetErrors;
    int missedOnsets = 0, extraOnsets = 0;
    double analysisSeconds = 0.0, audioSeconds = 0.0;
    RenderedAudio audio;
    StrumAnalyser analyser(kSampleRate);
    std::vector<StrumEvent> events(16);
    int caseNumber = 0;

    for (int index = options.first; index < archive.Count(); index += options.every) {
        const TDAXChord& chord = *archive.Get(index);
        for (int fret : PositionsOf(chord, options.positions)) {
            Case base;
            base.strum.notes = ChordNotesAt(chord, fret);
            // Programs cycle through the three entries of kStrumPrograms by case number, and every
            // fourth case is an up stroke. Each string gets a velocity from 80 to 115.
            base.strum.program = kStrumPrograms[static_cast<std::size_t>(caseNumber) % 3];
            base.strum.spreadMs = std::uniform_real_distribution<double>(5.0, 40.0)(random);
            base.strum.upStroke = caseNumber % 4 == 3;
            for (int s = 1; s <= 6; ++s) {
                base.strum.velocity[static_cast<std::size_t>(s)] =
                    std::uniform_int_distribution<int>(80, 115)(random);
            }
            base.expected = ExpectedFromNotes(base.strum.notes);
            base.room = static_cast<Room>(caseNumber % kRooms);
            base.name = chord.ToText() + " at " + std::to_string(fret);
            // caseNumber counts chord positions, not faulty versions, so program, stroke and room
            // vary per position.
            ++caseNumber;
            // Each kind, correct included, goes through MakeFault. Kinds a shape cannot have are
            // skipped, so the counts per kind can differ.
            for (int f = kCorrect; f < kFaultKinds; ++f) {
                Case c;
                if (!MakeFault(base, static_cast<Fault>(f), random, c)) {
                    continue;
                }
                const auto start = static_cast<std::int64_t>(kLeadSeconds * 1e9);
                synth->Render(StrumMessages({{start, c.strum}}), 300'000'000, audio);
                std::vector<float> mono = MonoOf(audio);
                const auto onsetSample = static_cast<std::size_t>(kLeadSeconds * kSampleRate);
                // Reverb is added before noise, so the noise is not reverberated. Noise covers one
                // second from the onset, in the three noisy rooms; only kNoise20 gets 20 dB.
                if (c.room == kReverb || c.room == kReverbNoise30) {
                    AddRoomReverb(mono, kSampleRate, random);
                }
                if (c.room != kClean && c.room != kReverb) {
                    AddNoise(mono, c.room == kNoise20 ? 20.0 : 30.0, onsetSample,
                             onsetSample + kSampleRate, random);
                }

                // Reset keeps earlier cases from leaking state. `c.expected` outlives the feeding
                // loop that reads it.
                analyser.Reset();
                analyser.SetExpected(&c.expected);
                std::vector<StrumEvent> found;
                const double before = ThreadSeconds();
                for (std::size_t at = 0; at < mono.size(); at += kBlock) {
                    const std::size_t n = std::min(kBlock, mono.size() - at);
                    // `events` is reused for each block; `got` tells how many entries this block
                    // filled.
                    const std::size_t got =
                        analyser.Feed(std::span<const float>(mono).subspan(at, n), events);
                    found.insert(found.end(), events.begin(),
                                 events.begin() + static_cast<std::ptrdiff_t>(got));
                }
                analysisSeconds += ThreadSeconds() - before;
                audioSeconds += static_cast<double>(mono.size()) / kSampleRate;

                // The first event within 50 ms of the true onset is the match, and every other
                // event counts as extra. For example, an onset 441 samples late is a 10 ms error.
                const StrumEvent* match = nullptr;
                for (const StrumEvent& e : found) {
                    const double errorMs =
                        (static_cast<double>(e.onset) - static_cast<double>(onsetSample)) * 1000.0 /
                        kSampleRate;
                    if (std::abs(errorMs) <= 50.0 && match == nullptr) {
                        match = &e;
                        onsetErrors.push_back(std::abs(errorMs));
                    } else {
                        ++extraOnsets;
                    }
                }
                if (match == nullptr) {
                    ++missedOnsets;
                }
                Tally& t = tally[static_cast<std::size_t>(c.fault)];
                ++t.count;
                // With no matching event, a correct strum fails, and a faulty one also fails,
                // since a strum never heard is not counted as rejected.
                const bool accepted = match != nullptr && match->verdict.accepted;
                const bool passed =
                    c.fault == kCorrect ? accepted : (match != nullptr && !accepted);
                if (passed) {
                    ++t.passed;
                    // Blame is checked only on rejected faulty strums.
                    if (c.fault != kCorrect && BlamedRight(c, match->verdict)) {
                        ++t.blamed;
                    }
                }
                ++roomTally[static_cast<std::size_t>(c.room)].count;
                roomTally[static_cast<std::size_t>(c.room)].passed += passed ? 1 : 0;
                // Verbose output shows every case that failed, and every rejected fault whose
                // blame was wrong. `match` is non-null there whenever `passed` holds.
                if (options.verbose &&
                    !(passed && (c.fault == kCorrect || BlamedRight(c, match->verdict)))) {
                    std::printf("%-18s (string %d) %-24s prog %d spread %4.1f %-18s onset %s: %s\n",
                                kFaultNames[static_cast<std::size_t>(c.fault)], c.faultString,
                                c.name.c_str(), c.strum.program, c.strum.spreadMs,
                                kRoomNames[static_cast<std::size_t>(c.room)],
                                match ? "found" : "MISSED",
                                match ? DescribeVerdict(match->verdict).c_str() : "-");
                    if (match != nullptr) {
                        PrintLevels(c.expected, match->levels);
                    }
                }
            }
        }
    }

    // Whole counts of zero give 0 rather than a division by zero.
    auto percent = [](int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    std::printf("\n%-26s %7s %9s %9s\n", "strums", "count", "passed %", "blamed %");
    double lowestReject = 100.0;
    int rejected = 0, blamed = 0;
    // lowestReject is the worst rejection rate over the four fault kinds. It starts at 100, so it
    // reads 100 when there are no faulty cases.
    for (int f = kCorrect; f < kFaultKinds; ++f) {
        const Tally& t = tally[static_cast<std::size_t>(f)];
        std::printf(
            "%-26s %7d %9.1f %9s\n", kFaultNames[static_cast<std::size_t>(f)], t.count,
            percent(t.passed, t.count),
            f == kCorrect ? "" : std::to_string(std::lround(percent(t.blamed, t.passed))).c_str());
        if (f != kCorrect) {
            lowestReject = std::min(lowestReject, percent(t.passed, t.count));
            rejected += t.passed;
            blamed += t.blamed;
        }
    }
    std::printf("\n%-26s %7s %9s\n", "room", "count", "passed %");
    for (int r = 0; r < kRooms; ++r) {
        const Tally& t = roomTally[static_cast<std::size_t>(r)];
        std::printf("%-26s %7d %9.1f\n", kRoomNames[static_cast<std::size_t>(r)], t.count,
                    percent(t.passed, t.count));
    }
    double meanError = 0.0;
    for (double e : onsetErrors) {
        meanError += e;
    }
    meanError = onsetErrors.empty() ? 0.0 : meanError / static_cast<double>(onsetErrors.size());
    std::printf("\nonsets: %zu found, %d missed, %d extra; error mean %.1f ms, p95 %.1f ms\n",
                onsetErrors.size(), missedOnsets, extraOnsets, meanError,
                Percentile(onsetErrors, 0.95));
    std::printf("audio analysed: %.0f s in %.2f s of processor time\n", audioSeconds,
                analysisSeconds);
    // The cpu figure is analysis time over audio time, so a reading of 1 means one second of
    // processing per hundred seconds of audio.
    std::printf("hearing: accept=%.1f reject=%.1f blame=%.1f onset_p95_ms=%.1f cpu_percent=%.2f\n",
                percent(tally[kCorrect].passed, tally[kCorrect].count), lowestReject,
                percent(blamed, rejected), Percentile(onsetErrors, 0.95),
                audioSeconds > 0 ? 100.0 * analysisSeconds / audioSeconds : 0.0);
    return 0;
}

}  // namespace
}  // namespace kelwise

// An unknown argument, or one missing its value, prints the usage and returns 2. atoi gives 0 for
// text that is not a number, so `--every` then falls back to 1.
int main(int argc, char** argv) {
    kelwise::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--soundfont" && i + 1 < argc) {
            options.soundFont = argv[++i];
        } else if (arg == "--every" && i + 1 < argc) {
            options.every = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--first" && i + 1 < argc) {
            options.first = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--positions" && i + 1 < argc) {
            options.positions = std::clamp(std::atoi(argv[++i]), 1, 6);
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            std::fprintf(stderr,
                         "usage: hearing_eval [--soundfont FILE] [--every N] [--first N] "
                         "[--positions N] [--verbose]\n");
            return 2;
        }
    }
    return kelwise::Run(options);
}
