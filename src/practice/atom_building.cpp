/*
 * Turns a drill's chords into its questions (atoms), choosing the method by drill type in
 * BuildDrillAtoms. Every routine feeds one Builder, which caps the list at kMaxDrillAtoms and
 * makes each chord part at a position through MakeAtomPart and PlacedAt. The pivot and pair types
 * make parts at every position that fits and pair them in repeated rounds. The single types walk
 * positions up and down the neck that all chords share, and the loop type takes a group's chords
 * at their base positions. The list is then shuffled, or kept in order, as the type requires, and
 * moved out of the builder.
 */
#include "practice/atom_building.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "base/numbers.h"
#include "playback/random_source.h"
#include "practice/atom_shuffle.h"
#include "practice/chord_group.h"
#include "practice/drill_types.h"

namespace kelwise {

namespace {

// Pair types collect questions until there are this many; single types until twice as many.
constexpr int kPairTarget = 16;
constexpr int kSingleTarget = 32;
// The positions the single types walk: up the neck and back down.
constexpr int kWalkFirst = -2;
constexpr int kWalkLast = 28;
// The down walk uses p = kWalkTurn - i for the same i, so it covers 26 down to -4; together with
// the up walk this spans -4 .. 28, which sizes the part cache in BuildSingles.
constexpr int kWalkTurn = 24;
constexpr int kTopFret = 24;
// Marks that no position has been used yet; no walked position can equal it.
constexpr int kNoPosition = INT_MIN;

// Collects atoms for one recipe and keeps only a reference to it, so the recipe must outlive the
// builder; once the list holds kMaxDrillAtoms, every add does nothing.
class Builder {
  public:
    explicit Builder(const AtomRecipe& recipe) : recipe_(recipe) {}

    bool Full() const { return static_cast<int>(atoms_.size()) >= kMaxDrillAtoms; }
    int Size() const { return static_cast<int>(atoms_.size()); }

    // The chord at each of the positions, each part made once.
    std::vector<AtomPart> Parts(const TDAXChord& chord, const std::vector<int>& positions) const {
        // Each position gives its own part, with the chord's column-0 fret taken from PlacedAt;
        // parts follow the order of the positions, and an empty position list gives no parts.
        std::vector<AtomPart> parts;
        for (int p : positions) {
            parts.push_back(MakeAtomPart(chord, PlacedAt(chord, p), recipe_.diagrams));
        }
        return parts;
    }

    // Every question paired with every answer, in order, until the list is full.
    void PairAll(const std::vector<const AtomPart*>& questions,
                 const std::vector<const AtomPart*>& answers) {
        // Questions form the outer loop, so a list cut off at kMaxDrillAtoms keeps the earliest
        // questions' pairs whole; AddPair drops pairs of equal parts, so a round may add fewer
        // than questions times answers.
        for (const AtomPart* question : questions) {
            for (const AtomPart* answer : answers) {
                if (Full()) {
                    return;
                }
                AddPair(*question, *answer);
            }
        }
    }

    // A single sets only First, so Second stays as a new TDAXAtom has it; the caller supplies
    // Variant, which BuildSingles uses for the walk's direction.
    void AddSingle(const AtomPart& part, bool variant) {
        if (Full()) {
            return;
        }
        TDAXAtom atom;
        atom.First = part;
        atom.RootPitch = part.RootPitch;
        atom.Variant = variant;
        atoms_.push_back(std::move(atom));
    }

    // A part paired with itself, as SamePart judges it, is skipped, which stops CollectPairs from
    // pairing a position with itself when questions and answers overlap; Variant is one coin draw
    // from the recipe's random source per pair added.
    void AddPair(const AtomPart& first, const AtomPart& second) {
        if (Full() || SamePart(first, second)) {
            return;
        }
        TDAXAtom atom;
        atom.First = first;
        atom.Second = second;
        atom.RootPitch = first.RootPitch;
        atom.Variant = recipe_.random->Random(2) == 0;
        atoms_.push_back(std::move(atom));
    }

    // Moves the list out, so BuildDrillAtoms calls it last.
    std::vector<TDAXAtom> Take() { return std::move(atoms_); }
    // Lets ShuffleAtoms reorder the list in place before Take.
    std::vector<TDAXAtom>& Atoms() { return atoms_; }

  private:
    const AtomRecipe& recipe_;
    std::vector<TDAXAtom> atoms_;
};

// The offset is clamped to 0 .. kMaxChordOffset before any fret arithmetic, so fitting and placing
// use the same bounded shift.
int ClampedOffset(const TDAXChord& chord) {
    return std::clamp(chord.Offset, 0, kMaxChordOffset);
}

// The shape placed at p lies within the frets low..high; an open-position chord only fits at 0.
bool FitsAt(const TDAXChord& chord, int p, int low, int high) {
    if (chord.Nut) {
        return p == 0;
    }
    // Example: offset 2, width 3 and p 5 put the shape on frets 7 .. 9, which fits low 1, high 12
    // but not high 8.
    const int first = p + ClampedOffset(chord);
    return first >= low && first + chord.Width - 1 <= high;
}

// Where a chord sits as written: the nut for an open-position chord, else its own Fret; the basic
// types use only this position.
int BasePosition(const TDAXChord& chord) {
    return chord.Nut ? 0 : chord.Fret;
}

// The parts of chords from .. to - 1, in order.
std::vector<const AtomPart*> Flatten(const std::vector<std::vector<AtomPart>>& parts,
                                     std::size_t from, std::size_t to) {
    // Pointers into `parts` stay valid only while `parts` is neither changed nor destroyed, which
    // holds for the callers' local vectors; a `to` past the end is cut to parts.size().
    std::vector<const AtomPart*> flat;
    for (std::size_t c = from; c < to && c < parts.size(); ++c) {
        for (const AtomPart& part : parts[c]) {
            flat.push_back(&part);
        }
    }
    return flat;
}

// Pairs are collected in rounds until there are enough; a round that adds nothing ends it.
void CollectPairs(Builder& builder, const std::vector<const AtomPart*>& questions,
                  const std::vector<const AtomPart*>& answers) {
    // Each round repeats every pairing. Example: parts A and B as both questions and answers give
    // AB and BA per round (AA and BB are dropped), so eight rounds reach 16; six pairs a round
    // overshoot to 18. The size check ends the loop when every pair is of equal parts.
    while (builder.Size() < kPairTarget && !builder.Full()) {
        const int before = builder.Size();
        builder.PairAll(questions, answers);
        if (builder.Size() == before) {
            break;
        }
    }
}

void BuildPivot(const AtomRecipe& recipe, Builder& builder) {
    std::vector<std::vector<AtomPart>> parts;
    // Each chord's parts come from its own rangeLow .. rangeHigh; the first chord is the pivot.
    for (const DrillChord& entry : *recipe.chords) {
        parts.push_back(builder.Parts(
            entry.chord, PositionsInRange(entry.chord, entry.rangeLow, entry.rangeHigh)));
    }
    // The pivot against the others, or against itself when it is alone.
    const std::vector<const AtomPart*> pivot = Flatten(parts, 0, 1);
    // A lone chord pairs its positions with one another; with a single position it yields nothing,
    // and the round check ends the loop.
    CollectPairs(builder, pivot, parts.size() == 1 ? pivot : Flatten(parts, 1, parts.size()));
}

void BuildSequence(const AtomRecipe& recipe, Builder& builder) {
    // The basic question type asks each chord only at its base position, the others at every
    // position that fits 0 .. rangeEnd; all parts form one pool, paired all with all.
    const bool basic = recipe.type == drill_type::kBasicQA;
    const int rangeEnd = InRangeOr(8, recipe.maxFretSetting, 15, kDefaultRangeEnd);
    std::vector<std::vector<AtomPart>> parts;
    for (const DrillChord& entry : *recipe.chords) {
        const std::vector<int> positions = basic ? std::vector<int>{BasePosition(entry.chord)}
                                                 : PositionsInRange(entry.chord, 0, rangeEnd);
        parts.push_back(builder.Parts(entry.chord, positions));
    }
    const std::vector<const AtomPart*> all = Flatten(parts, 0, parts.size());
    CollectPairs(builder, all, all);
}

void BuildLoop(const AtomRecipe& recipe, Builder& builder) {
    // The loop type needs a group; without one the drill gets no questions.
    if (recipe.currentGroup == nullptr) {
        return;
    }
    for (int i = 0; i < recipe.currentGroup->Count(); ++i) {
        const TDAXChord& chord = *recipe.currentGroup->Get(i);
        // One single per group chord, in group order, at its base position, with Variant always
        // false.
        builder.AddSingle(builder.Parts(chord, {BasePosition(chord)}).front(), false);
    }
}

void BuildSingles(const AtomRecipe& recipe, Builder& builder) {
    const int type = recipe.type;
    // maxFret caps every position, including the family ranges; rangeEnd is the upper bound for
    // the other walked types.
    const int maxFret = InRangeOr(7, recipe.maxFretSetting, 15, 12);
    const int rangeEnd = InRangeOr(8, recipe.maxFretSetting, 15, kDefaultRangeEnd);
    const bool baseOnly =
        type == drill_type::kBasicPerformance || type == drill_type::kBasicReading;
    const std::vector<DrillChord>& chords = *recipe.chords;

    // Whether chord i may be played at p.
    auto fits = [&](const DrillChord& entry, int p) {
        const TDAXChord& chord = entry.chord;
        // Basic performance and reading accept only the base position within 0 .. maxFret; family
        // training uses each chord's own range and the rest use rangeLow up to rangeEnd, both
        // capped at maxFret.
        if (baseOnly) {
            return p == BasePosition(chord) && FitsAt(chord, p, 0, maxFret);
        }
        const int high = type == drill_type::kFamilyTraining ? entry.rangeHigh : rangeEnd;
        return FitsAt(chord, p, entry.rangeLow, std::min(high, maxFret));
    };

    // Each chord's part at each walked position, made on first use.
    constexpr int kLowestWalked = kWalkTurn - kWalkLast;
    // kLowestWalked is -4 and kWalkedCount is 33: one slot for each position from -4 to 28 that
    // either walk reaches.
    constexpr int kWalkedCount = kWalkLast - kLowestWalked + 1;
    std::vector<std::vector<std::optional<AtomPart>>> parts(
        chords.size(), std::vector<std::optional<AtomPart>>(kWalkedCount));
    auto partAt = [&](std::size_t c, int p) -> const AtomPart& {
        // The slot index is p - kLowestWalked, so p -4 uses slot 0 and p 28 uses slot 32; a part
        // is made on first use and reused by later rounds.
        std::optional<AtomPart>& part = parts[c][static_cast<std::size_t>(p - kLowestWalked)];
        if (!part) {
            part = builder.Parts(chords[c].chord, {p}).front();
        }
        return *part;
    };

    // The last position used is kept across passes and rounds, so the walk never repeats a
    // position twice in a row, neither at the turn nor between rounds.
    int previous = kNoPosition;
    while (builder.Size() < kSingleTarget && !builder.Full()) {
        const int before = builder.Size();
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = kWalkFirst; i <= kWalkLast; ++i) {
                // Pass 0 climbs -2 .. 28 and marks its singles as Variant; pass 1 descends 26 ..
                // -4 without it.
                const int p = pass == 0 ? i : kWalkTurn - i;
                // A position counts only if every chord fits there; then all chords are added at
                // it, in chord order.
                if (p == previous ||
                    !std::all_of(chords.begin(), chords.end(),
                                 [&](const DrillChord& e) { return fits(e, p); })) {
                    continue;
                }
                previous = p;
                for (std::size_t c = 0; c < chords.size(); ++c) {
                    builder.AddSingle(partAt(c, p), pass == 0);
                }
            }
        }
        // Example: only position 3 fits. Round 1 adds at 3 going up and skips it going down; round
        // 2 adds nothing because 3 was the previous position, so previous is cleared and round 3
        // adds at 3 again. A lone position therefore repeats every other round.
        if (builder.Size() == before) {
            // Nothing fits anywhere when nothing fitted with every position free.
            if (previous == kNoPosition) {
                break;
            }
            previous = kNoPosition;
        }
        // Family training walks a single round, however few singles it made.
        if (type == drill_type::kFamilyTraining) {
            break;
        }
    }
}

}  // namespace

// Scans from the lowest to the highest p whose first fret could lie in low .. high (capped at
// kTopFret) and keeps those where the whole width fits. Example: offset 1, width 4, low 1 and high
// 12 scan p 0 .. 11 and keep 0 .. 8, since p 8 puts the shape on frets 9 .. 12.
std::vector<int> PositionsInRange(const TDAXChord& chord, int low, int high) {
    if (chord.Nut) {
        return {0};
    }
    std::vector<int> positions;
    const int offset = ClampedOffset(chord);
    for (int p = std::max(low, 0) - offset; p <= std::min(high, kTopFret) - offset; ++p) {
        if (FitsAt(chord, p, low, high)) {
            positions.push_back(p);
        }
    }
    return positions;
}

int PlacedAt(const TDAXChord& chord, int p) {
    if (chord.Nut) {
        return 0;
    }
    // Clamped to 0 .. kTopFret, so a position beyond the neck still names a fret on it.
    return std::clamp(p + ClampedOffset(chord), 0, kTopFret);
}

std::vector<TDAXAtom> BuildDrillAtoms(const AtomRecipe& recipe) {
    // The builder only keeps a reference to the recipe, so making it before the checks needs
    // nothing from them.
    Builder builder(recipe);
    const int type = recipe.type;
    // A bad type, missing chords or a missing random source give an empty list; AddPair and every
    // shuffle need the random source.
    if (!IsDrillType(type) || recipe.chords == nullptr || recipe.random == nullptr) {
        return {};
    }
    // The loop type is handled before the empty-chords check because its questions come from
    // currentGroup, not from chords.
    if (type == drill_type::kPlayAlong) {
        BuildLoop(recipe, builder);
        return builder.Take();
    }
    if (recipe.chords->empty()) {
        return {};
    }
    if (type == drill_type::kPivot) {
        BuildPivot(recipe, builder);
        // For an empty list last is -1, and ShuffleAtoms leaves any range under three atoms
        // untouched; mode 0 moves atoms across the whole list.
        ShuffleAtoms(builder.Atoms(), 0, builder.Size() - 1, 0, AtomEquality::kBothParts,
                     *recipe.random);
        return builder.Take();
    }
    if (IsPairType(type)) {
        BuildSequence(recipe, builder);
        ShuffleAtoms(builder.Atoms(), 0, builder.Size() - 1, 0, AtomEquality::kBothParts,
                     *recipe.random);
        return builder.Take();
    }
    BuildSingles(recipe, builder);
    // These types keep the walk's order. The others move each atom at most two places (mode 2), so
    // the walk stays roughly in order, and the three single-part types compare neighbours by first
    // part only.
    const bool keepOrder = type == drill_type::kFingerTraining ||
                           type == drill_type::kBasicPerformance ||
                           type == drill_type::kFamilyTraining;
    if (!keepOrder) {
        const bool firstOnly = type == drill_type::kPerformance || type == drill_type::kReading ||
                               type == drill_type::kPerformanceThenReading;
        ShuffleAtoms(builder.Atoms(), 0, builder.Size() - 1, 2,
                     firstOnly ? AtomEquality::kFirstPart : AtomEquality::kBothParts,
                     *recipe.random);
    }
    return builder.Take();
}

}  // namespace kelwise
