// Drill texts from the profile and from links: reading never crashes, a drill whose chords
// carry no marker bytes of their own writes a text that reads back to itself, and building the
// questions of any type stays within the drill's and the beat clock's limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playback/beat_clock.h"
#include "playback/random_source.h"
#include "practice/chord_group.h"
#include "practice/drill.h"

namespace {

bool HasMarkerBytes(const std::string& text) {
    return text.find('\xAB') != std::string::npos || text.find('\xBB') != std::string::npos;
}

kelwise::BeatClock& Clock() {
    static kelwise::BeatClock clock;
    return clock;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kelwise::TDAXDrill drill;
    drill.LoadDefinition(text, 100);

    // Stability of the written form, where the chords can be written unchanged.
    bool stable = true;
    for (int i = 0; i < drill.ChordCount(); ++i) {
        const kelwise::TDAXChord& chord = *drill.Chord(i);
        stable = stable && !HasMarkerBytes(chord.ToText()) &&
                 chord.Name.find('=') == std::string::npos &&
                 chord.Nome.find('=') == std::string::npos;
    }
    stable = stable && !HasMarkerBytes(drill.Title) && drill.Title.find(';') == std::string::npos &&
             drill.Title.find('=') == std::string::npos;
    const std::string written = drill.ToText();
    if (stable) {
        kelwise::TDAXDrill again;
        again.FromText(written);
        if (again.ToText() != written || again.ChordCount() != drill.ChordCount()) {
            std::abort();
        }
    }

    // The questions of one type, chosen by the text when it names one.
    if (!kelwise::IsDrillType(drill.DrillType)) {
        drill.DrillType = static_cast<int>(size % kelwise::drill_type::kLast) + 1;
    }
    drill.MaxAtoms = size % 3 == 0 ? 0 : 100000;
    kelwise::TGroup group("AddG##");
    for (int i = 0; i < drill.ChordCount() && i < 8; ++i) {
        group.AddChordText(drill.Chord(i)->ToText());
    }
    kelwise::DrillSettings settings;
    settings.maxFret = static_cast<int>(size % 20);
    settings.diagrams.notation = kelwise::Notation::German;
    settings.diagrams.vertical = size % 2 == 0;
    kelwise::SeededRandom random(size);
    kelwise::BeatClock& clock = Clock();
    const int atoms = drill.BuildAtoms(settings, random, clock, &group);
    const int steps = clock.Lock()->stepCount;
    if (atoms > kelwise::kMaxDrillAtoms || steps > kelwise::TDAXDrill::kMaxSteps ||
        (drill.MaxAtoms < 1 && atoms > 32)) {
        std::abort();
    }
    for (int i = 0; i < atoms; ++i) {
        const kelwise::TDAXAtom& atom = *drill.Atom(i);
        if (atom.First.Position < 0 || atom.First.Position > 24 || atom.Second.Position < 0 ||
            atom.Second.Position > 24) {
            std::abort();
        }
    }
    for (int mode = -1; mode <= 2; ++mode) {
        drill.QuestionTableHtml(static_cast<int>(size) - 3, mode);
    }
    return 0;
}
