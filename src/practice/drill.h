#pragma once
// TDAXDrill: a timed exercise over a few chords. The drill expands its chords into questions
// (atoms), each a chord or a pair of chords at a fret position, shuffles them, and loads their
// notes into the beat clock's step sequence so that the playback thread plays one question per
// step while the drill runner shows it.
//
// Drill text: "Title=...;DrillType=n;MM=tempo;" followed by each chord's record between "«" and
// "»". It is written in UTF-8; the single bytes 171 and 187 of older texts are read as well.
//
// UI thread only; the beat clock is filled under its own lock.

#include <string>
#include <string_view>
#include <vector>

#include "chords/diagram_settings.h"
#include "practice/atom_building.h"
#include "practice/drill_atom.h"
#include "practice/drill_types.h"

namespace kelwise {

class BeatClock;
class RandomSource;
class TDataItem;
class TGroup;
class TVGuitar;

// What building the questions takes from the profile and the display.
struct DrillSettings {
    int maxFret = 0;  // the profile's highest fret for drills; unusable values mean 12
    DiagramSettings diagrams;
};
DrillSettings DrillSettingsFromProfile(const TDataItem& profile);

// Modes of QuestionTableHtml.
namespace question_table {
inline constexpr int kPerformThenRead = -1;  // 8 with pictures, then 16 without
inline constexpr int kReading = 0;           // blocks of 16 without pictures
inline constexpr int kPerformance = 1;       // blocks of 8 with pictures
// A question column's width: the narrowest, and the widest a wide viewer gets (names and
// diagrams read well at that width; wider columns would only part them).
inline constexpr int kMinColumnWidth = 90;
inline constexpr int kMaxColumnWidth = 240;
// The cells either side of a row: a blank one, and one that shows "..." when more follow.
inline constexpr int kSideColumnWidth = 40;
// The column width for a viewer `width` pixels wide (its margins left free).
int QuestionColumnWidth(int width);
}  // namespace question_table

// In the beat clock's question/answer cycle the answer is due from its first showing (state 6)
// until the next pair begins: states 6, 7 and 8.
constexpr bool AnswerDue(int cycleState) {
    return cycleState >= 6;
}

// A step of a drill whose questions are given whole: the question it shows and plays, and the
// tempo from that step on (0 keeps the tempo).
struct FixedStep {
    int atom = 0;
    int tempo = 0;
};

class TDAXDrill {
  public:
    static constexpr int kChordLimit = 12;
    static constexpr int kDefaultMaxAtoms = 100000;
    // Questions kept when MaxAtoms is below 1.
    static constexpr int kDefaultKeptAtoms = 32;
    static constexpr int kMaxSteps = 1996;
    static constexpr int kFallbackTempo = 90;
    static constexpr std::string_view kIdenticalChord = "An identical chord is already selected.";
    // Follows the last counted step, so that nothing beyond the sequence sounds.
    static constexpr std::string_view kClosingStep = "Name=;Chord=------;Finger=------;Nut=1;";

    std::string Title;
    int DrillType = drill_type::kNone;
    int Tempo = kFallbackTempo;
    bool Defined = false;
    std::string SourceText;
    // Set when a chord equal to one already in the drill is added; the caller shows and clears
    // it.
    std::string PendingMessage;
    int MaxAtoms = kDefaultMaxAtoms;
    int FixedTime = -1;
    int CurrentAtom = 0;
    bool Running = false;

    // Frees the chords, empties the title, and the drill is no longer defined.
    void Reset();
    // Adds the chord read from `text`, to be played between the frets low and high.
    void AddChordText(std::string_view text, int rangeLow = 1, int rangeHigh = kDefaultRangeEnd);
    void AddChord(const TDAXChord& chord);
    void DeleteChord(int index);
    int ChordCount() const { return static_cast<int>(chords_.size()); }
    const TDAXChord* Chord(int index) const;
    bool CanAddChord() const { return ChordCount() < kChordLimit; }
    bool IsPairType() const { return kelwise::IsPairType(DrillType); }

    std::string ToText() const;
    // `defaultTempo` is the profile's default tempo, used when the text has none and it lies
    // within 60..160.
    void FromText(std::string_view text, int defaultTempo = 0);
    void LoadDefinition(std::string_view text, int defaultTempo = 0);
    // "MaxAtoms" and "FixedTime" of the runner's parameter string.
    void ReadStartOptions(std::string_view params);

    // False while running, without chords, for a pair type with a single chord and for a value
    // that is no drill type.
    bool CanStart() const;
    // The same, and then the questions are built; false when there are none.
    bool CanStart(const DrillSettings& settings, RandomSource& random, BeatClock& clock,
                  const TGroup* currentGroup = nullptr);

    // Builds the questions and loads them into the clock's step sequence (any earlier sequence is
    // cleared). The loop type plays `currentGroup`. Returns the number of questions.
    int BuildAtoms(const DrillSettings& settings, RandomSource& random, BeatClock& clock,
                   const TGroup* currentGroup = nullptr);
    // The progression type plays these questions in the order of `steps` instead of building
    // its own; the chords added to the drill only name and picture it. BuildAtoms loads them.
    void SetFixedSequence(std::vector<TDAXAtom> atoms, std::vector<FixedStep> steps);
    int FixedStepCount() const { return static_cast<int>(fixedSteps_.size()); }
    int AtomCount() const { return static_cast<int>(atoms_.size()); }
    const TDAXAtom* Atom(int index) const;
    // Questions in the step sequence (a pair takes two steps).
    int QuestionCount() const;

    // Shows the current question on the fretboard with the label mode of ShowShape; in the
    // clock's question/answer cycle the question, the answer or nothing, as the cycle state
    // asks.
    void ShowAtomOnGuitar(TVGuitar& guitar, BeatClock& clock, int labelMode, bool highlight) const;

    // The block of questions around the current step. Single types take a mode of
    // question_table; the pair types show each pair's two chords, highlighting the current pair,
    // with the answers of later pairs hidden, and the current pair's until `answerShown`.
    // With the viewer's `width` in pixels, the question columns widen to use it (up to
    // question_table::kMaxColumnWidth each); 0 gives columns of the narrowest width.
    std::string QuestionTableHtml(int stepIndex, int mode, bool answerShown = true,
                                  int width = 0) const;

  private:
    void LoadSequence(BeatClock& clock);
    // The given questions into the step sequence; the number of questions, 0 when no step
    // could be loaded.
    int LoadFixedSequence(BeatClock& clock);

    std::vector<DrillChord> chords_;
    std::vector<TDAXAtom> atoms_;
    std::vector<TDAXAtom> fixedAtoms_;
    std::vector<FixedStep> fixedSteps_;
    int stepsLoaded_ = 0;
};

// The chord records between "«" and "»" markers, in order; either marker may be its UTF-8 form
// or the single byte of older texts.
std::vector<std::string_view> DrillChordTexts(std::string_view text);

}  // namespace kelwise
