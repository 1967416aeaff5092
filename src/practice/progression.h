#pragma once
// A chord progression: a key and a list of chords written as Roman numerals ("ii7 V7 Imaj7",
// "i bVII bVI V", "V7/ii") or as chord names ("Dm7 G7 Cmaj7", "F#m7b5", "Bb13"), each held for
// the same number of beats. Every chord is resolved to a root pitch class and an archive chord
// type ("maj", "m7", "7", "m7b5" ...), so that the shape choice can look for its voicings.
//
// Numerals count from the key's tonic along the major scale, with "b"/"#" (or the signs "♭"/"♯")
// lowering or raising them; in a minor key the plain III, VI and VII of major chords are the
// natural minor's degrees (in A minor, "VII" is G), while lower-case "vii°" stays the leading
// tone. Upper case is a major chord, lower case a minor one; a quality suffix follows the
// numeral as in chord names ("7", "maj7", "M7", "Δ", "ø", "°7", "m7b5", "9", "13", "sus4" ...). A
// secondary chord "X/Y" is X in the key of Y's root (major when Y is upper case, else minor).
//
// Parsing never throws; what cannot be read comes back as a message naming the chord.
// Plain C++.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "music/note_names.h"

namespace kelwise {

// A progression has at least one chord and at most this many.
inline constexpr int kMaxProgressionChords = 96;
// Beats each chord is held.
inline constexpr int kMinBeatsPerChord = 1;
inline constexpr int kMaxBeatsPerChord = 16;

// Why a progression, a key or a link could not be read: one sentence for the page.
struct ProgressionError {
    std::string message;
    int chord = -1;  // the position (0-based) of the chord it is about, -1 when about none
};

// A value or the reason there is none.
template <typename T>
class Parsed {
  public:
    Parsed(T value) : state_(std::move(value)) {}                 // NOLINT: implicit on purpose
    Parsed(ProgressionError error) : state_(std::move(error)) {}  // NOLINT: implicit on purpose
    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    // Empty message when ok().
    const ProgressionError& error() const;

  private:
    std::variant<T, ProgressionError> state_;
};

template <typename T>
const ProgressionError& Parsed<T>::error() const {
    static const ProgressionError none;
    return ok() ? none : std::get<ProgressionError>(state_);
}

enum class KeyMode : std::uint8_t { Major, Minor };

struct MusicalKey {
    int root = 0;  // pitch class, C = 0
    KeyMode mode = KeyMode::Major;
    bool sharp = false;  // the key's note names are spelled with sharps
    bool operator==(const MusicalKey&) const = default;
};

// "C", "F#", "Bb", "Am", "C#m", "Ebm"; also "F♯", "B♭", "A minor", "Amin", "C major", "Cmaj".
// Letter case of the note letter is free.
Parsed<MusicalKey> ParseKey(std::string_view text);
// "C", "F#", "Bb", "Am", "C#m": the form ParseKey reads back and links carry.
std::string KeyName(const MusicalKey& key);

// How a chord's type is grown or trimmed (the Progressions page's triads/sevenths/extended).
enum class ChordForm : std::uint8_t { AsWritten, Triads, Sevenths, Extended };
// "written", "triads", "sevenths", "extended"; ParseChordForm reads these back (any case).
std::string_view ChordFormName(ChordForm form);
std::optional<ChordForm> ParseChordForm(std::string_view text);

// The archive type name for a chord-name suffix in any of its usual spellings ("" and "maj" ->
// "maj", "m"/"min"/"-" -> "m", "M7"/"Δ"/"maj7" -> "maj7", "ø"/"m7b5" -> "m7b5", "°7" -> "dim7",
// "+" -> "aug" ...), or nothing when the suffix is not a chord type the program knows. The
// archive's own type names map to themselves.
std::optional<std::string> ArchiveTypeOfSuffix(std::string_view suffix);

struct ProgressionChord {
    std::string written;  // the token as it was written: "V7/ii", "Bb13"
    int root = 0;         // pitch class of the chord's root
    std::string type;     // archive type name: "maj", "m7", "7", "m7b5", "9" ...
    bool sharp = false;   // the root's name is spelled with a sharp rather than a flat

    // The chord's name as the archive writes names: root and type ("Cmaj", "Dm7", "Bb13").
    std::string Name(Notation notation = Notation::English) const;
    // The Roman numeral of the chord in `key`: degree from the tonic with "b"/"#", upper case
    // for major and dominant types, lower case for minor and diminished ones, then the type
    // suffix ("ii7", "V7", "Imaj7", "bVII", "viim7b5"). Secondary chords come back as the plain
    // numeral of their root ("VI7" for V7/ii in C).
    std::string Numeral(const MusicalKey& key) const;
    // What a plan shows: the numeral as it was written ("V7/ii", "iiø7") when it was written as
    // one, else Numeral(key).
    std::string ShownNumeral(const MusicalKey& key) const;
    bool operator==(const ProgressionChord&) const = default;
};

struct Progression {
    MusicalKey key;
    std::vector<ProgressionChord> chords;
    int beatsPerChord = 4;
};

// Reads the chords of `text` (separated by spaces, tabs, commas, "|" or "-" between numerals)
// in `key`, one token a chord, numerals and names freely mixed. Errors: an empty text, more than
// kMaxProgressionChords chords, a token that is neither a numeral nor a name the program knows,
// a quality the archive has no type for.
Parsed<std::vector<ProgressionChord>> ParseProgressionChords(std::string_view text,
                                                             const MusicalKey& key);

// A whole progression: chords, key text and beats per chord (kMinBeatsPerChord ..
// kMaxBeatsPerChord).
Parsed<Progression> ParseProgression(std::string_view chords, std::string_view key,
                                     int beatsPerChord);

// The chord with its type grown or trimmed to `form`: triads keep the family's three notes
// ("7" -> "maj", "m7b5" -> "dim"), sevenths add the seventh the chord's degree has in the key
// (a plain "V" becomes "7", "I" "maj7", "ii" "m7", "vii°" "m7b5"), extended forms the ninth
// ("maj7" -> "maj9", "m7" -> "m9", "7" -> "9"). Types that have no such form in the archive stay
// as they are. AsWritten returns the chord unchanged.
ProgressionChord WithForm(const ProgressionChord& chord, ChordForm form, const MusicalKey& key);
Progression WithForm(const Progression& progression, ChordForm form);

// The chords as numerals in the progression's key, separated by spaces ("ii7 V7 Imaj7"); it
// reads back to the same roots and types.
std::string NumeralText(const Progression& progression);
// The chords by name, separated by spaces ("Cm7 F7 Bbmaj7").
std::string NameText(const Progression& progression, Notation notation = Notation::English);

}  // namespace kelwise
