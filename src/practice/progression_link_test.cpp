/*
 * Tests link reading, the defaults, the write-and-read-back round trip, the error reported for
 * each bad value, the tempo of each round, and the record key a link maps to.
 */
#include "practice/progression_link.h"

#include <gtest/gtest.h>

#include "base/text_util.h"

namespace kelwise {
namespace {

TEST(ProgressionLinkReading, ReadsEveryKey) {
    const Parsed<ProgressionLink> link = ParseProgressionLink(
        "Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=4;MM=60;MMEnd=70;MMStep=5;"
        "Voicings=archive;Form=triads;");
    ASSERT_TRUE(link.ok()) << link.error().message;
    EXPECT_EQ(link->chords, "ii7 V7 Imaj7");
    EXPECT_EQ(KeyName(link->key), "Bb");
    EXPECT_EQ(link->beats, 4);
    EXPECT_EQ(link->mm, 60);
    EXPECT_EQ(link->mmEnd, 70);
    EXPECT_EQ(link->mmStep, 5);
    EXPECT_EQ(link->voicings, VoicingSet::Archive);
    EXPECT_EQ(link->form, ChordForm::Triads);
    const Parsed<Progression> p = LinkProgression(*link);
    ASSERT_TRUE(p.ok());
    // The triads form reduces each chord to its triad, so ii7 V7 Imaj7 in Bb becomes Cm Fmaj
    // Bbmaj.
    EXPECT_EQ(NameText(*p), "Cm Fmaj Bbmaj");
}

TEST(ProgressionLinkReading, FillsDefaultsAndReadsBackWhatItWrites) {
    struct Case {
        std::string_view link;
        int mm, mmEnd, mmStep;
    };
    // Each case gives a link and the mm, mmEnd and mmStep it should hold. The cases cover keys in
    // any case, a missing prefix, a default step on a rise, and a step dropped when MMEnd equals
    // MM.
    const Case cases[] = {
        {"Progression@Chords=I IV V;", 0, 0, 0},
        {"progression@chords=I IV V;key=am;", 0, 0, 0},
        {"Chords=I IV V;MM=80;", 80, 80, 0},
        {"Chords=I IV V;MM=80;MMEnd=100;", 80, 100, kDefaultProgressionStep},
        {"Chords=I IV V;MM=80;MMEnd=100;MMStep=3;", 80, 100, 3},
        {"Chords=I IV V;MM=80;MMEnd=80;MMStep=3;", 80, 80, 0},
    };
    for (const Case& c : cases) {
        const Parsed<ProgressionLink> link = ParseProgressionLink(c.link);
        ASSERT_TRUE(link.ok()) << c.link << ": " << link.error().message;
        EXPECT_EQ(link->beats, 4) << c.link;
        EXPECT_EQ(link->voicings, VoicingSet::Hundred) << c.link;
        EXPECT_EQ(link->form, ChordForm::AsWritten) << c.link;
        EXPECT_EQ(link->mm, c.mm) << c.link;
        EXPECT_EQ(link->mmEnd, c.mmEnd) << c.link;
        EXPECT_EQ(link->mmStep, c.mmStep) << c.link;
        // The formatted text carries the prefix and parses back to an equal link, defaults
        // included.
        const std::string written = FormatProgressionLink(*link);
        EXPECT_TRUE(IsProgressionLink(written));
        const Parsed<ProgressionLink> back = ParseProgressionLink(written);
        ASSERT_TRUE(back.ok()) << written;
        EXPECT_EQ(*back, *link) << written;
    }
}

TEST(ProgressionLinkReading, RejectsWhatCannotBePlayed) {
    struct Case {
        std::string_view link;
        std::string_view message;
    };
    // Each case pairs a link with part of the error message it must produce. An out-of-range Beats
    // is reported by the chord parse, and a number beyond int range is reported as not a whole
    // number.
    const Case cases[] = {
        {"Progression@", "names no chords"},
        {"Progression@Key=C;", "names no chords"},
        {"Progression@Chords=;", "names no chords"},
        {"Progression@Chords=I Q V;", "Cannot read \"Q\" (chord 2)"},
        {"Progression@Chords=I;Key=H;", "Unknown key"},
        {"Progression@Chords=I;Beats=0;", "not 0"},
        {"Progression@Chords=I;Beats=400;", "not 400"},
        {"Progression@Chords=I;Beats=four;", "Beats= must be a whole number"},
        {"Progression@Chords=I;MM=5;", "MM=5 is not a tempo between 60 and 200"},
        {"Progression@Chords=I;MM=900000000000;", "MM= must be a whole number"},
        {"Progression@Chords=I;MM=80;MMEnd=999;", "MMEnd=999 is not a tempo"},
        {"Progression@Chords=I;MM=80;MMEnd=70;", "lies below the start tempo"},
        {"Progression@Chords=I;MMEnd=90;", "need a start tempo"},
        {"Progression@Chords=I;MM=80;MMEnd=90;MMStep=0;", "MMStep=0 must lie between 1"},
        {"Progression@Chords=I;MM=80;MMEnd=90;MMStep=-3;", "MMStep=-3"},
        {"Progression@Chords=I;MM=80;MMEnd=90;MMStep=41;", "MMStep=41"},
        {"Progression@Chords=I;Voicings=mine;", "Voicings= must be hundred, archive or own"},
        {"Progression@Chords=I;Form=jazz;", "Form= must be written"},
    };
    for (const Case& c : cases) {
        const Parsed<ProgressionLink> link = ParseProgressionLink(c.link);
        ASSERT_FALSE(link.ok()) << c.link;
        EXPECT_NE(link.error().message.find(c.message), std::string::npos)
            << c.link << ": " << link.error().message;
    }
}

TEST(ProgressionLinkTempo, RisesEachRoundUpToTheEnd) {
    ProgressionLink link;
    link.mm = 60;
    link.mmEnd = 70;
    link.mmStep = 5;
    // Rising from 60 to 70 by 5 gives 60, 65 and 70, then holds at 70.
    const int expected[] = {60, 65, 70, 70, 70};
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(link.TempoOfRound(round, 60), expected[round]) << round;
    }
    EXPECT_EQ(link.RoundsToEnd(60), 3);
    link.mmEnd = 72;  // a step past the end stops at the end
    // Round 3 would be 75 and is capped at 72. A huge round number still gives 72, and reaching 72
    // now takes four rounds.
    EXPECT_EQ(link.TempoOfRound(3, 60), 72);
    EXPECT_EQ(link.TempoOfRound(1000000000, 60), 72);
    EXPECT_EQ(link.RoundsToEnd(60), 4);
    // A zero step means no rise: every round plays the start tempo, and one round reaches the end.
    link.mmStep = 0;
    EXPECT_EQ(link.TempoOfRound(7, 60), 60);
    EXPECT_EQ(link.RoundsToEnd(60), 1);
}

TEST(ProgressionLinkKey, SkillKeyFollowsChordsFormAndKey) {
    // Links a and b differ in naming and tempo yet share a key; c differs in key and d in form.
    const ProgressionLink a = *ParseProgressionLink("Chords=Dm7 G7 Cmaj7;Key=C;MM=60;");
    const ProgressionLink b = *ParseProgressionLink("Chords=ii7 V7 Imaj7;Key=C;MM=90;");
    const ProgressionLink c = *ParseProgressionLink("Chords=ii7 V7 Imaj7;Key=Bb;");
    const ProgressionLink d = *ParseProgressionLink("Chords=ii7 V7 Imaj7;Key=C;Form=triads;");
    // Each chord is written as its semitones above the key root, then its type. D, G and C in the
    // key of C are 2, 7 and 0.
    EXPECT_EQ(ProgressionSkillKey(a), "PROG:2:m7 7:7 0:maj7@C");
    EXPECT_EQ(ProgressionSkillKey(a), ProgressionSkillKey(b));
    EXPECT_EQ(ProgressionSkillKey(c), "PROG:2:m7 7:7 0:maj7@Bb");
    EXPECT_EQ(ProgressionSkillKey(d), "PROG:2:m 7:maj 0:maj@C");
}

// Records are profile variables, whose names are kept in capitals: progressions that differ
// only in letter case must still have keys that differ in capitals. One key, spelt two ways,
// is one record.
TEST(ProgressionLinkKey, DistinctProgressionsHaveKeysDistinctInCapitals) {
    // Upper-cases the key the way a profile would store its name. An unreadable link yields an
    // empty key, so the comparisons still run.
    const auto key = [](const char* link) {
        const Parsed<ProgressionLink> parsed = ParseProgressionLink(link);
        EXPECT_TRUE(parsed.ok()) << link << ": " << parsed.error().message;
        return parsed ? UpperCase(ProgressionSkillKey(*parsed)) : std::string();
    };
    // Letter case decides the chord here, as in ii7 versus II7 or Dm7 versus DM7, so each pair
    // must still differ once capitalised.
    EXPECT_NE(key("Chords=ii7 V7 I;Key=C;"), key("Chords=II7 V7 I;Key=C;"));
    EXPECT_NE(key("Chords=i iv v;Key=Am;"), key("Chords=I IV V;Key=Am;"));
    EXPECT_NE(key("Chords=I IV V;Key=Bb;"), key("Chords=I IV V;Key=B;"));
    EXPECT_NE(key("Chords=I IV V;Key=Cm;"), key("Chords=I IV V;Key=C;"));
    EXPECT_NE(key("Chords=Dm7 G7;Key=C;"), key("Chords=DM7 G7;Key=C;"));
    // Enharmonic key names give one key, and so do names and numerals for the same chords.
    EXPECT_EQ(key("Chords=I IV V;Key=A#;"), key("Chords=I IV V;Key=Bb;"));
    EXPECT_EQ(key("Chords=Bbmaj7 Gm7 Cm7 F7;Key=Bb;"), key("Chords=Imaj7 vi7 ii7 V7;Key=Bb;"));
}

}  // namespace
}  // namespace kelwise
