/*
 * Reads chord progressions typed as Roman numerals or chord names in a given key, and converts
 * chords between forms. ParseProgression checks the key and the beats per chord, then
 * ParseProgressionChords splits the text into tokens. Dashes become spaces and "-" splits only
 * before a chord. Each token is read as a numeral, possibly with a secondary target after a slash,
 * or as a named chord, and reading stops with an error at the first token that fails. A chord
 * holds its root pitch class, its archive type, its sharp spelling and its written text. WithForm
 * rewrites types as triads, sevenths or extended chords, and Numeral writes a chord back as a
 * numeral in the key.
 */
#include "practice/progression.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/numbers.h"
#include "base/text_util.h"
#include "music/pitch.h"
#include "practice/chord_quality.h"

namespace kelwise {

namespace {

// Semitones above the tonic of degrees 1 to 7; NumeralInterval indexes it by degree - 1.
constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};

// Roman numerals longest first, so that "III" is not read as "I".
constexpr std::array<std::pair<std::string_view, int>, 7> kNumerals = {{
    {"VII", 7},
    {"III", 3},
    {"VI", 6},
    {"IV", 4},
    {"II", 2},
    {"V", 5},
    {"I", 1},
}};

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Places are counted from 1 in the messages: index 0 is "chord 1".
std::string ChordPlace(int index) {
    return "chord " + std::to_string(index + 1);
}

bool IsUpperNumeralLetter(char c) {
    return c == 'I' || c == 'V';
}

bool IsLowerNumeralLetter(char c) {
    return c == 'i' || c == 'v';
}

// The default spelling of a key without an accidental: sharps when its signature has sharps.
bool NaturalKeySharp(int root, KeyMode mode) {
    // A minor key is judged by the key three semitones above its root, whose signature it shares.
    const int major = mode == KeyMode::Minor ? PitchClass(root + 3) : root;
    return major == 7 || major == 2 || major == 9 || major == 4 || major == 11;
}

// A note letter with accidentals at the start of `text`: its pitch class, how many bytes it
// took and whether it was sharpened.
struct NoteStart {
    int pitch = 0;
    std::size_t length = 0;
    std::optional<bool> sharp;  // empty for a natural
};

// Chord names are read case-sensitively; keys are read with anyCase, so a key may also be typed in
// lower case.
std::optional<NoteStart> ReadNote(std::string_view text, bool anyCase) {
    if (text.empty()) {
        return std::nullopt;
    }
    char letter = text[0];
    if (anyCase) {
        letter = UpperChar(letter);
    }
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    // Letters count from C, so C is degree 0 and D degree 1.
    const int degree = Modulo(letter - 'C', 7);
    NoteStart note{NaturalPitchClass(degree), 1, std::nullopt};
    // Only one accidental is read; a second "#" or "b" stays in the text after the note, where it
    // becomes part of the suffix or mode.
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        note.sharp = text[1] == '#';
        note.pitch = PitchClass(note.pitch + (text[1] == '#' ? 1 : -1));
        note.length = 2;
    }
    return note;
}

// A Roman numeral with its accidental at the start of `text`.
struct NumeralStart {
    int degree = 0;  // 1..7
    int accidental = 0;
    bool upper = true;
    std::size_t length = 0;
};

// Reads an optional b or # and then the longest numeral written in one letter case; the length
// returned covers the accidental too.
std::optional<NumeralStart> ReadNumeral(std::string_view text) {
    NumeralStart n;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == 'b' || text[i] == '#')) {
        n.accidental = text[i] == '#' ? 1 : -1;
        ++i;
    }
    // Text starting with anything else, such as the chord name "Dm7", is not a numeral;
    // ParseProgressionChords relies on this to choose its reader.
    if (i >= text.size() || !(IsUpperNumeralLetter(text[i]) || IsLowerNumeralLetter(text[i]))) {
        return std::nullopt;
    }
    n.upper = IsUpperNumeralLetter(text[i]);
    // Lower-case letters are upper-cased only for the table lookup; the case check below looks at
    // the text as written.
    const std::string rest = n.upper ? std::string(text.substr(i)) : UpperCase(text.substr(i));
    for (const auto& [roman, degree] : kNumerals) {
        if (rest.starts_with(roman)) {
            // "ivm7" must not read "i" then "vm7": all letters of one numeral share one case.
            const std::string_view written = text.substr(i, roman.size());
            const bool oneCase = std::all_of(written.begin(), written.end(), [&](char c) {
                return n.upper ? IsUpperNumeralLetter(c) : IsLowerNumeralLetter(c);
            });
            // A mixed-case match is skipped and a shorter numeral is tried: "iV" fails as "iv" and
            // then reads as "i" with the suffix "V".
            if (!oneCase) {
                continue;
            }
            n.degree = degree;
            n.length = i + roman.size();
            return n;
        }
    }
    return std::nullopt;
}

// The semitones of a numeral above the tonic of `key`.
int NumeralInterval(const NumeralStart& n, KeyMode mode) {
    // A "bVII" is 11 - 1 = 10 semitones above the tonic.
    int interval = At(kMajorScale, n.degree - 1) + n.accidental;
    // Major chords on the plain third, sixth and seventh of a minor key are the natural minor's.
    const bool lowered = n.degree == 3 || n.degree == 6 || n.degree == 7;
    // In a minor key, "III" gives 4 - 1 = 3 semitones. "bIII" is already lowered, and lower-case
    // "iii" keeps 4.
    if (mode == KeyMode::Minor && n.accidental == 0 && n.upper && lowered) {
        --interval;
    }
    return interval;
}

// The archive type of a numeral's quality suffix: lower-case numerals are minor unless the
// suffix says diminished or already says minor.
std::optional<std::string> NumeralType(std::string_view suffix, bool upper) {
    // Upper-case numerals take the suffix as a chord name would.
    if (upper) {
        return ArchiveTypeOfPlainSuffix(suffix);
    }
    // Suffixes that carry their own quality pass as written, so "iim7" reads the type of "m7", not
    // "mm7".
    const bool ownQuality = suffix.starts_with("dim") || suffix.starts_with("o") ||
                            suffix.starts_with("m7b5") ||
                            (suffix.starts_with("m") && !suffix.starts_with("maj"));
    if (ownQuality) {
        return ArchiveTypeOfPlainSuffix(suffix);
    }
    // A lower-case numeral with maj7 is a minor-major seventh, the archive's "m+7".
    if (suffix == "maj7") {
        return std::string("m+7");
    }
    // A lower-case numeral cannot be augmented or suspended, so these give no type and the caller
    // reports an unknown type.
    if (suffix.starts_with("+") || suffix.starts_with("aug") || suffix.starts_with("sus")) {
        return std::nullopt;
    }
    // Any other suffix is made minor: "ii7" reads the suffix "m7", and a bare "ii" reads "m".
    std::string minor = "m";
    minor += suffix;
    return ArchiveTypeOfPlainSuffix(minor);
}

struct TokenError {
    std::string message;
};

using TokenResult = std::variant<ProgressionChord, TokenError>;

// The message names the suffix, the whole token and its place among the chords.
TokenError UnknownType(std::string_view suffix, std::string_view token, int index) {
    return {"Unknown chord type " + Quoted(suffix) + " in " + Quoted(token) + " (" +
            ChordPlace(index) + ")."};
}

// "X/Y": the position of the slash whose right side reads as a numeral, or npos.
std::size_t SecondarySlash(std::string_view token) {
    // Tries the rightmost slash first and never one at position 0. A slash whose right side is not
    // a numeral, such as the one in "I6/9", is passed over and left in the suffix.
    for (std::size_t slash = token.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = token.rfind('/', slash - 1)) {
        const std::optional<NumeralStart> target = ReadNumeral(token.substr(slash + 1));
        if (target) {
            return slash;
        }
        if (slash == 0) {
            break;
        }
    }
    return std::string_view::npos;
}

// Whether the root `pitch` of the numeral's degree is spelled with a sharp: its letter lies
// `degree` - 1 letters above the tonic's ("vii" in A minor is G#, "bVII" in C is Bb).
bool DegreeSharp(const MusicalKey& key, int degree, int pitch) {
    // The root's letter is counted from the tonic's letter; the accidental is the pitch's distance
    // from that natural letter, folded so that distances above 6 become negative.
    const int letter = SpellPitch(key.root, key.sharp).degree + degree - 1;
    int accidental = PitchClass(pitch - NaturalPitchClass(letter));
    if (accidental > 6) {
        accidental -= 12;
    }
    // A natural, or a distance of two or more semitones that one accidental cannot spell, keeps
    // the key's spelling; otherwise +1 means sharp and -1 flat.
    return accidental == 0 || accidental * accidental > 1 ? key.sharp : accidental > 0;
}

TokenResult ReadNumeralChord(std::string_view token, const MusicalKey& key, int index) {
    // A secondary target makes `local` the key of the target degree. For example, "V/ii" in C is
    // read as V in the minor key 2 semitones up, giving a root 2 + 7 = 9 semitones above C.
    MusicalKey local = key;
    std::string_view head = token;
    const std::size_t slash = SecondarySlash(token);
    if (slash != std::string_view::npos) {
        const std::string_view targetText = token.substr(slash + 1);
        // SecondarySlash only returns a slash whose right side reads as a numeral.
        const NumeralStart target = *ReadNumeral(targetText);
        const std::string_view targetSuffix = targetText.substr(target.length);
        // The target's suffix must still be a known type, though only the target's letter case
        // sets the local mode.
        if (!NumeralType(targetSuffix, target.upper)) {
            return UnknownType(targetSuffix, token, index);
        }
        local.root = PitchClass(key.root + NumeralInterval(target, key.mode));
        local.mode = target.upper ? KeyMode::Major : KeyMode::Minor;
        local.sharp = DegreeSharp(key, target.degree, local.root);
        head = token.substr(0, slash);
    }
    const std::optional<NumeralStart> numeral = ReadNumeral(head);
    if (!numeral) {
        // An empty message makes ParseProgressionChords write its general "Cannot read" hint
        // instead.
        return TokenError{};
    }
    const std::string_view suffix = head.substr(numeral->length);
    std::optional<std::string> type = NumeralType(suffix, numeral->upper);
    if (!type) {
        return UnknownType(suffix, token, index);
    }
    ProgressionChord chord;
    chord.written = std::string(token);
    chord.root = PitchClass(local.root + NumeralInterval(*numeral, local.mode));
    chord.type = std::move(*type);
    chord.sharp = DegreeSharp(local, numeral->degree, chord.root);
    return chord;
}

TokenResult ReadNamedChord(std::string_view token, int index) {
    // The note letter must be upper case here.
    const std::optional<NoteStart> note = ReadNote(token, false);
    if (!note) {
        return TokenError{};
    }
    const std::string_view suffix = token.substr(note->length);
    std::optional<std::string> type = ArchiveTypeOfPlainSuffix(suffix);
    if (!type) {
        // A slash in an unknown suffix is taken for a bass note and gets its own message; a suffix
        // the archive knows is accepted before this check.
        if (suffix.find('/') != std::string_view::npos) {
            return TokenError{"Chords over another bass note such as " + Quoted(token) +
                              " are not supported (" + ChordPlace(index) + ")."};
        }
        return UnknownType(suffix, token, index);
    }
    ProgressionChord chord;
    chord.written = std::string(token);
    chord.root = note->pitch;
    chord.type = std::move(*type);
    // Only a written "#" marks the chord sharp; a natural or flat name leaves it false.
    chord.sharp = note->sharp.value_or(false);
    return chord;
}

// Decides whether a "-" separates chords. A chord starts with a letter A to G, a numeral letter,
// an ASCII accidental or the Unicode flat or sharp sign. So "Dm7-G7" splits, while "C-7" keeps its
// "-".
bool StartsChordOrNumeral(std::string_view rest) {
    if (rest.empty()) {
        return false;
    }
    const char c = rest[0];
    return (c >= 'A' && c <= 'G') || IsUpperNumeralLetter(c) || IsLowerNumeralLetter(c) ||
           c == 'b' || c == '#' || rest.starts_with("\u266d") || rest.starts_with("\u266f");
}

// The text with en and em dashes, which only ever separate chords, made spaces.
std::string DashesAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("\u2013") || rest.starts_with("\u2014")) {
            out += ' ';
            // The en and em dashes are each three bytes in UTF-8, so one size skips either.
            i += std::string_view("\u2013").size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The chord tokens: separated by white space, ",", "|", and by "-" where a chord or numeral
// follows it ("I-IV-V", "Dm7-G7"); a "-" before anything else belongs to the chord ("C-7").
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) {
            tokens.push_back(std::move(current));
            current.clear();
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Commas and bars separate like spaces, so "I, IV | V" gives three tokens.
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '|';
        // A "-" that starts a token is kept in it, as is one followed by anything that cannot
        // start a chord.
        if (space || (c == '-' && !current.empty() && StartsChordOrNumeral(text.substr(i + 1)))) {
            flush();
        } else {
            current += c;
        }
    }
    // The last token has no separator after it.
    flush();
    return tokens;
}

// What a numeral shows for a type: the type's own name, less the "m" that lower case says.
std::string NumeralSuffix(std::string_view type, bool lower) {
    // Upper-case numerals show the type as it is, except that plain major shows nothing: "I"
    // rather than "Imaj".
    if (!lower) {
        return type == "maj" ? std::string() : std::string(type);
    }
    // Lower case already says minor, so types with their own mark get numeral suffixes. For
    // example, "m7b5" shows as "7b5", which NumeralType reads back by restoring the "m".
    if (type == "dim") {
        return "o";
    }
    if (type == "dim7") {
        return "o7";
    }
    if (type == "m+7") {
        return "maj7";
    }
    if (type == "m/9") {
        return "add9";
    }
    if (type == "m7b5") {
        return "7b5";
    }
    // Other minor types drop their leading "m": "m7" shows as "7".
    return type.starts_with("m") ? std::string(type.substr(1)) : std::string(type);
}

// The numeral of an interval above the tonic (0..11), read back by ReadNumeral in either mode.
std::string DegreeNumeral(int interval, bool lower, KeyMode mode) {
    struct Degree {
        int number;
        int accidental;
    };
    // Each semitone 0..11 maps to a degree and an optional flat, so degrees off the major scale
    // are written flat: 6 semitones gives "bV".
    constexpr std::array<Degree, 12> kDegrees = {{{1, 0},
                                                  {2, -1},
                                                  {2, 0},
                                                  {3, -1},
                                                  {3, 0},
                                                  {4, 0},
                                                  {5, -1},
                                                  {5, 0},
                                                  {6, -1},
                                                  {6, 0},
                                                  {7, -1},
                                                  {7, 0}}};
    const Degree d = At(kDegrees, interval);
    // In a minor key a plain upper-case III, VI or VII means the lowered degree, so the major
    // chords on the raised ones are written as the dominants they usually are.
    if (mode == KeyMode::Minor && !lower && d.accidental == 0 &&
        (d.number == 3 || d.number == 6 || d.number == 7)) {
        // A major chord 4 semitones up in a minor key is written "V/vi". Read back, vi is 9
        // semitones up and V adds 7, which gives 16, or 4.
        return d.number == 3 ? "V/vi" : d.number == 6 ? "V/ii" : "V/iii";
    }
    return std::string(d.accidental < 0 ? "b" : "") + RomanNumeral(d.number, lower);
}

}  // namespace

Parsed<MusicalKey> ParseKey(std::string_view text) {
    const std::string plain = PlainChordSymbols(Trim(text));
    const std::optional<NoteStart> note = ReadNote(plain, true);
    const std::string bad = "Unknown key " + Quoted(Trim(text)) +
                            ": write a note name such as C, F# or Bb, with m for minor (Am).";
    if (!note) {
        return ProgressionError{bad};
    }
    std::string_view mode = Trim(std::string_view(plain).substr(note->length));
    MusicalKey key;
    key.root = note->pitch;
    // Minor is "m", "-", or "min"/"minor" in any case; major is empty, "M", or "maj"/"major" in
    // any case. "m" is case-sensitive so that "M" can mean major.
    if (mode == "m" || EqualsNoCase(mode, "min") || EqualsNoCase(mode, "minor") || mode == "-") {
        key.mode = KeyMode::Minor;
    } else if (!(mode.empty() || mode == "M" || EqualsNoCase(mode, "maj") ||
                 EqualsNoCase(mode, "major"))) {
        return ProgressionError{bad};
    }
    // "Cb" and "E#" are named B and F: their spelling is that of the natural.
    const bool natural = NaturalPitchClass(SpellPitch(key.root, false).degree) == key.root;
    // A written accidental decides the spelling unless the note is a natural, so "F#" keeps
    // sharps; a key typed without one takes its signature's spelling.
    key.sharp = note->sharp && !natural ? *note->sharp : NaturalKeySharp(key.root, key.mode);
    return key;
}

std::string KeyName(const MusicalKey& key) {
    return std::string(NoteName(Notation::English, key.root, key.sharp)) +
           (key.mode == KeyMode::Minor ? "m" : "");
}

std::string_view ChordFormName(ChordForm form) {
    switch (form) {
        case ChordForm::Triads:
            return "triads";
        case ChordForm::Sevenths:
            return "sevenths";
        case ChordForm::Extended:
            return "extended";
        case ChordForm::AsWritten:
            break;
    }
    // AsWritten leaves the switch, and so would any value outside the enum, giving "written".
    return "written";
}

std::optional<ChordForm> ParseChordForm(std::string_view text) {
    // Matching ignores letter case and surrounding space, so " Sevenths " reads as Sevenths.
    for (ChordForm form :
         {ChordForm::AsWritten, ChordForm::Triads, ChordForm::Sevenths, ChordForm::Extended}) {
        if (EqualsNoCase(Trim(text), ChordFormName(form))) {
            return form;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ArchiveTypeOfSuffix(std::string_view suffix) {
    return ArchiveTypeOfPlainSuffix(PlainChordSymbols(suffix));
}

std::string ProgressionChord::Name(Notation notation) const {
    return std::string(NoteName(notation, root, sharp)) + type;
}

std::string ProgressionChord::Numeral(const MusicalKey& key) const {
    // Minor-like types are written in lower case; DegreeNumeral picks the degree from the root's
    // distance above the tonic.
    const bool lower = IsMinorLike(type);
    const std::string degree = DegreeNumeral(PitchClass(root - key.root), lower, key.mode);
    const std::string suffix = NumeralSuffix(type, lower);
    const std::size_t slash = degree.find('/');
    if (slash == std::string::npos) {
        return degree + suffix;
    }
    // A secondary degree such as "V/vi" takes the suffix before its slash, so a dominant seventh
    // there gives "V7/vi".
    return degree.substr(0, slash) + suffix + degree.substr(slash);
}

std::string ProgressionChord::ShownNumeral(const MusicalKey& key) const {
    // A chord typed as a numeral is shown as typed; one typed as a name is shown as its numeral in
    // the key.
    return ReadNumeral(PlainChordSymbols(written)) ? written : Numeral(key);
}

Parsed<std::vector<ProgressionChord>> ParseProgressionChords(std::string_view text,
                                                             const MusicalKey& key) {
    // Dashes become spaces before splitting, so "I–IV" with an en dash gives two tokens.
    const std::vector<std::string> tokens = Tokens(DashesAsSpaces(text));
    if (tokens.empty()) {
        return ProgressionError{"Type at least one chord."};
    }
    if (tokens.size() > static_cast<std::size_t>(kMaxProgressionChords)) {
        return ProgressionError{"A progression holds at most " +
                                std::to_string(kMaxProgressionChords) + " chords; this one has " +
                                std::to_string(tokens.size()) + "."};
    }
    std::vector<ProgressionChord> chords;
    chords.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const int index = static_cast<int>(i);
        // Tokens are read with their symbols made plain, but each chord keeps the text as the user
        // typed it.
        const std::string token = PlainChordSymbols(tokens[i]);
        TokenResult result =
            ReadNumeral(token) ? ReadNumeralChord(token, key, index) : ReadNamedChord(token, index);
        if (auto* chord = std::get_if<ProgressionChord>(&result)) {
            chord->written = tokens[i];  // with the symbols the user wrote
        }
        if (auto* error = std::get_if<TokenError>(&result)) {
            if (error->message.empty()) {
                error->message = "Cannot read " + Quoted(token) + " (" + ChordPlace(index) +
                                 "): write a Roman numeral such as ii7 or V7/ii, or a chord "
                                 "name such as Dm7.";
            }
            // Reading stops at the first bad token, and its index goes with the error.
            return ProgressionError{std::move(error->message), index};
        }
        chords.push_back(std::move(std::get<ProgressionChord>(result)));
    }
    return chords;
}

Parsed<Progression> ParseProgression(std::string_view chords, std::string_view key,
                                     int beatsPerChord) {
    const Parsed<MusicalKey> parsedKey = ParseKey(key);
    if (!parsedKey) {
        return parsedKey.error();
    }
    // Checked before the chords, so a bad key or beat count is reported ahead of any chord error.
    if (beatsPerChord < kMinBeatsPerChord || beatsPerChord > kMaxBeatsPerChord) {
        return ProgressionError{
            "Beats per chord must lie between " + std::to_string(kMinBeatsPerChord) + " and " +
            std::to_string(kMaxBeatsPerChord) + ", not " + std::to_string(beatsPerChord) + "."};
    }
    Parsed<std::vector<ProgressionChord>> parsed = ParseProgressionChords(chords, *parsedKey);
    if (!parsed) {
        return parsed.error();
    }
    Progression progression;
    progression.key = *parsedKey;
    progression.chords = std::move(parsed.value());
    progression.beatsPerChord = beatsPerChord;
    return progression;
}

namespace {

// The four-note chord a triad grows into on its degree of the key: the diatonic seventh where
// the triad is diatonic, a dominant seventh for the other major triads (secondary dominants).
std::string SeventhOfTriad(const ProgressionChord& chord, const MusicalKey& key) {
    // Major triads on the tonic or subdominant of a major key, and on the degrees 1, 3 and 8
    // semitones up, take a major seventh. Other major triads become dominant sevenths, so in C, G
    // gives "7" and F gives "maj7".
    const int interval = PitchClass(chord.root - key.root);
    const bool major = key.mode == KeyMode::Major;
    switch (QualityOf(chord.type).family) {
        case ChordFamily::Major: {
            const bool tonicOrSubdominant = major && (interval == 0 || interval == 5);
            const bool flatDegree = interval == 1 || interval == 3 || interval == 8;
            return tonicOrSubdominant || flatDegree ? "maj7" : "7";
        }
        case ChordFamily::Minor:
            return "m7";
        case ChordFamily::Diminished: {
            // The diminished triad 11 semitones up in a major key, or 2 up in a minor key, becomes
            // half-diminished; other diminished triads become diminished sevenths.
            const bool halfDiminished = (major && interval == 11) || (!major && interval == 2);
            return halfDiminished ? "m7b5" : "dim7";
        }
        case ChordFamily::Augmented:
            return "7#5";
        case ChordFamily::Suspended:
            return "7sus4";
        default:
            // Types of any other family are kept.
            return chord.type;
    }
}

std::string SeventhOfExtended(std::string_view type) {
    // Extended types are trimmed to the seventh chord beneath them; "11" becomes "7sus4".
    constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTrim = {{
        {"add9", "maj7"},
        {"6/9", "6"},
        {"maj9", "maj7"},
        {"maj13", "maj7"},
        {"maj/b9", "maj7"},
        {"m/9", "m7"},
        {"m6/9", "m6"},
        {"m9", "m7"},
        {"m11", "m7"},
        {"9", "7"},
        {"11", "7sus4"},
        {"13", "7"},
        {"9b5", "7b5"},
        {"9#5", "7#5"},
    }};
    for (const auto& [from, to] : kTrim) {
        if (type == from) {
            return std::string(to);
        }
    }
    // The altered ninths drop to "7"; a type in neither list stays as it is.
    return type == "7b9" || type == "7#9" || type == "7b9b5" ? "7" : std::string(type);
}

std::string ExtendedOfSeventh(std::string_view type) {
    // Seventh types grow one step to the ninth; "7sus4" grows to "11", and any other type stays as
    // it is.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kGrow = {{
        {"maj7", "maj9"},
        {"6", "6/9"},
        {"m7", "m9"},
        {"m6", "m6/9"},
        {"7", "9"},
        {"7b5", "9b5"},
        {"7#5", "9#5"},
    }};
    for (const auto& [from, to] : kGrow) {
        if (type == from) {
            return std::string(to);
        }
    }
    return type == "7sus4" ? "11" : std::string(type);
}

std::string TriadOf(const ProgressionChord& chord) {
    // Each family reduces to its triad: dominants to major, minor-major to minor, half-diminished
    // to diminished; any other family keeps its type.
    switch (QualityOf(chord.type).family) {
        case ChordFamily::Major:
        case ChordFamily::Dominant:
            return "maj";
        case ChordFamily::Minor:
        case ChordFamily::MinorMajor:
            return "m";
        case ChordFamily::HalfDiminished:
        case ChordFamily::Diminished:
            return "dim";
        case ChordFamily::Augmented:
            return "aug";
        case ChordFamily::Suspended:
            return "sus4";
        case ChordFamily::Other:
            break;
    }
    return chord.type;
}

std::string SeventhOf(const ProgressionChord& chord, const MusicalKey& key) {
    // A size of 0 goes through SeventhOfTriad and a size of 2 through SeventhOfExtended; any other
    // size keeps its type.
    switch (QualityOf(chord.type).size) {
        case 0:
            return SeventhOfTriad(chord, key);
        case 2:
            return SeventhOfExtended(chord.type);
        default:
            return chord.type;
    }
}

}  // namespace

ProgressionChord WithForm(const ProgressionChord& chord, ChordForm form, const MusicalKey& key) {
    ProgressionChord out = chord;
    switch (form) {
        case ChordForm::AsWritten:
            return out;
        case ChordForm::Triads:
            out.type = TriadOf(chord);
            break;
        case ChordForm::Sevenths:
            out.type = SeventhOf(chord, key);
            break;
        case ChordForm::Extended:
            // An extended chord stays as it is; anything else is first made a seventh in the key
            // and then grown, so a C triad in C becomes "maj7" and then "maj9".
            out.type = QualityOf(chord.type).size == 2 ? chord.type
                                                       : ExtendedOfSeventh(SeventhOf(chord, key));
            break;
    }
    // Only a changed chord gets new written text, its numeral in the key, so an unchanged chord
    // keeps what the user typed.
    if (out.type != chord.type) {
        out.written = out.Numeral(key);
    }
    return out;
}

Progression WithForm(const Progression& progression, ChordForm form) {
    Progression out = progression;
    for (ProgressionChord& chord : out.chords) {
        // Each chord is judged in the progression's own key.
        chord = WithForm(chord, form, progression.key);
    }
    return out;
}

std::string NumeralText(const Progression& progression) {
    // Chords are joined by single spaces, which Tokens splits again.
    std::string text;
    for (const ProgressionChord& chord : progression.chords) {
        if (!text.empty()) {
            text += ' ';
        }
        text += chord.Numeral(progression.key);
    }
    return text;
}

std::string NameText(const Progression& progression, Notation notation) {
    // Chord names are joined by single spaces, each written in the given notation.
    std::string text;
    for (const ProgressionChord& chord : progression.chords) {
        if (!text.empty()) {
            text += ' ';
        }
        text += chord.Name(notation);
    }
    return text;
}

}  // namespace kelwise
