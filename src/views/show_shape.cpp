/*
 * Turns a chord shape given as three short character strings into packed marks on a TVGuitar. It
 * clears the board, finds the root's pitch class, and marks each played string in the chosen label
 * style. It can then ring every other shown position of each sounding pitch class, and at the nut
 * it marks strings whose fret character is '-' as muted. The order matters: rings are written only
 * to empty positions, so they must follow the played strings. ShapeMarks runs the same steps on a
 * sketch of the guitar and reads the words back by position index, leaving the caller's board as
 * it was.
 */
#include "views/show_shape.h"

#include <array>

#include "base/numbers.h"
#include "music/chord_spelling.h"
#include "music/mark_descriptor.h"
#include "music/pitch.h"
#include "views/guitar.h"

namespace kelwise {

namespace {

// The character of string s (1..6) in a text in fret-string order.
char CharOf(std::string_view text, int string) {
    // The first character belongs to string 6: string s reads index kStringCount - s, so s = 6
    // gives 0 and s = 1 gives 5; a text too short yields '-'.
    const std::size_t i = static_cast<std::size_t>(kStringCount - string);
    return i < text.size() ? text[i] : '-';
}

int DigitOf(char c) {
    // -1 stands for every non-digit, so 'x', '-' and stray bytes all mean an unplayed string.
    return (c >= '0' && c <= '9') ? c - '0' : -1;
}

}  // namespace

void ShowShape(std::string_view frets, std::string_view fingers, std::string_view rootPattern,
               int baseFret, TVGuitar& guitar, bool sharp, bool highlight, int mode,
               std::string_view type) {
    using namespace shape_label;
    // kHidden (2) passes this check and reaches the default branch below; only values beyond 0..4
    // become kPlain.
    if (mode < kPlain || mode > kNotes) {
        mode = kPlain;
    }
    guitar.ClearAllMarks();

    // The root is the lowest string, scanning from string 1 to 6, that the pattern marks.
    int root = 0;
    // A later match overwrites root, so with several marked strings string 6 wins. Example: kBarre
    // at baseFret 5 takes string 6, column 0, fret 5. Any character but '-' counts here, while the
    // per-string root flag below needs exactly 'X'.
    for (int s = 1; s <= kStringCount; ++s) {
        const int column = DigitOf(CharOf(frets, s));
        if (CharOf(rootPattern, s) != '-' && column >= 0) {
            root = PitchClass(column + OpenPitch(s) + baseFret);
        }
    }

    // Pitch class of each played string, and whether it is a root, for the rings below.
    std::array<int, kStringCount + 1> playedClass{};
    std::array<bool, kStringCount + 1> played{};
    std::array<bool, kStringCount + 1> isRoot{};
    for (int s = 1; s <= kStringCount; ++s) {
        const int column = DigitOf(CharOf(frets, s));
        if (column < 0) {
            continue;
        }
        // Example: "022100" at baseFret 5 gives string 5 column 2, so fret 7.
        const int fret = column + baseFret;
        const int pitch = OpenPitch(s) + fret;
        // Semitones above the root after PitchClass; C# over an A root gives 4, the major third in
        // the tests.
        const int interval = PitchClass(pitch - root);
        const bool rootString = CharOf(rootPattern, s) == 'X';
        MarkDescriptor style = ChordToneStyle(rootString);
        switch (mode) {
            case kPlain:
                style.kind = label::kSymbol;
                style.value = symbol::kShape;
                break;
            case kFingers:
                // A missing or non-digit finger character passes -1 to FingerLabelStyle.
                style = FingerLabelStyle(DigitOf(CharOf(fingers, s)), rootString);
                break;
            case kDegrees:
                style = DegreeLabelStyle(interval, rootString);
                break;
            case kNotes:
                style = NoteLabelStyle(
                    SpellChordTone(guitar.GetLook().notation, type, root, sharp, interval),
                    rootString);
                break;
            default:
                break;  // placed, not drawn
        }
        // The open-string marker replaces the label only in plain and finger modes; from kHidden
        // up, open strings keep the chord-tone style.
        if (fret == 0 && mode <= kFingers) {
            style = OpenStringStyle();
        }
        guitar.SetMarkz(s, fret, style.Pack());
        // Only strings that reach this point are flagged, so the highlight pass skips unplayed
        // strings.
        At(played, s) = true;
        At(playedClass, s) = PitchClass(pitch);
        At(isRoot, s) = rootString;
    }

    // The GetMarkz == 0 test below keeps the shape's own marks and earlier rings. A position
    // sharing the pitch class of two played strings keeps the ring from the first of them in
    // string order.
    if (highlight) {
        for (int s = 1; s <= kStringCount; ++s) {
            if (!At(played, s)) {
                continue;
            }
            MarkDescriptor ring = ChordToneStyle(At(isRoot, s));
            ring.fillColour = fill::kNone;
            ring.outlineColour = At(isRoot, s) ? outline::kYellow : outline::kWhite;
            // Only finger mode turns the rings into visible symbols; other modes keep
            // ChordToneStyle's kind, which the tests expect as placed but not drawn.
            if (mode == kFingers) {
                ring.kind = label::kSymbol;
                ring.value = symbol::kShape;
            }
            const std::uint32_t word = ring.Pack();
            // Each played string scans every string over FretMin..ShownFretMax, so the cost grows
            // with played strings times shown positions.
            for (int fret = guitar.FretMin(); fret <= guitar.ShownFretMax(); ++fret) {
                for (int t = 1; t <= kStringCount; ++t) {
                    if (PitchClass(OpenPitch(t) + fret) == At(playedClass, s) &&
                        guitar.GetMarkz(t, fret) == 0) {
                        guitar.SetMarkz(t, fret, word);
                    }
                }
            }
        }
    }

    // Muted markers appear only for a shape at the nut and only for '-' or a missing character;
    // 'x' and other non-digits stay unmarked. They are written without the empty check, over any
    // ring at fret 0.
    if (baseFret == 0) {
        const std::uint32_t muted = MutedStringStyle().Pack();
        for (int s = 1; s <= kStringCount; ++s) {
            if (CharOf(frets, s) == '-') {
                guitar.SetMarkz(s, 0, muted);
            }
        }
    }
}

std::array<std::uint32_t, TVInstrument::kPositionCount> ShapeMarks(
    std::string_view frets, std::string_view fingers, std::string_view rootPattern, int baseFret,
    const TVGuitar& guitar, bool sharp, int mode, std::string_view type) {
    // ShowShape runs on the sketch only, without highlight, and Position(i).packed reads back its
    // words by position index.
    const std::unique_ptr<TVGuitar> sketch = guitar.Sketch();
    ShowShape(frets, fingers, rootPattern, baseFret, *sketch, sharp, false, mode, type);
    std::array<std::uint32_t, TVInstrument::kPositionCount> marks{};
    for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
        At(marks, i) = sketch->Position(i).packed;
    }
    return marks;
}

}  // namespace kelwise
