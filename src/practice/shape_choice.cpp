/*
 * Chooses a fretboard shape for each chord of a progression so that moving through the chords
 * costs as little as possible. ShapePlanner::Make collects each chord's candidates: every voicing
 * of the chord's type in the chosen set, placed at every position where it sounds the chord's root
 * within the fret range. BuildMoves then tables MoveCost from each candidate of a chord to each
 * candidate of the next, with the last chord wrapping to the first. Plan, Alternatives and
 * NextAlternative run a dynamic program over those tables (BestThrough), honouring pins that fix
 * some chords' candidates; PlanCost prices a given choice. Make must run first, since every other
 * method reads the chords_ and moves_ it fills.
 */
#include "practice/shape_choice.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "chords/chord_archive.h"
#include "music/pitch.h"
#include "practice/atom_building.h"

namespace kelwise {

namespace {

// Means "no way through". It is a quarter of int's maximum, so adding move costs to it cannot
// overflow.
constexpr int kUnreachable = std::numeric_limits<int>::max() / 4;
constexpr int kHighestFret = 24;

// Archive falls through to true: every voicing belongs to the archive set.
bool InSet(const TDAXChord& chord, VoicingSet set) {
    switch (set) {
        case VoicingSet::Hundred:
            return chord.In100;
        case VoicingSet::Own:
            return !chord.BuiltIn;
        case VoicingSet::Archive:
            break;
    }
    return true;
}

std::string_view SetPhrase(VoicingSet set) {
    switch (set) {
        case VoicingSet::Hundred:
            return "among the hundred chords";
        case VoicingSet::Own:
            return "among your own chords";
        case VoicingSet::Archive:
            break;
    }
    return "in the archive";
}

// Builds one candidate: the voicing moved to `position`, its record text, and the absolute fret of
// each string. A string the voicing leaves unplayed stays at -1. Only fretted notes keep their
// fingers; open strings (fret 0) get finger 0. lowestFret and highestFret count fretted notes
// only, so an all-open shape has both at 0.
PlacedShape Place(const TDAXChord& voicing, int archiveIndex, int position, bool sharp) {
    PlacedShape shape;
    shape.archiveIndex = archiveIndex;
    shape.chord = voicing;
    shape.chord.Fret = position;
    shape.chord.Sharp = sharp;
    shape.record = shape.chord.ToText();
    shape.position = position;
    shape.rootString = voicing.BassRootString();
    // The fret of column zero at this position; each string's fret is its column added to it.
    const int columnZero = PlacedAt(voicing, position);
    shape.frets.fill(-1);
    shape.fingers.fill(0);
    shape.lowestFret = 0;
    shape.highestFret = 0;
    for (int s = 1; s <= kStringCount; ++s) {
        const int column = voicing.ColumnOf(s);
        if (column < 0) {
            continue;
        }
        const int fret = columnZero + column;
        At(shape.frets, s) = fret;
        At(shape.fingers, s) = fret > 0 ? voicing.FingerOf(s) : 0;
        if (fret > 0) {
            // 0 also means "none yet", so the first fretted note sets the low bound directly.
            shape.lowestFret = shape.lowestFret == 0 ? fret : std::min(shape.lowestFret, fret);
            shape.highestFret = std::max(shape.highestFret, fret);
        }
    }
    return shape;
}

// The positions at which the voicing sounds `root` with every note between the nut and
// maxFret.
std::vector<int> RootPositions(const TDAXChord& voicing, int root, int maxFret) {
    std::vector<int> found;
    // Voicings marked Nut may start at position 0; all others start at 1.
    for (int p : PositionsInRange(voicing, voicing.Nut ? 0 : 1, maxFret)) {
        TDAXChord placed = voicing;
        placed.Fret = p;
        if (placed.SoundingRoot() == root) {
            found.push_back(p);
        }
    }
    return found;
}

// Two placements pressing the same frets with the same fingers are one shape to the player, so
// Make keeps only the first one found.
bool SameNotes(const PlacedShape& a, const PlacedShape& b) {
    return a.frets == b.frets && a.fingers == b.fingers;
}

}  // namespace

// kFretMoveCost is charged per fret the lowest fretted note shifts, and kRootStringCost if the
// root changes string. Each string of a that b sounds at the same fret earns kKeptToneBonus. Each
// fretted string of a not held by the same finger at the same fret costs kLiftCost. With many kept
// tones the cost can be negative.
int MoveCost(const PlacedShape& a, const PlacedShape& b) {
    int cost = kFretMoveCost * std::abs(a.lowestFret - b.lowestFret);
    if (a.rootString != b.rootString) {
        cost += kRootStringCost;
    }
    for (int s = 1; s <= kStringCount; ++s) {
        const int fret = At(a.frets, s);
        if (fret < 0) {
            continue;
        }
        const bool kept = At(b.frets, s) == fret;
        if (kept) {
            cost -= kKeptToneBonus;
        }
        // An open string needs no finger, so keeping it never counts as a lift.
        if (fret > 0 && !(kept && At(b.fingers, s) == At(a.fingers, s))) {
            cost += kLiftCost;
        }
    }
    return cost;
}

Parsed<ShapePlanner> ShapePlanner::Make(const Progression& progression, const TDAXChords& archive,
                                        const ShapeChoiceOptions& options) {
    ShapePlanner planner;
    planner.progression_ = progression;
    planner.options_ = options;
    // Clamps maxFret into 1..24, so a zero or oversized option still gives a usable range.
    planner.options_.maxFret = std::clamp(options.maxFret, 1, kHighestFret);
    const int maxFret = planner.options_.maxFret;

    // Each archive chord's type in the progressions' spelling, read once.
    std::vector<std::string> types(static_cast<std::size_t>(archive.Count()));
    // Read once for all chords. The type is left empty for voicings outside the set or with
    // unreadable names, so the search below skips them.
    for (int i = 0; i < archive.Count(); ++i) {
        const TDAXChord& voicing = *archive.Get(i);
        if (InSet(voicing, options.voicings)) {
            At(types, i) = ArchiveTypeOfSuffix(voicing.Name).value_or(std::string());
        }
    }

    for (std::size_t c = 0; c < progression.chords.size(); ++c) {
        const ProgressionChord& chord = progression.chords[c];
        PlannedChord planned;
        planned.chord = chord;
        planned.name = chord.Name();
        planned.numeral = chord.ShownNumeral(progression.key);
        // A chord met before (progressions repeat theirs) takes the candidates found then.
        const auto same = std::find_if(
            planner.chords_.begin(), planner.chords_.end(), [&](const PlannedChord& earlier) {
                // A repeated chord is matched by root, type and spelling. Copying the earlier
                // chord's candidates means one index names the same shape in both chords.
                return earlier.chord.root == chord.root && earlier.chord.type == chord.type &&
                       earlier.chord.sharp == chord.sharp;
            });
        if (same != planner.chords_.end()) {
            planned.candidates = same->candidates;
            planner.chords_.push_back(std::move(planned));
            continue;
        }
        // Tells apart two failures: no voicing of the type at all, and voicings that fit nowhere
        // within the range.
        bool typeFound = false;
        for (int i = 0; i < archive.Count(); ++i) {
            if (At(types, i).empty() || At(types, i) != chord.type) {
                continue;
            }
            typeFound = true;
            const TDAXChord& voicing = *archive.Get(i);
            for (int p : RootPositions(voicing, chord.root, maxFret)) {
                PlacedShape shape = Place(voicing, i, p, chord.sharp);
                if (shape.highestFret > maxFret) {
                    continue;  // an open-position voicing reaching past a short range
                }
                const bool known =
                    std::any_of(planned.candidates.begin(), planned.candidates.end(),
                                [&](const PlacedShape& other) { return SameNotes(shape, other); });
                if (!known) {
                    planned.candidates.push_back(std::move(shape));
                }
            }
        }
        // The message numbers chords from 1, while the error index is the zero-based c.
        const std::string place = " (chord " + std::to_string(c + 1) + ", " + planned.name + ").";
        if (!typeFound) {
            return ProgressionError{"No voicing of type " + chord.type + " " +
                                        std::string(SetPhrase(options.voicings)) + place,
                                    static_cast<int>(c)};
        }
        if (planned.candidates.empty()) {
            return ProgressionError{"No voicing of " + planned.name + " fits up to fret " +
                                        std::to_string(maxFret) + ", the practice fret range" +
                                        place,
                                    static_cast<int>(c)};
        }
        // Sorts so candidate 0 is the lowest position, and the stable sort keeps archive order
        // among equal positions. Because plans tie-break on the smallest index, ties favour lower
        // positions.
        std::stable_sort(
            planned.candidates.begin(), planned.candidates.end(),
            [](const PlacedShape& a, const PlacedShape& b) { return a.position < b.position; });
        planner.chords_.push_back(std::move(planned));
    }
    // Reached only when the progression has no chords.
    if (planner.chords_.empty()) {
        return ProgressionError{"Type at least one chord."};
    }
    planner.BuildMoves();
    return planner;
}

void ShapePlanner::BuildMoves() {
    const std::size_t n = chords_.size();
    // moves_[u] is a row-major table from u's candidates to the next chord's. Edges that do not
    // count stay all zeros, so the sums in BestThrough treat them as free.
    moves_.assign(n, {});
    for (std::size_t u = 0; u < n; ++u) {
        const std::size_t v = (u + 1) % n;
        const std::vector<PlacedShape>& from = chords_[u].candidates;
        const std::vector<PlacedShape>& to = chords_[v].candidates;
        std::vector<int>& table = moves_[u];
        table.assign(from.size() * to.size(), 0);
        if (!EdgeCounts(u)) {
            continue;
        }
        for (std::size_t a = 0; a < from.size(); ++a) {
            for (std::size_t b = 0; b < to.size(); ++b) {
                table[a * to.size() + b] = MoveCost(from[a], to[b]);
            }
        }
    }
}

bool ShapePlanner::EdgeCounts(std::size_t from) const {
    const std::size_t n = chords_.size();
    if (n < 2) {
        return false;
    }
    // Without loop, the move from the last chord back to the first is not counted. With fewer than
    // two chords, no move is counted.
    return from + 1 < n || options_.loop;
}

int ShapePlanner::Move(std::size_t from, int a, int b) const {
    const std::size_t to = (from + 1) % chords_.size();
    const std::size_t width = chords_[to].candidates.size();
    // Row a, column b, with the next chord's candidate count as the row width, matching
    // BuildMoves' layout.
    return moves_[from][static_cast<std::size_t>(a) * width + static_cast<std::size_t>(b)];
}

int ShapePlanner::CandidateCount(std::size_t chord) const {
    return static_cast<int>(chords_[chord].candidates.size());
}

bool ShapePlanner::Allowed(const std::vector<int>& pins, std::size_t chord, int candidate) const {
    if (chord >= pins.size()) {
        return true;
    }
    const int pin = pins[chord];
    // A chord past the end of pins, or with a negative or out-of-range pin, is free.
    const bool free = pin < 0 || pin >= CandidateCount(chord);
    return free || pin == candidate;
}

// The cheapest round of the chords starting at `anchor` with candidate `start`, the other
// chords as `pins` allow; `choice` receives the candidates (indexed by chord), the smallest
// numbers where plans tie.
int ShapePlanner::BestThrough(std::size_t anchor, int start, const std::vector<int>& pins,
                              std::vector<int>* choice) const {
    const std::size_t n = chords_.size();
    auto chordAt = [&](std::size_t k) { return (anchor + k) % n; };
    // rest[offset[k] + a]: the cheapest cost from rotated place k at candidate a to the end,
    // including the move back to the anchor's start. Unreachable entries stay at or near
    // kUnreachable: adding a move to one never brings it below kUnreachable / 2.
    std::vector<std::size_t> offset(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        offset[k + 1] = offset[k] + chords_[chordAt(k)].candidates.size();
    }
    std::vector<int> rest(offset[n], kUnreachable);
    // Fills places from the last back to the anchor, so each place reads the finished costs of the
    // place after it.
    for (std::size_t k = n; k-- > 0;) {
        const std::size_t u = chordAt(k);
        const std::size_t count = chords_[u].candidates.size();
        const std::size_t width = chords_[(u + 1) % n].candidates.size();
        const int* moves = moves_[u].data();
        // The last place has no next place; its cost is the move back to the anchor's start, which
        // closes the round.
        const int* next = k + 1 < n ? rest.data() + offset[k + 1] : nullptr;
        for (std::size_t a = 0; a < count; ++a) {
            const int candidate = static_cast<int>(a);
            // At the anchor only `start` is filled, and the caller picks start, so the anchor's
            // pin is not checked here. Candidates that are not allowed stay at kUnreachable.
            if (k == 0 ? candidate != start : !Allowed(pins, u, candidate)) {
                continue;
            }
            int best = kUnreachable;
            if (next == nullptr) {
                best = n < 2 ? 0 : Move(u, candidate, start);
            } else {
                const int* row = moves + a * width;
                for (std::size_t b = 0; b < width; ++b) {
                    // Costs of disallowed next candidates are near kUnreachable and lose the min
                    // unless none is reachable.
                    best = std::min(best, row[b] + next[b]);
                }
            }
            rest[offset[k] + a] = best;
        }
    }
    const int total = rest[static_cast<std::size_t>(start)];
    if (total >= kUnreachable / 2) {
        return kUnreachable;
    }
    // Walks forward from the anchor. At each step it takes the lowest-numbered next candidate
    // whose move plus remaining cost equals the current remaining cost, so the chosen moves add up
    // to total. If the target is 5, and b=0 gives 3+4 while b=1 gives 1+4, b=1 is taken.
    if (choice != nullptr) {
        choice->assign(n, 0);
        int current = start;
        (*choice)[anchor] = start;
        for (std::size_t k = 1; k < n; ++k) {
            const std::size_t u = chordAt(k - 1);
            const int target = rest[offset[k - 1] + static_cast<std::size_t>(current)];
            for (int b = 0; b < CandidateCount(chordAt(k)); ++b) {
                const int value = rest[offset[k] + static_cast<std::size_t>(b)];
                if (value < kUnreachable / 2 && Move(u, current, b) + value == target) {
                    current = b;
                    break;
                }
            }
            (*choice)[chordAt(k)] = current;
        }
    }
    return total;
}

ShapePlan ShapePlanner::Plan(const std::vector<int>& pins) const {
    ShapePlan plan;
    plan.progression = progression_;
    plan.chords = chords_;
    int bestCost = kUnreachable;
    int bestStart = -1;
    std::vector<int> best;
    // Tries each allowed candidate of chord 0 as the start, and on equal cost keeps the first.
    for (int start = 0; start < CandidateCount(0); ++start) {
        if (!Allowed(pins, 0, start)) {
            continue;
        }
        const int cost = BestThrough(0, start, pins, nullptr);
        if (cost < bestCost) {
            bestCost = cost;
            bestStart = start;
        }
    }
    // Recomputes only the winner with a choice vector. If no start gets through, best stays empty,
    // no chord's chosen changes, and the cost is kUnreachable.
    if (bestStart >= 0) {
        BestThrough(0, bestStart, pins, &best);
    }
    for (std::size_t c = 0; c < plan.chords.size() && c < best.size(); ++c) {
        plan.chords[c].chosen = best[c];
    }
    plan.cost = bestCost;
    return plan;
}

// Ranks every candidate of `chord` by the cheapest whole plan through it, freeing this chord's own
// pin and keeping the others. Pairs sort by cost, then by index. Anchoring at `chord` only rotates
// the round; edges that do not count hold zeros, so each cost matches an anchor at chord 0.
// Candidates with no way through sort last.
std::vector<int> ShapePlanner::Alternatives(std::size_t chord, const std::vector<int>& pins) const {
    if (chord >= chords_.size()) {
        return {};
    }
    std::vector<int> others = pins;
    if (chord < others.size()) {
        others[chord] = kFreeChoice;
    }
    std::vector<std::pair<int, int>> ranked;
    for (int c = 0; c < CandidateCount(chord); ++c) {
        ranked.emplace_back(BestThrough(chord, c, others, nullptr), c);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<int> order;
    order.reserve(ranked.size());
    for (const auto& entry : ranked) {
        order.push_back(entry.second);
    }
    return order;
}

// Steps to the next candidate in that ranking, wrapping to the best one after the last. If current
// is not ranked, it falls back to the best.
int ShapePlanner::NextAlternative(std::size_t chord, int current,
                                  const std::vector<int>& pins) const {
    const std::vector<int> order = Alternatives(chord, pins);
    if (order.empty()) {
        return current;
    }
    const auto it = std::find(order.begin(), order.end(), current);
    if (it == order.end() || it + 1 == order.end()) {
        return order.front();
    }
    return *(it + 1);
}

int ShapePlanner::PlanCost(const std::vector<int>& choice) const {
    const std::size_t n = chords_.size();
    // Only a choice with one entry per chord is priced; any other size costs kUnreachable.
    if (choice.size() != n) {
        return kUnreachable;
    }
    int cost = 0;
    for (std::size_t u = 0; u < n; ++u) {
        if (EdgeCounts(u)) {
            cost += Move(u, choice[u], choice[(u + 1) % n]);
        }
    }
    return cost;
}

}  // namespace kelwise
