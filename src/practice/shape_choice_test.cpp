/*
 * Tests the shape planner against brute force and against hand-worked moves. For the built-in
 * progressions, in three keys and with the loop on and off, each plan is compared with an
 * exhaustive search over every candidate combination. Progressions are first trimmed so that the
 * search stays small. Further tests cover candidate placement in every key and fret range, pins
 * and the order of alternatives, error reports from a small archive of the user's own chords, and
 * MoveCost on shapes built by hand.
 */
#include "practice/shape_choice.h"

#include <gtest/gtest.h>

#include "chords/chord_archive.h"
#include "music/pitch.h"
#include "practice/builtin_progressions.h"

namespace kelwise {
namespace {

// The archive is loaded on first use and never freed, so every test shares one built-in archive.
const TDAXChords& BuiltInArchive() {
    static const TDAXChords* archive = [] {
        auto* a = new TDAXChords();
        a->LoadBuiltIns();
        return a;
    }();
    return *archive;
}

// On a parse failure the test is marked failed and an empty progression is returned, so the caller
// goes on without dereferencing a failed result.
Progression Parse(std::string_view chords, std::string_view key) {
    const Parsed<Progression> p = ParseProgression(chords, key, 4);
    EXPECT_TRUE(p.ok()) << chords << ": " << p.error().message;
    return p.ok() ? *p : Progression{};
}

// The cheapest choice by trying every one, the first in counting order among equals;
// `fixed` >= 0 holds chord `fixedChord` to that candidate.
struct Exhaustive {
    int cost = 0;
    std::vector<int> choice;
};

// Steps through every combination like an odometer, starting from all zeros. Only a strictly lower
// cost replaces the best, so among equal costs the first in counting order wins. That is the
// planner's own tie rule, which is why tests can compare the two choices element by element.
Exhaustive Search(const ShapePlanner& planner, std::size_t fixedChord = 0, int fixed = -1) {
    const std::size_t n = planner.ChordCount();
    // Starting at the largest int lets the first costed choice always become the best.
    Exhaustive best{std::numeric_limits<int>::max(), {}};
    std::vector<int> choice(n, 0);
    for (;;) {
        // When a chord is fixed, choices that give it another candidate are still stepped past but
        // never costed.
        if (fixed < 0 || choice[fixedChord] == fixed) {
            const int cost = planner.PlanCost(choice);
            if (cost < best.cost) {
                best = {cost, choice};
            }
        }
        // Next choice in counting order, the last chord fastest.
        std::size_t c = n;
        // With candidate counts {2, 3} the order is (0,0), (0,1), (0,2), (1,0) and so on; after
        // (1,2) both chords wrap to zero, and because chord 0 wrapped the search ends.
        while (c > 0) {
            --c;
            const int count = static_cast<int>(planner.Chords()[c].candidates.size());
            if (++choice[c] < count) {
                break;
            }
            choice[c] = 0;
            if (c == 0) {
                return best;
            }
        }
    }
}

std::vector<int> Chosen(const ShapePlan& plan) {
    std::vector<int> chosen;
    for (const PlannedChord& chord : plan.chords) {
        chosen.push_back(chord.chosen);
    }
    return chosen;
}

// A double holds the product, since multiplying candidate counts over a long progression can pass
// the range of int; it is only compared with a limit.
double Combinations(const ShapePlanner& planner) {
    double product = 1;
    for (const PlannedChord& chord : planner.Chords()) {
        product *= static_cast<double>(chord.candidates.size());
    }
    return product;
}

// The leading chords of `p` whose choices number at most `limit`.
Progression SmallPart(const Progression& p, const TDAXChords& archive,
                      const ShapeChoiceOptions& options, double limit) {
    // Chords are dropped from the end until the planner builds and the combinations number at most
    // `limit`. A failed Make also drops a chord. At least two chords are always kept, even when
    // the count is still over the limit.
    Progression part = p;
    while (part.chords.size() > 2) {
        const Parsed<ShapePlanner> planner = ShapePlanner::Make(part, archive, options);
        if (planner.ok() && Combinations(*planner) <= limit) {
            break;
        }
        part.chords.pop_back();
    }
    return part;
}

// Every candidate is checked, not only the chosen one. It must lie within the range, sound the
// chord's root, match its type and show the planned name when spelled with its own Sharp. A failed
// ASSERT returns from this helper only.
void ExpectPlacedRight(const ShapePlan& plan, int maxFret) {
    for (const PlannedChord& chord : plan.chords) {
        ASSERT_FALSE(chord.candidates.empty()) << chord.name;
        for (const PlacedShape& shape : chord.candidates) {
            EXPECT_LE(shape.highestFret, maxFret) << chord.name << " " << shape.record;
            EXPECT_EQ(shape.chord.SoundingRoot(), chord.chord.root) << shape.record;
            EXPECT_EQ(ArchiveTypeOfSuffix(shape.chord.Name).value_or(""), chord.chord.type)
                << shape.record;
            EXPECT_EQ(shape.chord.DisplayName(Notation::English, shape.chord.Sharp), chord.name)
                << shape.record;
            for (int s = 1; s <= kStringCount; ++s) {
                EXPECT_LE(At(shape.frets, s), maxFret);
            }
        }
    }
}

// The trimmed part, at most 200000 combinations, must match the exhaustive cost and choice
// exactly. The whole progression may be too large to enumerate, so it is only checked for a
// consistent cost and correct placement.
TEST(ShapeChoice, BuiltinPlansAreTheExhaustiveOptimum) {
    for (const BuiltinProgression& builtin : BuiltinProgressions()) {
        for (std::string_view key : {"C", "F#", "Bb"}) {
            for (bool loop : {true, false}) {
                const ShapeChoiceOptions options{VoicingSet::Hundred, 12, loop};
                const Progression whole = Parse(builtin.chords, key);
                const Progression part = SmallPart(whole, BuiltInArchive(), options, 200000);
                const Parsed<ShapePlanner> planner =
                    ShapePlanner::Make(part, BuiltInArchive(), options);
                ASSERT_TRUE(planner.ok()) << builtin.id << " " << planner.error().message;
                const ShapePlan plan = planner->Plan();
                const Exhaustive best = Search(*planner);
                EXPECT_EQ(plan.cost, best.cost) << builtin.id << " in " << key;
                EXPECT_EQ(Chosen(plan), best.choice) << builtin.id << " in " << key;
                EXPECT_EQ(planner->PlanCost(Chosen(plan)), plan.cost);

                // The whole progression: the cost it reports is the cost of its choice.
                const Parsed<ShapePlanner> full =
                    ShapePlanner::Make(whole, BuiltInArchive(), options);
                ASSERT_TRUE(full.ok()) << builtin.id << " " << full.error().message;
                const ShapePlan fullPlan = full->Plan();
                EXPECT_EQ(full->PlanCost(Chosen(fullPlan)), fullPlan.cost);
                ExpectPlacedRight(fullPlan, 12);
            }
        }
    }
}

// A progression in C is moved to all twelve roots by shifting the key and each chord root by the
// same number of semitones; PitchClass wraps sums past 11. The whole archive is used at four fret
// limits.
TEST(ShapeChoice, PlansStayWithinTheFretRangeInEveryKey) {
    for (int maxFret : {7, 9, 12, 15}) {
        for (int root = 0; root < 12; ++root) {
            MusicalKey key;
            key.root = root;
            Progression p = Parse("ii7 V7 Imaj7 vi7 I9 iii", "C");
            p.key = key;
            for (ProgressionChord& chord : p.chords) {
                chord.root = PitchClass(chord.root + root);
            }
            const Parsed<ShapePlanner> planner =
                ShapePlanner::Make(p, BuiltInArchive(), {VoicingSet::Archive, maxFret, true});
            ASSERT_TRUE(planner.ok()) << maxFret << " " << planner.error().message;
            ExpectPlacedRight(planner->Plan(), maxFret);
        }
    }
}

// Each candidate of each chord is pinned in turn, all other chords free. costs[c] then holds the
// best cost with the chord held to c. That lets the test check that Alternatives rise in cost,
// start at the free optimum, and that stepping NextAlternative count times visits them in order
// and wraps back.
TEST(ShapeChoice, PinningKeepsTheRestOptimal) {
    const Progression p = Parse("ii7 V7 Imaj7 vi7", "Bb");
    const Parsed<ShapePlanner> planner =
        ShapePlanner::Make(p, BuiltInArchive(), {VoicingSet::Hundred, 12, true});
    ASSERT_TRUE(planner.ok());
    const int optimum = planner->Plan().cost;
    for (std::size_t chord = 0; chord < planner->ChordCount(); ++chord) {
        const int count = static_cast<int>(planner->Chords()[chord].candidates.size());
        ASSERT_GT(count, 1);
        std::vector<int> costs;
        for (int c = 0; c < count; ++c) {
            std::vector<int> pins(planner->ChordCount(), kFreeChoice);
            pins[chord] = c;
            const ShapePlan plan = planner->Plan(pins);
            const Exhaustive best = Search(*planner, chord, c);
            EXPECT_EQ(plan.chords[chord].chosen, c);
            EXPECT_EQ(plan.cost, best.cost) << chord << " pinned to " << c;
            EXPECT_EQ(Chosen(plan), best.choice);
            costs.push_back(plan.cost);
        }
        // Alternatives come best first, and stepping visits every candidate once.
        const std::vector<int> order = planner->Alternatives(chord);
        ASSERT_EQ(order.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(costs[static_cast<std::size_t>(order.front())], optimum);
        for (std::size_t i = 1; i < order.size(); ++i) {
            EXPECT_LE(costs[static_cast<std::size_t>(order[i - 1])],
                      costs[static_cast<std::size_t>(order[i])]);
        }
        int current = order.front();
        std::vector<int> visited;
        for (int step = 0; step < count; ++step) {
            visited.push_back(current);
            current = planner->NextAlternative(chord, current);
        }
        EXPECT_EQ(current, order.front());
        EXPECT_EQ(visited, order);
    }
}

TEST(ShapeChoice, PinsOfOtherChordsShapeTheAlternatives) {
    const Progression p = Parse("ii7 V7 Imaj7", "C");
    const Parsed<ShapePlanner> planner =
        ShapePlanner::Make(p, BuiltInArchive(), {VoicingSet::Hundred, 12, true});
    ASSERT_TRUE(planner.ok());
    std::vector<int> pins(3, kFreeChoice);
    // Pins chord 0 to its last candidate, the highest placed under the position-first numbering.
    pins[0] = static_cast<int>(planner->Chords()[0].candidates.size()) - 1;
    const ShapePlan plan = planner->Plan(pins);
    // The best alternative of chord 2 with chord 1 pinned is what the pinned plan chose.
    EXPECT_EQ(planner->Alternatives(1, pins).front(), plan.chords[1].chosen);
    // A pin out of range leaves its chord free.
    EXPECT_EQ(planner->Plan({99, -5, 1000}).cost, planner->Plan().cost);
}

// The user's archive has shapes of types 7, m7 and maj and none of type maj7, so Cmaj7 fails for
// want of a type. Messages are matched as substrings, so shorter entries check only their opening
// words. error().chord counts from zero while the message counts from one.
TEST(ShapeChoice, ReportsChordsWithoutAPlayableVoicing) {
    TDAXChords own;
    // One E-shaped dominant seventh of the user's, three frets wide.
    own.AddText("Name=7;Chord=020100;Finger=131211;Root=4;", false);
    own.AddText("Name=m7;Chord=-02010;Finger=-13121;Root=9;", false);
    // Open C, reaching the third fret.
    own.AddText("Name=maj;Chord=-32010;Finger=-32010;Root=0;", false);
    own.Finish();
    struct Case {
        std::string_view chords;
        VoicingSet set;
        int maxFret;
        std::string_view message;
        int chord;
    };
    const Case cases[] = {
        {"Cmaj13", VoicingSet::Hundred, 12,
         "No voicing of type maj13 among the hundred chords (chord 1, Cmaj13).", 0},
        {"G7 C7", VoicingSet::Own, 7,
         "No voicing of C7 fits up to fret 7, the practice fret range (chord 2, C7).", 1},
        {"G7 E7", VoicingSet::Own, 12, "No voicing of E7 fits up to fret 12", 1},
        {"C", VoicingSet::Own, 2, "No voicing of Cmaj fits up to fret 2", 0},
        {"D", VoicingSet::Own, 12, "No voicing of Dmaj fits up to fret 12", 0},
        {"Dm7 G7 Cmaj7", VoicingSet::Own, 12,
         "No voicing of type maj7 among your own chords (chord 3, Cmaj7).", 2},
    };
    for (const Case& c : cases) {
        const Parsed<ShapePlanner> planner =
            ShapePlanner::Make(Parse(c.chords, "C"), own, {c.set, c.maxFret, true});
        ASSERT_FALSE(planner.ok()) << c.chords;
        EXPECT_NE(planner.error().message.find(c.message), std::string::npos)
            << planner.error().message;
        EXPECT_EQ(planner.error().chord, c.chord);
    }
    // The same chords with room enough plan with the user's shapes, placed at their roots.
    const Parsed<ShapePlanner> planner =
        ShapePlanner::Make(Parse("G7 Dm7", "C"), own, {VoicingSet::Own, 12, true});
    ASSERT_TRUE(planner.ok()) << planner.error().message;
    const ShapePlan plan = planner->Plan();
    // Each shape is placed where it sounds the chord's root, and the record's Fret field carries
    // that position.
    EXPECT_EQ(plan.chords[0].Shape().position, 3);
    EXPECT_EQ(plan.chords[0].Shape().record.find("Fret=3;") != std::string::npos, true);
    EXPECT_EQ(plan.chords[1].Shape().position, 5);
}

TEST(ShapeChoice, MoveCostCountsDistanceRootStringLiftsAndKeptNotes) {
    // The helper fills only frets, fingers, root string and lowest fret; every other field keeps
    // its default.
    auto shape = [](std::array<int, 7> frets, std::array<int, 7> fingers, int rootString) {
        PlacedShape s;
        s.frets = frets;
        s.fingers = fingers;
        s.rootString = rootString;
        for (int f : frets) {
            if (f > 0) {
                // A lowestFret of 0 means none found yet, so the first fretted fret takes it. Open
                // (0) and unplayed (-1) strings are skipped, so `open` gets lowest fret 1.
                s.lowestFret = s.lowestFret == 0 ? f : std::min(s.lowestFret, f);
            }
        }
        return s;
    };
    // Index 0 unused; strings 1 (high E) .. 6 (low E).
    const PlacedShape f = shape({0, 1, 1, 2, 3, 3, 1}, {0, 1, 1, 2, 4, 3, 1}, 6);
    const PlacedShape g = shape({0, 3, 3, 4, 5, 5, 3}, {0, 1, 1, 2, 4, 3, 1}, 6);
    const PlacedShape bb = shape({0, 1, 3, 3, 3, 1, -1}, {0, 1, 3, 3, 3, 1, 0}, 5);
    const PlacedShape open = shape({0, 0, 1, 0, 2, 3, -1}, {0, 0, 1, 0, 2, 3, 0}, 5);
    struct Case {
        const PlacedShape* a;
        const PlacedShape* b;
        int cost;
    };
    // Worked against the constants: f to g moves the hand position from fret 1 to 3, giving 2
    // frets × kFretMoveCost 2 = 4, plus 6 lifts × kLiftCost 1, total 10. f to f keeps six notes ×
    // kKeptToneBonus 1, giving -6.
    const Case cases[] = {
        {&f, &f, -6},         // nothing moves, six notes kept
        {&f, &g, 2 * 2 + 6},  // two frets up, six fingers lift
        // Root string changes, five fingers lift, strings 1 and 4 keep their notes (string 4
        // with another finger, which lifts).
        {&f, &bb, 3 + 5 - 2},
        {&open, &open, -5},  // open strings count as kept notes, lift nothing
        // Same hand position (fret 1) and root string; every fretted note moves.
        {&bb, &open, 5},
    };
    for (const Case& c : cases) {
        // `&c - cases` prints the failing case's index.
        EXPECT_EQ(MoveCost(*c.a, *c.b), c.cost) << &c - cases;
    }
}

}  // namespace
}  // namespace kelwise
