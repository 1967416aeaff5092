#pragma once
// Choosing guitar shapes for a progression so that the hand moves least.
//
// Every chord gets candidates: the voicings of its type in the chosen set (the hundred, the
// whole archive or the user's own chords), each placed where it sounds the chord's root within
// frets 1..maxFret (an open-position voicing only where it already sounds that root). One
// candidate per chord is then chosen by dynamic programming over the chords, exactly: the plan's
// cost is the sum of the moves between consecutive shapes, including the move from the last
// chord back to the first when the progression loops. A move costs
//   kFretMoveCost for each fret the hand position (lowest fretted fret) travels,
//   kRootStringCost when the lowest root changes string,
//   kLiftCost for each fretted note whose finger must leave its place,
// less kKeptToneBonus for each note kept (same string, same fret) into the next shape.
// Among plans of equal cost the one whose candidate numbers, read from the first chord on, are
// smallest is chosen, so the result is deterministic. Candidates of a chord are numbered by
// position (lowest first), then archive order.
//
// Pins fix a chord's candidate (the user stepping through a chord's alternatives) and the rest
// is chosen again around them. The planner keeps copies of the archive chords it placed: a plan
// stays valid when the archive changes afterwards. Plain C++, UI thread.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "chords/chord_record.h"
#include "practice/progression.h"
#include "practice/progression_link.h"

namespace kelwise {

class TDAXChords;

inline constexpr int kFretMoveCost = 2;
inline constexpr int kRootStringCost = 3;
inline constexpr int kLiftCost = 1;
inline constexpr int kKeptToneBonus = 1;
// A pin that leaves its chord free.
inline constexpr int kFreeChoice = -1;

struct ShapeChoiceOptions {
    VoicingSet voicings = VoicingSet::Hundred;
    int maxFret = 12;  // the profile's practice fret range: no note above this fret
    bool loop = true;  // the move from the last chord back to the first counts
};

// One voicing placed for one chord.
struct PlacedShape {
    int archiveIndex = -1;  // the voicing's index in the archive when the plan was made
    TDAXChord chord;      // copy of the archive chord, Fret set to `position`, Sharp to the name's
    std::string record;   // chord.ToText(): the record to show, play or hand to a drill
    int position = 0;     // as TDAXChord::FitsFrets and PositionsInRange take it (0 open)
    int lowestFret = 0;   // lowest fretted fret (0 when only open strings sound)
    int highestFret = 0;  // highest fretted fret
    int rootString = 0;   // string (1 high E .. 6 low E) of the lowest root
    // Absolute fret per string 1..6 (index 0 unused), -1 unplayed, 0 open.
    std::array<int, 7> frets{};
    // Finger per string 1..6 (index 0 unused), 0 none or open.
    std::array<int, 7> fingers{};
};

// One chord of a plan with all its candidates and the one chosen.
struct PlannedChord {
    ProgressionChord chord;
    std::string name;     // chord.Name(): "Bbmaj7"
    std::string numeral;  // chord.ShownNumeral(key): "Imaj7", "V7/ii"
    std::vector<PlacedShape> candidates;
    int chosen = 0;  // index into candidates

    const PlacedShape& Shape() const { return candidates.at(static_cast<std::size_t>(chosen)); }
};

struct ShapePlan {
    Progression progression;
    std::vector<PlannedChord> chords;
    int cost = 0;  // total cost of the chosen shapes (PlanCost of them)
};

// The cost of moving from shape a to shape b (see above); can be negative.
int MoveCost(const PlacedShape& a, const PlacedShape& b);

class ShapePlanner {
  public:
    // Finds the candidates of every chord. Errors name the chord: a type with no voicing in the
    // set ("No voicing of type m7b5 among the hundred chords (chord 1, Dm7b5)."), or voicings
    // that all lie past the fret range ("No voicing of F#m7 fits below fret 7 (chord 2).").
    static Parsed<ShapePlanner> Make(const Progression& progression, const TDAXChords& archive,
                                     const ShapeChoiceOptions& options);

    std::size_t ChordCount() const { return chords_.size(); }
    const std::vector<PlannedChord>& Chords() const { return chords_; }

    // The optimal plan; `pins` is empty or holds one entry per chord: kFreeChoice or the
    // candidate index the chord must take (out-of-range pins count as free).
    ShapePlan Plan(const std::vector<int>& pins = {}) const;

    // The candidate indexes of chord `chord`, best first: ordered by the cost of the best plan
    // through each candidate with the other pins kept (that chord's own pin ignored), equal
    // costs by candidate index.
    std::vector<int> Alternatives(std::size_t chord, const std::vector<int>& pins = {}) const;

    // The candidate that follows `current` in Alternatives(chord, pins), wrapping to the first.
    int NextAlternative(std::size_t chord, int current, const std::vector<int>& pins = {}) const;

    // The total cost of one candidate per chord (choice.size() == ChordCount()).
    int PlanCost(const std::vector<int>& choice) const;

  private:
    ShapePlanner() = default;
    void BuildMoves();
    bool EdgeCounts(std::size_t from) const;
    int Move(std::size_t from, int a, int b) const;
    int CandidateCount(std::size_t chord) const;
    bool Allowed(const std::vector<int>& pins, std::size_t chord, int candidate) const;
    int BestThrough(std::size_t anchor, int start, const std::vector<int>& pins,
                    std::vector<int>* choice) const;

    Progression progression_;
    ShapeChoiceOptions options_;
    std::vector<PlannedChord> chords_;
    // moves_[u][a * (candidates of the next chord) + b]: the move from chord u's candidate a to the
    // next chord's candidate b; zero for a move that does not count.
    std::vector<std::vector<int>> moves_;
};

}  // namespace kelwise
