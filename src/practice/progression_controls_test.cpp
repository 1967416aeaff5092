/*
 * Checks the profile round trip for the progression controls. A profile holding only other
 * variables reads as the defaults, and typed and built-in choices come back exactly, leaving nine
 * variables after two stores. In a table of damage cases, each starts from stored typed chords,
 * overwrites some variables and checks what the read brings into range.
 */
#include "practice/progression_controls.h"

#include <gtest/gtest.h>

#include "practice/builtin_progressions.h"

namespace kelwise {
namespace {

TEST(ProgressionControls, AProfileWithoutThemReadsAsTheDefaults) {
    TDataItem profile;
    // A variable that is not one of the progression ones; the read must ignore it.
    profile.SetInt("I#14", 120);  // other settings are no progression
    EXPECT_EQ(ReadProgressionControls(profile), ProgressionControls{});
}

TEST(ProgressionControls, WhatIsStoredComesBack) {
    const auto builtins = BuiltinProgressions();
    ASSERT_GT(builtins.size(), 3U);
    const ProgressionControls typed{.choice = -1,
                                    .chords = "Dm7 G7 Cmaj7 A7",
                                    .key = "F#",
                                    .form = 2,
                                    .beats = 2,
                                    .mm = 65,
                                    .mmEnd = 120,
                                    .mmStep = 7,
                                    .voicings = 1};
    const ProgressionControls builtin{
        .choice = 3, .chords = std::string(builtins[3].chords), .key = "Bbm"};
    const auto storedAndRead = [](const ProgressionControls& stored) {
        TDataItem profile;
        StoreProgressionControls(profile, stored);
        EXPECT_EQ(ReadProgressionControls(profile), stored) << stored.chords;
        // Stored twice, each variable is there once.
        StoreProgressionControls(profile, stored);
        // Nine variables, one per control; a second store overwrites them rather than adding
        // copies.
        EXPECT_EQ(profile.Vars().size(), 9U);
    };
    storedAndRead(typed);
    storedAndRead(builtin);
}

// A file from another version or a damaged one still gives a page that can be used, and the
// user's chords are never replaced by another progression.
TEST(ProgressionControls, DamagedOrForeignValuesAreBroughtIntoRange) {
    struct Case {
        const char* what;
        void (*damage)(TDataItem&);
        void (*expect)(const ProgressionControls&);
    };
    // The chords stay present in the first cases, so the other variables are read and clamped. In
    // the last case the oversized chords are cleared on read, and empty chords return every
    // default.
    const Case cases[] = {
        {"numbers out of range",
         [](TDataItem& p) {
             p.SetInt("ProgBeats", 0);
             p.SetInt("ProgMM", 5000);
             p.SetInt("ProgMMEnd", -3);
             p.SetInt("ProgMMStep", 900);
             p.SetInt("ProgForm", 7);
             p.SetInt("ProgVoicings", -1);
         },
         [](const ProgressionControls& c) {
             EXPECT_EQ(c.beats, 1);
             // 5000 and -3 fall to the ends of the tempo range, 200 and 60 in these expectations.
             EXPECT_EQ(c.mm, 200);
             EXPECT_EQ(c.mmEnd, 60);
             EXPECT_EQ(c.mmStep, kMaxTempoStep);
             EXPECT_EQ(c.form, 3);
             EXPECT_EQ(c.voicings, 0);
             EXPECT_EQ(c.chords, "ii7 V7 Imaj7");
         }},
        {"an unknown built-in",
         [](TDataItem& p) { p.SetString("ProgChoice", "no-such-progression"); },
         [](const ProgressionControls& c) {
             EXPECT_EQ(c.choice, -1);
             EXPECT_EQ(c.chords, "ii7 V7 Imaj7");
         }},
        {"a built-in whose chords changed since",
         [](TDataItem& p) {
             p.SetString("ProgChoice", BuiltinProgressions()[0].id);
             p.SetString("ProgChords", "I IV V I V");
         },
         [](const ProgressionControls& c) {
             // Built-in 0 with different chords: the choice drops to -1 and the stored chords are
             // kept.
             EXPECT_EQ(c.choice, -1);
             EXPECT_EQ(c.chords, "I IV V I V");
         }},
        {"no key", [](TDataItem& p) { p.SetString("ProgKey", ""); },
         [](const ProgressionControls& c) { EXPECT_EQ(c.key, "C"); }},
        {"chords too long to be a progression",
         [](TDataItem& p) { p.SetString("ProgChords", std::string(kMaxStoredChords + 1, 'I')); },
         [](const ProgressionControls& c) { EXPECT_EQ(c, ProgressionControls{}); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ProgressionControls stored;
        // Typed chords need no matching built-in, so only the damage decides the choice read back.
        stored.choice = -1;
        stored.chords = "ii7 V7 Imaj7";
        TDataItem profile;
        // Storing first puts every variable in place, so each case changes only what it
        // overwrites.
        StoreProgressionControls(profile, stored);
        test.damage(profile);
        test.expect(ReadProgressionControls(profile));
    }
}

}  // namespace
}  // namespace kelwise
