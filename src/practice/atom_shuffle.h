#pragma once
// The shuffle of a drill's questions, followed by a repair pass that moves a question away from
// an equal neighbour wherever the rest of the list leaves room for it.

#include <vector>

#include "practice/drill_atom.h"

namespace kelwise {

class RandomSource;

// Which parts make two neighbouring questions equal.
enum class AtomEquality {
    kFirstPart,  // same first chord at the same position
    kBothParts,  // and the same second chord at the same position
};

bool EqualAtoms(const TDAXAtom& a, const TDAXAtom& b, AtomEquality equality);

// Shuffles atoms[first..last] (inclusive). Modes 0 and 1 move questions anywhere forward in
// three passes; a larger mode m moves each question at most m places either way in one pass,
// which keeps a rough order. Ranges of fewer than three questions stay as they are.
void ShuffleAtoms(std::vector<TDAXAtom>& atoms, int first, int last, int mode,
                  AtomEquality equality, RandomSource& random);

// Separates equal neighbours in atoms[first..last]: the later one moves to the first later place
// between two questions that both differ from it, or else to the first such place before it.
// Returns the number of questions moved.
int RepairNeighbours(std::vector<TDAXAtom>& atoms, int first, int last, AtomEquality equality);

}  // namespace kelwise
