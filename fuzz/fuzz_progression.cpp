// Progression texts and Progression@ links: reading never crashes; a link that reads writes a
// text that reads back to it; chords read back from their numerals; and a progression that
// reads plans within the fret range, its cost the cost of its choice.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chords/chord_archive.h"
#include "practice/progression.h"
#include "practice/progression_link.h"
#include "practice/shape_choice.h"

namespace {

// Built once with the built-in chords plus one user chord named "7", and never destroyed, so each
// run reuses it instead of loading it again.
const kelwise::TDAXChords& Archive() {
    static const kelwise::TDAXChords* archive = [] {
        auto* a = new kelwise::TDAXChords();
        a->LoadBuiltIns();
        a->LoadUserChords("Name=7;Chord=020100;Finger=131211;Root=4;\n");
        return a;
    }();
    return *archive;
}

// Writes the chords as numerals in the progression's key and reads them back with the same 4 the
// typed path uses; the count and each chord's root and type must match.
void CheckNumeralsReadBack(const kelwise::Progression& p) {
    const kelwise::Parsed<kelwise::Progression> back =
        kelwise::ParseProgression(kelwise::NumeralText(p), kelwise::KeyName(p.key), 4);
    if (!back || back->chords.size() != p.chords.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < p.chords.size(); ++i) {
        if (back->chords[i].root != p.chords[i].root || back->chords[i].type != p.chords[i].type) {
            std::abort();
        }
    }
}

// Options come from the input size: voicing set size % 3, highest fret 7 to 15, the flag on even
// sizes; a size of 20 gives set 2, fret 9 and the flag on.
void CheckPlan(const kelwise::Progression& p, std::size_t size) {
    const kelwise::ShapeChoiceOptions options{static_cast<kelwise::VoicingSet>(size % 3),
                                              7 + static_cast<int>(size % 9), size % 2 == 0};
    const kelwise::Parsed<kelwise::ShapePlanner> planner =
        kelwise::ShapePlanner::Make(p, Archive(), options);
    // A progression the planner cannot take is allowed; only a made planner is checked.
    if (!planner) {
        return;
    }
    const kelwise::ShapePlan plan = planner->Plan();
    std::vector<int> chosen;
    for (const kelwise::PlannedChord& chord : plan.chords) {
        // No chosen shape may pass the fret limit of the options.
        if (chord.Shape().highestFret > options.maxFret) {
            std::abort();
        }
        chosen.push_back(chord.chosen);
    }
    // Costing the chosen indexes again must give the plan's own cost, so the plan reports what it
    // picked.
    if (planner->PlanCost(chosen) != plan.cost) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const kelwise::Parsed<kelwise::ProgressionLink> link = kelwise::ParseProgressionLink(text);
    if (link) {
        const std::string written = kelwise::FormatProgressionLink(*link);
        const kelwise::Parsed<kelwise::ProgressionLink> again =
            kelwise::ParseProgressionLink(written);
        // Formatting a link that reads and reading the result must give an equal link.
        if (!again || !(*again == *link)) {
            std::abort();
        }
        // Every link that reads must give a progression; a failure aborts.
        const kelwise::Parsed<kelwise::Progression> p = kelwise::LinkProgression(*link);
        if (!p) {
            std::abort();
        }
        CheckNumeralsReadBack(*p);
        CheckPlan(*p, size);
        kelwise::ProgressionSkillKey(*link);
    }

    // The same text as typed chords, in a key chosen by its length.
    static const char* const kKeys[] = {"C", "F#", "Bb", "Am", "C#m", "Ebm"};
    // The key is picked by the text length; a 13-byte text is read in "F#".
    const kelwise::Parsed<kelwise::Progression> typed =
        kelwise::ParseProgression(text, kKeys[size % 6], 4);
    if (typed) {
        CheckNumeralsReadBack(*typed);
        // The triad, seventh and extended forms of the typed progression must read back from their
        // numerals too.
        for (kelwise::ChordForm form : {kelwise::ChordForm::Triads, kelwise::ChordForm::Sevenths,
                                        kelwise::ChordForm::Extended}) {
            CheckNumeralsReadBack(kelwise::WithForm(*typed, form));
        }
        // Typed texts are planned only below 200 bytes; link progressions are planned at any size.
        if (size < 200) {
            CheckPlan(*typed, size);
        }
    }
    return 0;
}
