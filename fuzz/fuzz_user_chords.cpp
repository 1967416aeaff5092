// The user-chord text a profile stores, read at start-up: loading never crashes and never
// touches the built-in chords, and the text the archive would store loads back to itself.
// Names holding "=" can shadow later items and chords without a name are not written with one,
// so inputs with such chords are left out of the stability check.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chords/chord_archive.h"

namespace {

kelwise::TDAXChords& Archive() {
    static kelwise::TDAXChords archive;
    static const bool loaded = (archive.LoadBuiltIns(), true);
    (void)loaded;
    return archive;
}

int BuiltInCount(const kelwise::TDAXChords& archive) {
    int count = 0;
    for (int i = 0; i < archive.Count(); ++i) {
        count += archive.Get(i)->BuiltIn ? 1 : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kelwise::TDAXChords& archive = Archive();
    archive.LoadUserChords(text);
    if (BuiltInCount(archive) != 451) {
        std::abort();
    }
    const std::string stored = archive.UserText();
    for (int i = 0; i < archive.Count(); ++i) {
        const kelwise::TDAXChord& chord = *archive.Get(i);
        if (!chord.BuiltIn && (chord.Name.empty() || chord.Name.find('=') != std::string::npos ||
                               chord.Nome.find('=') != std::string::npos)) {
            return 0;
        }
    }
    const int count = archive.Count();
    archive.LoadUserChords(stored);
    if (archive.UserText() != stored || archive.Count() != count) {
        std::abort();
    }
    archive.FindForKey("m7, " + archive.Get(count - 1)->Name, 3, 0, 15);
    kelwise::ListPageContext context;
    context.diagramName = [](const kelwise::TDAXChord& chord) { return chord.FretString(); };
    archive.ListPage(false, true, nullptr, context);
    return 0;
}
