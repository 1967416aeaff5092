/*
 * Holds two constant name tables: program names indexed by program number, and drum names indexed
 * by note minus kFirstDrumNote. The lookups check their range and give an empty view outside it.
 * FillInstrumentList copies a contiguous run of one table, so a list position plus the run's first
 * value gives back the program or note. The groove tests rely on this: guitar choices 0..6,
 * melodic choices 0..111 and drum choices 0..46.
 */
#include "playback/instrument_names.h"

#include <array>

namespace kelwise {
namespace {

// Position equals program number, 0 to 127.
constexpr std::array<std::string_view, 128> kInstrumentNames = {
    "Grand Piano",
    "Bright Piano",
    "Electric Piano",
    "Honkytonk Piano",
    "Rhodes Piano",
    "Chorus Piano ",
    "Harpsichord",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Hammond Organ",
    "Percuss. Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Guitar (nylon)",
    "Guitar (steel)",
    "Guitar (jazz)",
    "Guitar (electric)",
    "Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Bass (acoustic)",
    "Bass (finger)",
    "Bass (pick)",
    "Bass (fretless)",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contra Bass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Bottle Blow",
    "Shaku",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (saw tooth)",
    "Lead 3 (calliope)",
    "Lead 4 (chiff)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass+lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (poly synth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (sound track)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (bright)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bagpipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Wood block",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// The size comes from the note range: 81 − 35 + 1 = 47 names. Note 38 is at position 3.
constexpr std::array<std::string_view, kLastDrumNote - kFirstDrumNote + 1> kDrumNames = {
    "Acoustic Bass Drum",
    "Bass Drum 1",
    "Side Stick",
    "Acoustic Snare",
    "Hand Clap",
    "ElectricSnare",
    "Low Floor Tom",
    "Closed Hi Hat",
    "High Floor Tom",
    "Pedal Hi Hat",
    "Low Tom",
    "Open Hi Hat",
    "Low Mid Tom",
    "High Mid Tom",
    "Crash Cymbal 1",
    "High Tom",
    "Ride Cymbal 1",
    "Chinese Cymbal",
    "Ride Bell",
    "Tambourine",
    "Splash Cymbal",
    "Cowbell",
    "Crash Cymbal 2",
    "Vibraslap",
    "Ride Cymbal 2",
    "High Bongo",
    "Low Bongo",
    "Mute High Conga",
    "Open High Conga",
    "Low Conga",
    "High Timbale",
    "Low Timbale",
    "High Agogo",
    "Low Agogo",
    "Cabasa",
    "Maracas",
    "Short Whistle",
    "Long Whistle",
    "Short Guiro",
    "Long Guiro",
    "Claves",
    "High Wood Block",
    "Low Wood Block",
    "Mute Cuica",
    "Open Cuica",
    "Mute Triangle",
    "Open Triangle",
};

// Both ends are inclusive. Programs past 127 would add empty names, because InstrumentName returns
// an empty view there.
void AddPrograms(std::vector<std::string>& list, int first, int last) {
    for (int program = first; program <= last; ++program) {
        list.emplace_back(InstrumentName(program));
    }
}

}  // namespace

std::string_view InstrumentName(int program) {
    // The size is cast to int, so a negative program is compared as a signed value rather than
    // wrapping.
    if (program < 0 || program >= static_cast<int>(kInstrumentNames.size())) {
        return {};
    }
    return kInstrumentNames[static_cast<std::size_t>(program)];
}

std::string_view DrumName(int note) {
    if (note < kFirstDrumNote || note > kLastDrumNote) {
        return {};
    }
    return kDrumNames[static_cast<std::size_t>(note - kFirstDrumNote)];
}

void FillInstrumentList(std::vector<std::string>& list, int kind) {
    // The list is cleared first, so repeated calls replace it rather than append.
    list.clear();
    switch (kind) {
        case kAllPrograms:
            AddPrograms(list, 0, 127);
            break;
        case kMelodicPrograms:
            // 112 names, where the index equals the program.
            AddPrograms(list, 0, 111);
            break;
        case kDrumList:
            // The drum names are in note order, so list index + 35 is the note.
            for (std::string_view name : kDrumNames) {
                list.emplace_back(name);
            }
            break;
        case kGuitarPrograms:
            // 8 names; program = index + 24.
            AddPrograms(list, 24, 31);
            break;
        case kGuitarSounds:
            // 7 names, programs 24 to 30. This is why a Chord1 choice past 6 falls back to 0.
            AddPrograms(list, 24, 30);
            break;
        case kBassPrograms:
            // 8 names; program = index + 32.
            AddPrograms(list, 32, 39);
            break;
        default:
            break;
    }
}

}  // namespace kelwise
