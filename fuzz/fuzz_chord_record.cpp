// Chord records from arbitrary text: reading never crashes, and a record that was read once
// writes the same text after another read (the written form is stable). Names are written as
// they are, so a name that itself holds "KEY=" can shadow a later item; names with "=" are
// refused where they are entered and are left out of the stability check.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chords/chord_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kelwise::TDAXChord first;
    first.FromText(text);
    const std::string written = first.ToText();
    if (first.Name.find('=') != std::string::npos || first.Nome.find('=') != std::string::npos) {
        return 0;
    }
    kelwise::TDAXChord second;
    second.FromText(written);
    if (second.ToText() != written) {
        std::abort();
    }
    first.DisplayName(kelwise::Notation::French, first.Sharp);
    for (int string = 1; string <= 6; ++string) {
        first.ToneName(string, kelwise::Notation::German);
        first.ToneCaption(string);
    }
    first.PitchBytes(first.Fret, true);
    return 0;
}
