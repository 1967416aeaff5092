#include "listening/chord_verdict.h"

#include <algorithm>
#include <cstdlib>

namespace kelwise {
namespace {

// A fundamental's own peak by this share of the strongest peak, standing this far above its
// surroundings, shows its string sounding.
constexpr float kOwnPeakShare = 0.05f;
constexpr float kOwnPeakProminence = 2.0f;
// A foreign note is strong with a peak of its own of at least kForeignFloor and a share of
// kForeignShare, or with a peak of its own of kForeignPeakShare whose octave peaks too, by
// kForeignOctaveShare of it: a plucked string always sounds its second partial, while a lone
// low peak is the guitar body's resonance.
constexpr float kForeignFloor = 0.02f;
constexpr float kForeignPeakShare = 0.15f;
constexpr float kForeignOctaveShare = 0.4f;
// How many frets beside each expected note a wrong fret may land.
constexpr int kCandidateFrets = 2;
// An octave, twelfth or double octave of a lower expected note counts as heard when the
// spectrum peaks there by this share of the strongest peak.
constexpr float kDoubledPeakShare = 0.1f;

bool IsExpected(const ExpectedChord& chord, int note) {
    for (int s = 1; s <= 6; ++s) {
        if (chord.note[static_cast<std::size_t>(s)] == note) {
            return true;
        }
    }
    return false;
}

float Share(const NoteLevels& levels, int note) {
    if (note < 0 || note > 127 || levels.loudest <= 0.0f) {
        return 0.0f;
    }
    return levels.level[static_cast<std::size_t>(note)] / levels.loudest;
}

// Whether `note` lies on a harmonic (2nd to 10th) of an expected note: energy there is that
// note's own, whatever share the fit gave it.
bool OnHarmonicOf(int low, int note) {
    static const float kHarmonicSemitones[] = {12.0f,  19.02f, 24.0f,  27.86f, 31.02f,
                                               33.69f, 36.0f,  38.04f, 39.86f};
    for (float semitones : kHarmonicSemitones) {
        if (std::abs(static_cast<float>(low) + semitones - static_cast<float>(note)) < 0.3f) {
            return true;
        }
    }
    return false;
}

bool OnExpectedHarmonic(const ExpectedChord& chord, int note) {
    for (int s = 1; s <= 6; ++s) {
        const int expected = chord.note[static_cast<std::size_t>(s)];
        if (expected != kNoNote && OnHarmonicOf(expected, note)) {
            return true;
        }
    }
    return false;
}

// Whether `note` lies on a harmonic of a lower expected note.
bool OnLowerHarmonic(const ExpectedChord& chord, int note) {
    for (int s = 1; s <= 6; ++s) {
        const int lower = chord.note[static_cast<std::size_t>(s)];
        if (lower != kNoNote && lower < note && OnHarmonicOf(lower, note)) {
            return true;
        }
    }
    return false;
}

// Whether `note` is the octave, twelfth or double octave of a lower expected note. Such a
// note's own level is hard to tell from that note's harmonics, so its peak is what counts.
bool DoublesLowerNote(const ExpectedChord& chord, int note) {
    for (int s = 1; s <= 6; ++s) {
        const int lower = chord.note[static_cast<std::size_t>(s)];
        if (lower != kNoNote && lower < note &&
            (note - lower == 12 || note - lower == 19 || note - lower == 24)) {
            return true;
        }
    }
    return false;
}

float OwnPeak(const NoteLevels& levels, int note) {
    return note < 0 || note > 127 ? 0.0f : levels.ownPeak[static_cast<std::size_t>(note)];
}

// Whether a foreign note sounds clearly: the fit gives it a large share and the spectrum has a
// peak of its own at its fundamental, or that peak alone is strong.
bool StrongForeign(const NoteLevels& levels, int note) {
    return (Share(levels, note) >= kForeignShare && OwnPeak(levels, note) >= kForeignFloor) ||
           (OwnPeak(levels, note) >= kForeignPeakShare &&
            OwnPeak(levels, note + 12) >= kForeignOctaveShare * OwnPeak(levels, note));
}

// The foreign note that sounds most clearly (strong ones first, then by share), or kNoNote;
// `strong` tells whether it is strong. Foreign notes are those a wrong string could sound
// (CandidatesFor). A strong one on a harmonic of a lower foreign note with a peak of its own
// is that note's overtone: the lower note is the one reported.
int StrongestForeign(const NoteLevels& levels, const ExpectedChord& chord, bool& strong) {
    int best = kNoNote;
    strong = false;
    float bestShare = 0.0f;
    const std::array<bool, 128> candidates = CandidatesFor(chord);
    const auto foreign = [&](int note) {
        return candidates[static_cast<std::size_t>(note)] && !IsExpected(chord, note) &&
               !OnExpectedHarmonic(chord, note);
    };
    for (int note = kLowestHeardNote; note <= kHighestHeardNote; ++note) {
        if (!foreign(note)) {
            continue;
        }
        const bool isStrong = StrongForeign(levels, note);
        const float share = Share(levels, note) + OwnPeak(levels, note);
        if ((isStrong && !strong) || (isStrong == strong && share > bestShare)) {
            best = note;
            strong = isStrong;
            bestShare = share;
        }
    }
    if (strong) {
        for (int lower = kLowestHeardNote; lower < best; ++lower) {
            if (foreign(lower) && OwnPeak(levels, lower) >= kForeignFloor &&
                OnHarmonicOf(lower, best)) {
                return lower;
            }
        }
    }
    return best;
}

// The shift (+1 or -1) under which most expected notes are heard while few are heard as they
// are; 0 when the shape does not sound shifted.
int ShapeShift(const NoteLevels& levels, const ExpectedChord& chord) {
    const int played = chord.PlayedCount();
    if (played < 2) {
        return 0;
    }
    int heardAsIs = 0;
    for (int s = 1; s <= 6; ++s) {
        const int note = chord.note[static_cast<std::size_t>(s)];
        if (note != kNoNote && Share(levels, note) >= kHeardShare) {
            ++heardAsIs;
        }
    }
    for (int shift : {+1, -1}) {
        int heardShifted = 0;
        for (int s = 1; s <= 6; ++s) {
            const int note = chord.note[static_cast<std::size_t>(s)];
            if (note != kNoNote && Share(levels, note + shift) >= kHeardShare) {
                ++heardShifted;
            }
        }
        if (2 * heardShifted > played && 2 * heardAsIs <= played) {
            return shift;
        }
    }
    return 0;
}

// The silent string that most plausibly sounded `note`: its open note, else a fret within
// reach, the string next to the played ones first.
int SilentStringFor(const ExpectedChord& chord, int note) {
    int best = 0;
    int bestScore = 1'000;
    int lowestPlayed = 0, highestPlayed = 7;
    for (int s = 1; s <= 6; ++s) {
        if (chord.note[static_cast<std::size_t>(s)] != kNoNote) {
            lowestPlayed = std::max(lowestPlayed, s);
            highestPlayed = std::min(highestPlayed, s);
        }
    }
    for (int s = 1; s <= 6; ++s) {
        if (chord.note[static_cast<std::size_t>(s)] != kNoNote) {
            continue;
        }
        const int fret = note - chord.openNote[static_cast<std::size_t>(s)];
        if (fret < 0 || fret > 15) {
            continue;
        }
        const int distance = s > lowestPlayed ? s - lowestPlayed : highestPlayed - s;
        const int score = (fret == 0 ? 0 : 20) + fret / 12 + distance;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace

std::array<bool, 128> CandidatesFor(const ExpectedChord& expected) {
    std::array<bool, 128> candidates{};
    const auto mark = [&candidates](int note) {
        if (note >= kLowestCandidate && note <= kHighestCandidate) {
            candidates[static_cast<std::size_t>(note)] = true;
        }
    };
    int lowestFret = 24, highestFret = 0;
    for (int s = 1; s <= 6; ++s) {
        const int note = expected.note[static_cast<std::size_t>(s)];
        if (note == kNoNote) {
            continue;
        }
        for (int shift = -kCandidateFrets; shift <= kCandidateFrets; ++shift) {
            mark(note + shift);
        }
        const int fret = note - expected.openNote[static_cast<std::size_t>(s)];
        lowestFret = std::min(lowestFret, std::max(fret, 0));
        highestFret = std::max(highestFret, fret);
    }
    for (int s = 1; s <= 6; ++s) {
        if (expected.note[static_cast<std::size_t>(s)] != kNoNote) {
            continue;
        }
        const int open = expected.openNote[static_cast<std::size_t>(s)];
        mark(open);
        for (int fret = lowestFret; fret <= highestFret; ++fret) {
            mark(open + fret);
        }
    }
    return candidates;
}

int ExpectedChord::PlayedCount() const {
    return static_cast<int>(
        std::count_if(note.begin() + 1, note.end(), [](int n) { return n != kNoNote; }));
}

ChordVerdict JudgeChord(const NoteLevels& levels, const ExpectedChord& expected) {
    ChordVerdict verdict;
    verdict.heardAnything = levels.rms >= kQuietestStrum && levels.loudest > 0.0f;
    bool foreignStrong = false;
    if (verdict.heardAnything) {
        verdict.foreignNote = StrongestForeign(levels, expected, foreignStrong);
    }

    int quietest = 0;
    float quietestShare = 2.0f;
    for (int s = 1; s <= 6; ++s) {
        StringVerdict& string = verdict.strings[static_cast<std::size_t>(s)];
        string.expected = expected.note[static_cast<std::size_t>(s)];
        if (string.expected == kNoNote) {
            continue;
        }
        string.level = Share(levels, string.expected);
        const bool doubled =
            DoublesLowerNote(expected, string.expected) &&
            levels.peak[static_cast<std::size_t>(std::clamp(string.expected, 0, 127))] >=
                kDoubledPeakShare;
        // A strong foreign note below takes the energy of expected notes on its harmonics;
        // their peaks still show whether they sound.
        const bool underForeign =
            foreignStrong && OnHarmonicOf(verdict.foreignNote, string.expected) &&
            levels.peak[static_cast<std::size_t>(std::clamp(string.expected, 0, 127))] >=
                kDoubledPeakShare;
        // A peak of the spectrum's own at the note's fundamental, where no lower note has a
        // harmonic, can only be the string itself: this hears strings whose fundamental is
        // weak beside their overtones (as through a magnetic pickup) even when the fit gives
        // their overtones to other notes.
        const auto at = static_cast<std::size_t>(std::clamp(string.expected, 0, 127));
        const bool ownFundamental = !OnLowerHarmonic(expected, string.expected) &&
                                    levels.ownPeak[at] >= kOwnPeakShare &&
                                    levels.prominence[at] >= kOwnPeakProminence;
        const bool heard = verdict.heardAnything && (string.level >= kHeardShare || doubled ||
                                                     underForeign || ownFundamental);
        string.state = heard ? StringState::Heard : StringState::Missing;
        if (!heard) {
            // A fret off sounds as the semitone beside it.
            for (int shift : {+1, -1}) {
                const int other = string.expected + shift;
                if (!IsExpected(expected, other) && Share(levels, other) >= kHeardShare &&
                    (string.heardNote == kNoNote ||
                     Share(levels, other) > Share(levels, string.heardNote))) {
                    string.heardNote = other;
                }
            }
        }
        if (string.level < quietestShare) {
            quietestShare = string.level;
            quietest = s;
        }
    }
    bool allHeard = verdict.heardAnything && expected.PlayedCount() > 0;
    for (int s = 1; s <= 6; ++s) {
        allHeard =
            allHeard && verdict.strings[static_cast<std::size_t>(s)].state != StringState::Missing;
    }
    verdict.accepted = allHeard && !foreignStrong;
    if (verdict.accepted || !verdict.heardAnything) {
        return verdict;
    }

    verdict.shapeShift = ShapeShift(levels, expected);
    if (verdict.shapeShift != 0) {
        return verdict;
    }
    if (!allHeard) {
        verdict.blamedString = quietest;
        return verdict;
    }
    const int silent = SilentStringFor(expected, verdict.foreignNote);
    if (silent != 0) {
        StringVerdict& string = verdict.strings[static_cast<std::size_t>(silent)];
        string.state = StringState::Sounding;
        string.heardNote = verdict.foreignNote;
        verdict.blamedString = silent;
        return verdict;
    }
    // No silent string reaches the note: the played string nearest to it is off (its own
    // note was taken for heard, as the octave of a lower one).
    int nearest = 0;
    for (int s = 1; s <= 6; ++s) {
        const int note = expected.note[static_cast<std::size_t>(s)];
        if (note != kNoNote &&
            (nearest == 0 || std::abs(note - verdict.foreignNote) <
                                 std::abs(expected.note[static_cast<std::size_t>(nearest)] -
                                          verdict.foreignNote))) {
            nearest = s;
        }
    }
    verdict.blamedString = nearest;
    StringVerdict& string = verdict.strings[static_cast<std::size_t>(nearest)];
    if (nearest != 0 && std::abs(string.expected - verdict.foreignNote) <= kCandidateFrets) {
        string.state = StringState::Missing;
        string.heardNote = verdict.foreignNote;
    }
    return verdict;
}

std::string DescribeVerdict(const ChordVerdict& verdict) {
    if (!verdict.heardAnything) {
        return "nothing heard";
    }
    if (verdict.accepted) {
        return "accepted";
    }
    if (verdict.shapeShift != 0) {
        return verdict.shapeShift > 0 ? "the whole shape a fret high"
                                      : "the whole shape a fret low";
    }
    const int s = verdict.blamedString;
    if (s < 1 || s > 6) {
        return "not accepted";
    }
    const StringVerdict& string = verdict.strings[static_cast<std::size_t>(s)];
    const std::string name = "string " + std::to_string(s);
    switch (string.state) {
        case StringState::Missing:
            if (string.heardNote != kNoNote) {
                return name + (string.heardNote > string.expected ? " a fret high" : " a fret low");
            }
            return name + " not heard";
        case StringState::Sounding:
            return name + " should be silent";
        default:
            return name + " not clean";
    }
}

}  // namespace kelwise
