/*
 * Builds a walking bass line for each chord step and hands its notes out one per call. The chord's
 * notes are folded below 40 and doubled an octave up to form a pool. A random walk over pool
 * positions picks the notes, and scale and chromatic passing notes are then inserted between
 * rising neighbours. The line, the read position and the last note played persist between calls,
 * so each new step starts near the previous step's last note.
 */
#include "playback/bass_line.h"

namespace kelwise {
namespace {

// Takes major-scale notes from 12 upward, keeps those from kLowestPoolNote to below 50, and
// appends them in ascending order.
BassLineGenerator::Pool MakePassingPool() {
    constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};
    BassLineGenerator::Pool pool;
    for (int octave = 0; octave <= 3; ++octave) {
        for (int degree : kMajorScale) {
            const int note = degree + 12 + 12 * octave;
            if (note >= BassLineGenerator::kLowestPoolNote && note < 50) {
                pool.Append(note);
            }
        }
    }
    return pool;
}

// The walk's step for a draw 0..99.
int MoveFor(int r) {
    // Of the 100 draws, 51 move down, 2 stay and 47 move up; a step of 3 takes 2 draws in each
    // direction.
    if (r <= 1)
        return -3;
    if (r <= 25)
        return -2;
    if (r <= 50)
        return -1;
    if (r <= 52)
        return 0;
    if (r <= 80)
        return 1;
    if (r <= 97)
        return 2;
    return 3;
}

}  // namespace

BassLineGenerator::BassLineGenerator(RandomSource& random) : random_(random) {
    // walk_[0] is the start position used when no pool note differs from the last bass note.
    walk_[0] = 3;
}

const BassLineGenerator::Pool& BassLineGenerator::PassingPool() {
    static const Pool pool = MakePassingPool();
    return pool;
}

int BassLineGenerator::NextBassNote(int stepIndex, const NoteString& stepNotes) {
    // A new step index, or an empty line, rebuilds the line; calls within the same step cycle
    // through it, starting again from position 1.
    if (bassLine_.empty() || bassLineStep_ != stepIndex) {
        bassLineStep_ = stepIndex;
        BuildLine(stepNotes);
        bassPos_ = 1;
    }
    const int note = bassLine_[static_cast<std::size_t>(bassPos_ - 1)];
    bassPos_ = bassPos_ >= static_cast<int>(bassLine_.size()) ? 1 : bassPos_ + 1;
    lastBassNote_ = note;
    return note;
}

int BassLineGenerator::NextWalkPosition(int from, int poolSize) {
    // A fair source lands in the pool within a few draws; a broken one must not hang the
    // playback thread, so after many misses the walk stays where it is.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int candidate = from + MoveFor(random_.Random(100));
        if (candidate >= 1 && candidate <= poolSize) {
            return candidate;
        }
    }
    return from >= 1 && from <= poolSize ? from : 1;
}

void BassLineGenerator::BuildLine(const NoteString& stepNotes) {
    const Pool& passing = PassingPool();

    chordPool_.Clear();
    for (std::size_t i = 0; i < stepNotes.size(); ++i) {
        int note = stepNotes[i];
        // Each chord note drops by octaves to below 40, and its copy an octave up is appended
        // later, so 64 gives 28 and 40.
        while (note >= 40) {
            note -= 12;
        }
        chordPool_.Append(note);
    }
    const std::size_t folded = chordPool_.size();
    for (std::size_t i = 0; i < folded; ++i) {
        chordPool_.Append(chordPool_[i] + 12);
    }
    // An empty step falls back to the scale pool, which also skips the scale passing notes further
    // down.
    if (chordPool_.empty()) {
        chordPool_ = passing;
    }
    const int poolSize = static_cast<int>(chordPool_.size());

    // Start next to the last note, never on it.
    if (lastBassNote_ < kLowestPoolNote) {
        lastBassNote_ = 35;
    }
    int count = 0;
    int best = 0;
    for (int p = 1; p <= poolSize; ++p) {
        int distance = chordPool_[static_cast<std::size_t>(p - 1)] - lastBassNote_;
        distance = distance < 0 ? -distance : distance;
        // The strict < keeps the first of equally near notes; with last note 35 and pool {28, 31,
        // 35, 40}, position 2 is picked at distance 4.
        if (distance != 0 && (best == 0 || distance < best)) {
            best = distance;
            walk_[1] = p;
            count = 1;
        }
    }

    while (count < kWalkLength) {
        walk_[static_cast<std::size_t>(count + 1)] =
            NextWalkPosition(walk_[static_cast<std::size_t>(count)], poolSize);
        ++count;
    }

    bassLine_.Clear();
    for (int k = 1; k <= kWalkLength; ++k) {
        bassLine_.Append(
            chordPool_[static_cast<std::size_t>(walk_[static_cast<std::size_t>(k)] - 1)]);
    }

    // Scale passing notes between rising neighbours.
    if (!(chordPool_ == passing)) {
        // The loop runs from the end, so an insert at k - 1 does not shift the pairs still to be
        // visited; a pair is tried when the draw is below 40 of 64.
        for (int k = static_cast<int>(bassLine_.size()); k >= 2; --k) {
            if (random_.Random(64) >= 40) {
                continue;
            }
            const int a = bassLine_[static_cast<std::size_t>(k - 2)];
            const int b = bassLine_[static_cast<std::size_t>(k - 1)];
            std::array<int, 16> candidates{};
            int found = 0;
            for (std::size_t i = 0; i < passing.size(); ++i) {
                if (passing[i] > a && passing[i] < b) {
                    candidates[static_cast<std::size_t>(found++)] = passing[i];
                }
            }
            if (found > 0) {
                const int pick = found == 1 ? 0 : random_.Random(found);
                bassLine_.Insert(static_cast<std::size_t>(k - 1),
                                 candidates[static_cast<std::size_t>(pick)]);
            }
        }
    }

    // Chromatic passing notes between notes a whole tone apart, rising.
    for (int k = static_cast<int>(bassLine_.size()); k >= 2; --k) {
        const int a = bassLine_[static_cast<std::size_t>(k - 2)];
        const int b = bassLine_[static_cast<std::size_t>(k - 1)];
        // The gap must be exactly a rising whole tone, and one draw in ten inserts a note; this
        // pass also sees the scale notes just inserted.
        if (b - a == 2 && random_.Random(10) == 0) {
            bassLine_.Insert(static_cast<std::size_t>(k - 1), a + 1);
        }
    }
}

}  // namespace kelwise
