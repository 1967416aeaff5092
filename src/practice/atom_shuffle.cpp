/*
 * Shuffles a range of drill questions with random swaps, then moves questions away from equal
 * neighbours. ShuffleAtoms clamps the range, draws an offset for each unmoved question, swaps it
 * with the question at that offset and marks the moved one so it stays put. It ends by calling
 * RepairNeighbours, which can also be called alone. Both judge neighbours through EqualAtoms under
 * the chosen AtomEquality.
 */
#include "practice/atom_shuffle.h"

#include <algorithm>

#include "playback/random_source.h"

namespace kelwise {

namespace {

// Rounds of the repair; each round moves every question it can.
constexpr int kMaxRepairRounds = 300;
// A random source that keeps returning the previous draw must not hang the shuffle.
constexpr int kMaxRedraws = 64;

// Whether `atom` may stand at insertion index `at` of `atoms[first..last]` (the slot before the
// atom at `at`; `last + 1` is the end) without an equal neighbour.
bool FreeSlot(const std::vector<TDAXAtom>& atoms, int first, int last, int at, const TDAXAtom& atom,
              AtomEquality equality) {
    // `at` is an insertion index, so its neighbours are at - 1 and at; there is no left neighbour
    // at `first` and no right one past `last`.
    const bool before =
        at > first && EqualAtoms(atoms[static_cast<std::size_t>(at - 1)], atom, equality);
    const bool after =
        at <= last && EqualAtoms(atoms[static_cast<std::size_t>(at)], atom, equality);
    return !before && !after;
}

}  // namespace

bool EqualAtoms(const TDAXAtom& a, const TDAXAtom& b, AtomEquality equality) {
    // kFirstPart compares only First; kBothParts also needs an equal Second.
    if (!SamePart(a.First, b.First)) {
        return false;
    }
    return equality == AtomEquality::kFirstPart || SamePart(a.Second, b.Second);
}

void ShuffleAtoms(std::vector<TDAXAtom>& atoms, int first, int last, int mode,
                  AtomEquality equality, RandomSource& random) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(atoms.size()) - 1);
    const int length = last - first + 1;
    if (length < 3) {
        return;
    }
    for (int i = first; i <= last; ++i) {
        atoms[static_cast<std::size_t>(i)].Moved = false;
    }
    // An offset of zero, or one whose target falls outside first .. last, leaves the question in
    // place; wide mode gives three passes to make up for that.
    const bool wide = mode < 2;
    const int passes = wide ? 3 : 1;
    const int reach = wide ? length : mode;
    int previous = 0;
    bool drawn = false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = first; i <= last; ++i) {
            if (atoms[static_cast<std::size_t>(i)].Moved) {
                continue;
            }
            int offset = 0;
            // Up to kMaxRedraws draws avoid repeating the previous offset, which is shared across
            // all questions and passes; after that the last draw stands.
            for (int draw = 0; draw < kMaxRedraws; ++draw) {
                offset = wide ? random.Random(2 * reach) : random.Random(2 * reach + 1) - reach;
                if (!drawn || offset != previous) {
                    break;
                }
            }
            previous = offset;
            drawn = true;
            const int target = i + offset;
            if (offset != 0 && target >= first && target <= last) {
                std::swap(atoms[static_cast<std::size_t>(i)],
                          atoms[static_cast<std::size_t>(target)]);
                // Only the question moved to the target is marked; the one swapped into i can
                // still move in a later pass.
                atoms[static_cast<std::size_t>(target)].Moved = true;
            }
        }
    }
    RepairNeighbours(atoms, first, last, equality);
}

int RepairNeighbours(std::vector<TDAXAtom>& atoms, int first, int last, AtomEquality equality) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(atoms.size()) - 1);
    int moved = 0;
    // Each round scans the range once; rounds stop after one that moves nothing or after
    // kMaxRepairRounds, so equal neighbours with no free slot stay together.
    for (int round = 0; round < kMaxRepairRounds; ++round) {
        bool repaired = false;
        for (int i = first + 1; i <= last; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (!EqualAtoms(atoms[index - 1], atoms[index], equality)) {
                continue;
            }
            // Example: A A B, both parts compared. The second A is taken out, leaving A B; the end
            // slot (index 2) has no equal neighbour, so the list becomes A B A.
            TDAXAtom atom = std::move(atoms[index]);
            atoms.erase(atoms.begin() + i);
            // The list is one shorter now; slots run from `first` to `last`.
            const int end = last - 1;
            int slot = -1;
            for (int at = i + 1; at <= end + 1 && slot < 0; ++at) {
                if (FreeSlot(atoms, first, end, at, atom, equality)) {
                    slot = at;
                }
            }
            for (int at = first; at < i && slot < 0; ++at) {
                if (FreeSlot(atoms, first, end, at, atom, equality)) {
                    slot = at;
                }
            }
            // With no free slot anywhere, the question goes back where it was and the scan moves
            // on.
            if (slot < 0) {
                atoms.insert(atoms.begin() + i, std::move(atom));
                continue;
            }
            atoms.insert(atoms.begin() + slot, std::move(atom));
            repaired = true;
            ++moved;
        }
        if (!repaired) {
            break;
        }
    }
    return moved;
}

}  // namespace kelwise
