/*
 * Tests the progression parser: reading keys, turning chord text (numerals or chord names) into
 * named chords, error messages and the chord they blame, archive type suffixes, numerals written
 * back, chord forms and the builtin list. Most tests are tables of cases run in a loop, so a
 * failing case prints its own input. Parsing always takes a key text and a beat count; 4 is passed
 * wherever the beats do not matter. Several tests check a round trip: text the code produces (key
 * names, numerals, written chords) must parse back to the same result.
 */
#include "practice/progression.h"

#include <gtest/gtest.h>

#include "practice/builtin_progressions.h"
#include "practice/progression_link.h"

namespace kelwise {
namespace {

// Parses a key for a test. On failure it reports the error but returns a default MusicalKey, so
// the calling test keeps running instead of stopping at the first bad key.
MusicalKey Key(std::string_view text) {
    const Parsed<MusicalKey> key = ParseKey(text);
    EXPECT_TRUE(key.ok()) << text;
    return key.ok() ? *key : MusicalKey{};
}

// Each case gives the root as semitones above C (Bb = 10, C#m = 1), the mode, whether the key is
// spelt with sharps, and the one name KeyName writes. Enharmonic spellings fold to that fixed
// name: "Cb" reads as root 11 named "B", and "E#m" as root 5 named "Fm". Words, lower case, the
// flat sign and spaces around the text are all accepted.
TEST(ProgressionKey, ReadsRootModeAndSpelling) {
    struct Case {
        std::string_view text;
        int root;
        KeyMode mode;
        bool sharp;
        std::string_view name;
    };
    const Case cases[] = {
        {"C", 0, KeyMode::Major, false, "C"},      {"F#", 6, KeyMode::Major, true, "F#"},
        {"Bb", 10, KeyMode::Major, false, "Bb"},   {"B\u266d", 10, KeyMode::Major, false, "Bb"},
        {"Am", 9, KeyMode::Minor, false, "Am"},    {"C#m", 1, KeyMode::Minor, true, "C#m"},
        {"ebm", 3, KeyMode::Minor, false, "Ebm"},  {"A minor", 9, KeyMode::Minor, false, "Am"},
        {"D major", 2, KeyMode::Major, true, "D"}, {"Cb", 11, KeyMode::Major, true, "B"},
        {"E#m", 5, KeyMode::Minor, false, "Fm"},   {"Em", 4, KeyMode::Minor, true, "Em"},
        {" G ", 7, KeyMode::Major, true, "G"},     {"Dmin", 2, KeyMode::Minor, false, "Dm"},
    };
    // The last check reads KeyName's output back and must get an equal key, so the fixed spelling
    // never drifts from what it encodes.
    for (const Case& c : cases) {
        const MusicalKey key = Key(c.text);
        EXPECT_EQ(key.root, c.root) << c.text;
        EXPECT_EQ(key.mode, c.mode) << c.text;
        EXPECT_EQ(key.sharp, c.sharp) << c.text;
        EXPECT_EQ(KeyName(key), c.name) << c.text;
        EXPECT_EQ(*ParseKey(KeyName(key)), key) << c.text;
    }
}

// Rejects empty text, letters that are not notes, unknown accidentals, modes other than major and
// minor, digits and chord names. Every rejection's message contains "Unknown key".
TEST(ProgressionKey, RejectsWhatIsNoKey) {
    for (std::string_view text : {"", "H", "X#", "Cx", "C dorian", "7", "Am7"}) {
        const Parsed<MusicalKey> key = ParseKey(text);
        ASSERT_FALSE(key.ok()) << text;
        EXPECT_NE(key.error().message.find("Unknown key"), std::string::npos) << text;
    }
}

// Each chord of `text` in `key` as its name.
std::string Names(std::string_view text, std::string_view key) {
    // On failure the returned text carries the parser's message, so a failing case shows why in
    // the test output rather than as an empty mismatch.
    const Parsed<Progression> p = ParseProgression(text, key, 4);
    return p ? NameText(*p) : "error: " + p.error().message;
}

// Numerals in upper case read as major and in lower case as minor. In minor keys bVII and VII give
// the same natural-minor chord, while V keeps the leading tone (E7 in A minor). A secondary chord
// "X/Y" is X in the key built on Y's root: V7/ii in C takes ii = D, and V of D is A, giving A7. In
// Bb, ii is C, giving G7.
TEST(ProgressionParsing, ReadsNumeralsAndNames) {
    struct Case {
        std::string_view chords;
        std::string_view key;
        std::string_view names;
    };
    const Case cases[] = {
        // Diatonic numerals, upper major, lower minor, with quality suffixes.
        {"ii7 V7 Imaj7", "Bb", "Cm7 F7 Bbmaj7"},
        {"I IV V", "C", "Cmaj Fmaj Gmaj"},
        {"I vi IV V", "F#", "F#maj D#m Bmaj C#maj"},
        {"iii viio viio7 vii7b5", "C", "Em Bdim Bdim7 Bm7b5"},
        {"vii\u00b0 vii\u00b07 ii\u00f87 ii\u00f8", "C", "Bdim Bdim7 Dm7b5 Dm7b5"},
        // Every spelling of the major seventh and of accidentals.
        {"Imaj7 IM7 I\u0394 I\u03947 I\u25b3", "C", "Cmaj7 Cmaj7 Cmaj7 Cmaj7 Cmaj7"},
        {"bVII \u266dVII #iv\u00b0 \u266fivo", "C", "Bbmaj Bbmaj F#dim F#dim"},
        // Minor keys: flats written out, the plain major III, VI, VII of the natural minor,
        // the leading tone kept.
        {"i bVII bVI V", "Am", "Am Gmaj Fmaj Emaj"},
        {"i VII VI III", "Am", "Am Gmaj Fmaj Cmaj"},
        {"ii7b5 V7 i7 viio7", "Am", "Bm7b5 E7 Am7 G#dim7"},
        {"i iv v", "C#m", "C#m F#m G#m"},
        // Extended and altered types.
        {"I9 IV13 V7b9 V7#9 Imaj9 ii9 ii11 I6/9 vi6 I69 Iadd9 iadd9 V7sus4 Isus Iaug V+7", "C",
         "C9 F13 G7b9 G7#9 Cmaj9 Dm9 Dm11 C6/9 Am6 C6/9 Cadd9 Cm/9 G7sus4 Csus4 Caug G7#5"},
        {"imaj7 iM7 iim7", "C", "Cm+7 Cm+7 Dm7"},
        // Secondary chords: X in the key of Y's root.
        {"V7/ii V7/V V/vi V7/IV viio7/V", "C", "A7 D7 Emaj C7 F#dim7"},
        {"ii7b5/vi V7/vi vi", "C", "Bm7b5 E7 Am"},
        {"V7/ii", "Bb", "G7"},
        {"V7/bVI", "C", "Eb7"},
        // Chord names, both spellings, with their aliases.
        {"Dm7 G7 Cmaj7", "C", "Dm7 G7 Cmaj7"},
        {"F#m7b5 Bb13 Ebmaj7 C#dim7", "C", "F#m7b5 Bb13 Ebmaj7 C#dim7"},
        {"B\u266dm7 F\u266f7 G\u00f8 A\u00b07 CM7 C-7 Cmin", "C",
         "Bbm7 F#7 Gm7b5 Adim7 Cmaj7 Cm7 Cm"},
        // Separators: bars, commas, dashes between chords, en dashes, new lines.
        {"I-IV-V | I,vi\nii\u2013V", "C", "Cmaj Fmaj Gmaj Cmaj Am Dm Gmaj"},
        {"Dm7-G7 C-7", "C", "Dm7 G7 Cm7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(c.chords, c.key), c.names) << c.chords << " in " << c.key;
    }
}

// Each case gives part of the expected message and the zero-based chord index the error carries.
// The index is -1 where the error belongs to the whole progression: no chords, too many chords, or
// beats outside 1..16. The message counts chords from 1 and the index from 0: "I IV Hx7" fails at
// "(chord 3)" with index 2.
TEST(ProgressionParsing, ErrorsNameTheChord) {
    struct Case {
        std::string_view chords;
        int beats;
        std::string_view message;  // a part of the message
        int chord;
    };
    // Builds 200 chords, past the limit of 96 that the message names.
    std::string twoHundred;
    for (int i = 0; i < 200; ++i) {
        twoHundred += "I ";
    }
    const Case cases[] = {
        {"", 4, "at least one chord", -1},
        {"  | , ", 4, "at least one chord", -1},
        {twoHundred, 4, "at most 96 chords; this one has 200", -1},
        {"I IV Hx7", 4, "Cannot read \"Hx7\" (chord 3)", 2},
        {"ii7 V7 Imaj7 VIII", 4, "(chord 4)", 3},
        {"C7#13", 4, "Unknown chord type \"7#13\" in \"C7#13\" (chord 1)", 0},
        {"Iblah", 4, "Unknown chord type \"blah\"", 0},
        {"iaug", 4, "Unknown chord type \"aug\"", 0},
        {"V7/ii V7/iix", 4, "Unknown chord type \"x\" in \"V7/iix\" (chord 2)", 1},
        {"C/E", 4, "over another bass note", 0},
        {"IiV", 4, "Unknown chord type \"iV\"", 0},
        {"I IV V", 0, "between 1 and 16, not 0", -1},
        {"I IV V", 17, "between 1 and 16, not 17", -1},
        {"I IV V", -4, "not -4", -1},
    };
    for (const Case& c : cases) {
        const Parsed<Progression> p = ParseProgression(c.chords, "C", c.beats);
        ASSERT_FALSE(p.ok()) << c.chords;
        EXPECT_NE(p.error().message.find(c.message), std::string::npos)
            << c.chords << ": " << p.error().message;
        EXPECT_EQ(p.error().chord, c.chord) << c.chords;
    }
    // A bad key fails before any chord is read, and its message starts with "Unknown key" (find
    // returns 0).
    EXPECT_EQ(ParseProgression("I", "Q", 4).error().message.find("Unknown key"), 0u);
}

// Exactly kMaxProgressionChords chords must still parse. Together with the 200-chord case, this
// brackets the limit from both sides.
TEST(ProgressionParsing, AcceptsTheLargestProgression) {
    std::string text;
    for (int i = 0; i < kMaxProgressionChords; ++i) {
        text += "ii7 ";
    }
    const Parsed<Progression> p = ParseProgression(text, "C", 4);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->chords.size(), static_cast<std::size_t>(kMaxProgressionChords));
}

// Maps a suffix to its archive type name. The empty suffix is "maj", and aliases fold to one name
// ("M7" and the triangle to "maj7", "69" to "6/9"). Suffixes with spaces or unknown alterations
// give no type.
TEST(ProgressionParsing, ArchiveTypesAndAliasesReadAsArchiveTypes) {
    struct Case {
        std::string_view suffix;
        std::string_view type;
    };
    const Case cases[] = {
        {"", "maj"},          {"maj", "maj"},     {"M7", "maj7"},     {"\u0394", "maj7"},
        {"min", "m"},         {"-7", "m7"},       {"\u00f8", "m7b5"}, {"\u00b07", "dim7"},
        {"+", "aug"},         {"+7", "7#5"},      {"69", "6/9"},      {"m(add9)", "m/9"},
        {"mM7", "m+7"},       {"sus", "sus4"},    {"7sus", "7sus4"},  {"6/9", "6/9"},
        {"maj/b9", "maj/b9"}, {"7b9b5", "7b9b5"}, {"13b9", "13b9"},   {"m7b5", "m7b5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArchiveTypeOfSuffix(c.suffix).value_or("none"), c.type) << c.suffix;
    }
    for (std::string_view bad : {"x", "m7#13", "7/9", "maj 7"}) {
        EXPECT_FALSE(ArchiveTypeOfSuffix(bad).has_value()) << bad;
    }
}

// Each case writes the chords as numerals with NumeralText, then reads the numerals back in the
// same key and compares roots and types chord by chord. Non-diatonic chords come out as borrowed
// or secondary numerals. In C, A7 is written VI7 and F#7 is written bV7. In A minor, C#maj is
// written V/vi.
TEST(ProgressionNumerals, NumeralsReadBackToTheSameChords) {
    struct Case {
        std::string_view chords;
        std::string_view key;
        std::string_view numerals;
    };
    const Case cases[] = {
        {"Cm7 F7 Bbmaj7", "Bb", "ii7 V7 Imaj7"},
        {"Am G F E7", "Am", "i bVII bVI V7"},
        {"Bdim Bm7b5 Bdim7 Cm+7", "C", "viio vii7b5 viio7 imaj7"},
        {"V7/ii bII F#7 C#maj", "C", "VI7 bII bV7 bII"},
        {"C#maj F#maj B7", "Am", "V/vi V/ii II7"},
        {"Am9 Dm/9 C6/9", "C", "vi9 iiadd9 I6/9"},
    };
    for (const Case& c : cases) {
        const Parsed<Progression> p = ParseProgression(c.chords, c.key, 4);
        ASSERT_TRUE(p.ok()) << c.chords;
        const std::string numerals = NumeralText(*p);
        EXPECT_EQ(numerals, c.numerals) << c.chords;
        const Parsed<Progression> back = ParseProgression(numerals, c.key, 4);
        ASSERT_TRUE(back.ok()) << numerals << ": " << back.error().message;
        ASSERT_EQ(back->chords.size(), p->chords.size());
        for (std::size_t i = 0; i < p->chords.size(); ++i) {
            EXPECT_EQ(back->chords[i].root, p->chords[i].root) << numerals;
            EXPECT_EQ(back->chords[i].type, p->chords[i].type) << numerals;
        }
    }
}

// A numeral typed by the user is shown as typed, including the ø sign. A chord typed by name shows
// its derived numeral (Dm7 shows as ii7). Turning V7/ii into a triad makes a plain A major chord,
// which shows as VI.
TEST(ProgressionNumerals, PlansShowNumeralsAsWritten) {
    const Progression p = *ParseProgression("V7/ii ii\u00f87 Dm7 bVII", "C", 4);
    const std::string shown[] = {"V7/ii", "ii\u00f87", "ii7", "bVII"};
    for (std::size_t i = 0; i < p.chords.size(); ++i) {
        EXPECT_EQ(p.chords[i].ShownNumeral(p.key), shown[i]);
    }
    // A form that changes the chord shows the new numeral.
    EXPECT_EQ(WithForm(p, ChordForm::Triads).chords[0].ShownNumeral(p.key), "VI");
}

// Triads reduces each chord to three notes. Sevenths adds the diatonic seventh: V becomes dominant
// and vii becomes m7b5. Extended goes to ninths, and a sixth becomes 6/9. AsWritten leaves the
// chords alone. For example, "ii V I" in C as Sevenths gives Dm7 G7 Cmaj7.
TEST(ProgressionForms, TurnOneProgressionIntoTriadsSeventhsAndExtended) {
    struct Case {
        std::string_view chords;
        std::string_view key;
        ChordForm form;
        std::string_view names;
    };
    const Case cases[] = {
        {"ii7 V7 Imaj7", "C", ChordForm::Triads, "Dm Gmaj Cmaj"},
        {"ii V I", "C", ChordForm::Sevenths, "Dm7 G7 Cmaj7"},
        {"ii V I", "C", ChordForm::Extended, "Dm9 G9 Cmaj9"},
        {"I IV V vi iii viio", "C", ChordForm::Sevenths, "Cmaj7 Fmaj7 G7 Am7 Em7 Bm7b5"},
        {"I7 IV7 V7", "A", ChordForm::Extended, "A9 D9 E9"},
        {"I9 IV9 V9", "F", ChordForm::Sevenths, "F7 Bb7 C7"},
        {"I9 IV9 V9", "F", ChordForm::Triads, "Fmaj Bbmaj Cmaj"},
        {"i iio V i", "Am", ChordForm::Sevenths, "Am7 Bm7b5 E7 Am7"},
        {"i bVII bVI V", "Am", ChordForm::Sevenths, "Am7 G7 Fmaj7 E7"},
        {"II V7/ii VI", "C", ChordForm::Sevenths, "D7 A7 A7"},
        {"I6 iv6 ii7b5", "C", ChordForm::Extended, "C6/9 Fm6/9 Dm7b5"},
        {"I5 Isus4 Iaug", "C", ChordForm::Sevenths, "C5 C7sus4 C7#5"},
        {"ii7 V7 Imaj7", "C", ChordForm::AsWritten, "Dm7 G7 Cmaj7"},
    };
    for (const Case& c : cases) {
        const Parsed<Progression> p = ParseProgression(c.chords, c.key, 4);
        ASSERT_TRUE(p.ok()) << c.chords;
        const Progression formed = WithForm(*p, c.form);
        EXPECT_EQ(NameText(formed), c.names) << c.chords << " as " << ChordFormName(c.form);
        // The written text follows the form, so that it reads back to the same chords.
        std::string written;
        for (const ProgressionChord& chord : formed.chords) {
            written += chord.written + " ";
        }
        EXPECT_EQ(NameText(*ParseProgression(written, c.key, 4)), c.names) << written;
    }
}

// Every builtin must be found by its own id and parse in five fixed keys plus its own. In each
// form, its numerals must parse again.
TEST(BuiltinProgressionList, EveryBuiltinReadsInEveryKeyAndForm) {
    ASSERT_GE(BuiltinProgressions().size(), 12u);
    for (const BuiltinProgression& builtin : BuiltinProgressions()) {
        EXPECT_EQ(FindBuiltinProgression(builtin.id), &builtin);
        for (std::string_view key :
             {std::string_view("C"), std::string_view("F#"), std::string_view("Bb"),
              std::string_view("Am"), std::string_view("Ebm"), builtin.key}) {
            const Parsed<Progression> p = ParseProgression(builtin.chords, key, builtin.beats);
            ASSERT_TRUE(p.ok()) << builtin.id << " in " << key << ": " << p.error().message;
            for (ChordForm form : {ChordForm::Triads, ChordForm::Sevenths, ChordForm::Extended}) {
                const Progression formed = WithForm(*p, form);
                EXPECT_TRUE(ParseProgression(NumeralText(formed), key, 4).ok())
                    << builtin.id << " " << NumeralText(formed);
            }
        }
    }
    EXPECT_EQ(FindBuiltinProgression("no-such"), nullptr);
    // Checks one builtin's chords in full: the twelve bars of blues-7 in A.
    const Parsed<Progression> blues =
        ParseProgression(FindBuiltinProgression("blues-7")->chords, "A", 4);
    EXPECT_EQ(NameText(*blues), "A7 D7 A7 A7 D7 D7 A7 A7 E7 D7 A7 E7");
}

}  // namespace
}  // namespace kelwise
