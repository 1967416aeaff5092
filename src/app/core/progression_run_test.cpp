// A progression link played end to end on the virtual clock: the count-in, every chord on its
// bar at the tempo of its time round, the rating stored with its review, the practice log; and
// links that must play nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/core/drill_export.h"
#include "app/core/drill_test_support.h"
#include "practice/drill_types.h"
#include "practice/practice_log.h"
#include "practice/skill_records.h"
#include "testing/midi_file_reader.h"

namespace kelwise {
namespace {

using testing::DrillHarness;
using Key = DrillRunner::Key;

// ii7 V7 Imaj7 in Bb, four beats a chord, climbing from 60 by 5 to 70: three rounds at 60, 65 and
// 70.
constexpr std::string_view kTwoFiveOne =
    "Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=4;MM=60;MMEnd=70;MMStep=5;";
// The key the runner reports and under which the rating and the log entry are expected.
constexpr std::string_view kTwoFiveOneKey = "PROG:2:m7 7:7 0:maj7@Bb";

// Note Ons of the two chord channels, by time.
std::vector<testing::NoteOn> ChordNoteOns(const RecordingOutput& output) {
    // The notes of channels 0 and 1 are merged and stably sorted by time, so notes struck at the
    // same millisecond keep channel 0 before channel 1.
    std::vector<testing::NoteOn> notes = testing::NoteOns(output, 0);
    const std::vector<testing::NoteOn> held = testing::NoteOns(output, 1);
    notes.insert(notes.end(), held.begin(), held.end());
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a.ms < b.ms; });
    return notes;
}

TEST(ProgressionRun, TwoFiveOneInBbClimbsFromSixtyToSeventyAndIsRatedForReview) {
    ScratchFolder folder("kelwise-progression");
    DrillHarness h(folder.Path());
    h.Start();
    DrillRunner& runner = h.Runner();
    // The short advance lets the clicked link begin; on failure the last dialog message explains
    // why.
    h.core.ViewerLinkClick(ViewerId::ChordDrills, kTwoFiveOne);
    h.Advance(10);
    ASSERT_TRUE(runner.Running()) << (h.base.dialogs.messages.empty()
                                          ? std::string("no message")
                                          : h.base.dialogs.messages.back());
    const TDAXDrill& drill = h.context.drill;
    EXPECT_EQ(drill.DrillType, drill_type::kProgression);
    EXPECT_EQ(runner.DrillKey(), kTwoFiveOneKey);
    EXPECT_EQ(runner.Panel().MM, 60);
    // Three chords, three times round: 60, 65, 70.
    ASSERT_EQ(drill.QuestionCount(), 9);
    std::vector<std::string> chordNotes;
    for (int i = 0; i < 3; ++i) {
        // Each chord's Notes string serves below as the set of note numbers, compared as chars,
        // that may sound in its bars.
        chordNotes.push_back(drill.Atom(i)->First.Notes);
        EXPECT_FALSE(chordNotes.back().empty());
    }
    // Neighbouring chords must differ, or the per-bar check could not tell them apart.
    EXPECT_NE(chordNotes[0], chordNotes[1]);
    EXPECT_NE(chordNotes[1], chordNotes[2]);

    std::set<int> tempos;
    // Polls in 250 ms steps, up to 50 s, recording every tempo shown while the run plays.
    for (int i = 0; i < 200 && !runner.RatingShown(); ++i) {
        h.Advance(250);
        if (runner.Running()) {
            tempos.insert(runner.Panel().MM);
        }
    }
    ASSERT_TRUE(runner.RatingShown());
    EXPECT_EQ(tempos, (std::set<int>{60, 65, 70}));

    // The count-in: four clicks a second apart at 60.
    const std::vector<testing::NoteOn> clicks = testing::NoteOns(h.base.output, 9);
    std::vector<std::int64_t> countIn;
    for (const testing::NoteOn& click : clicks) {
        // The test takes note 37 on channel 9 as the count-in click.
        if (click.note == 37) {
            countIn.push_back(click.ms);
        }
    }
    ASSERT_GE(countIn.size(), 4U);
    for (std::size_t i = 1; i < 4; ++i) {
        // At 60 a beat lasts 1000 ms; a 2 ms tolerance allows for scheduling jitter.
        EXPECT_NEAR(static_cast<double>(countIn[i] - countIn[i - 1]), 1000.0, 2.0);
    }
    // Every bar starts with its chord at the time the rising tempo puts it, and only that chord's
    // notes sound on the chord channels in it.
    const std::vector<testing::NoteOn> struck = ChordNoteOns(h.base.output);
    ASSERT_FALSE(struck.empty());
    // The first bar starts four beats, 4 × 1000 ms, after the first click.
    double barStart = static_cast<double>(countIn[0]) + 4000.0;
    for (int bar = 0; bar < 9; ++bar) {
        // bar / 3 gives the round: bars 0–2 at 60, 3–5 at 65, 6–8 at 70. At 65 a bar lasts 4 ×
        // 60000 / 65 ≈ 3692 ms.
        const int tempo = 60 + 5 * (bar / 3);
        const double barLength = 4 * 60000.0 / tempo;
        const std::string& notes = chordNotes[static_cast<std::size_t>(bar % 3)];
        SCOPED_TRACE("bar " + std::to_string(bar));
        bool startsOnTime = false;
        for (const testing::NoteOn& note : struck) {
            const auto ms = static_cast<double>(note.ms);
            // The window opens 2 ms early and closes 2 ms before the next bar, so the next chord's
            // first notes are not judged against this bar.
            if (ms < barStart - 2.0 || ms >= barStart + barLength - 2.0) {
                continue;
            }
            // At least one note must fall within 60 ms of the bar's start.
            startsOnTime = startsOnTime || ms <= barStart + 60.0;
            EXPECT_NE(notes.find(static_cast<char>(note.note)), std::string::npos)
                << note.note << " at " << ms;
        }
        EXPECT_TRUE(startsOnTime) << "no chord at " << barStart;
        barStart += barLength;
    }

    // The rating: stored under the progression's key and scheduled for review.
    const std::string& page = h.view.Page(ViewerId::RunDrill).Html();
    EXPECT_NE(page.find("This progression drill was..."), std::string::npos);
    const double now = h.base.scheduler.NowDays();
    // The digit key rates 3, which stores skill 3 and sets the next review 7 days after now.
    EXPECT_TRUE(runner.KeyDown(Key::Digit3));
    h.Advance(10);
    EXPECT_EQ(GetSkill(h.User(), kTwoFiveOneKey, h.base.scheduler), 3);
    EXPECT_NEAR(NextReviewDate(h.User(), kTwoFiveOneKey) - now, 7.0, 1e-6);

    const PracticeLog log = LoadPracticeLog(h.User());
    ASSERT_EQ(log.Entries().size(), 1U);
    const PracticeEntry& entry = log.Entries()[0];
    EXPECT_EQ(entry.key, kTwoFiveOneKey);
    EXPECT_EQ(entry.tempoStart, 60);
    EXPECT_EQ(entry.tempoEnd, 70);
    EXPECT_EQ(entry.rating, 3);
    // The Roman numerals in Bb resolve to Cm7, F7 and Bbmaj7, the names the plan plays.
    EXPECT_EQ(entry.chords, "Cm7 F7 Bbmaj7");
    h.Close();
}

// The guitar's two layers of marks at one moment of a run, with where the clock stands.
struct Moment {
    std::int64_t ms = 0;
    int step = 0;
    bool stopped = false;
    // True only when the strip, the clock's beat and its bar all stand on the last beat of the
    // step's last bar.
    bool lastBeatOfStep = false;
    std::vector<std::uint32_t> shown;
    std::vector<std::uint32_t> faint;
};

Moment Observe(testing::DrillHarness& h) {
    Moment m;
    // A snapshot of the virtual clock's time, the clock's step state, and the guitar's two layers
    // of marks.
    m.ms = h.base.scheduler.TickMs();
    {
        // The clock turns to the next beat and step a sub-beat before they sound; the strip
        // shows the beat that sounds.
        auto state = h.context.beatClock.Lock();
        m.step = state->stepIndex;
        m.stopped = state->stopped;
        const int last = state->beatsPerBar - 1;
        m.lastBeatOfStep = h.Runner().Strip().CurrentBeat == last && state->beat == last &&
                           state->bar == state->barsPerStep - 1;
    }
    const TVGuitar& guitar = h.core.Guitar();
    // One packed word for shown marks and one for faint marks per guitar position.
    for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
        m.shown.push_back(guitar.Position(i).packed);
        m.faint.push_back(guitar.Position(i).faint);
    }
    return m;
}

bool Blank(const std::vector<std::uint32_t>& marks) {
    // All-zero marks, or none at all, count as blank.
    return std::all_of(marks.begin(), marks.end(), [](std::uint32_t w) { return w == 0; });
}

TEST(ProgressionRun, TheNextChordShowsFaintlyABeatBeforeItComes) {
    ScratchFolder folder("kelwise-progression");
    DrillHarness h(folder.Path());
    h.Start();
    DrillRunner& runner = h.Runner();
    h.core.ViewerLinkClick(ViewerId::ChordDrills, kTwoFiveOne);
    h.Advance(10);
    ASSERT_TRUE(runner.Running());
    // Until the first chord plays (lead-in and count-in), then every 40 ms to the rating page.
    while (runner.Running() && h.context.beatClock.Lock()->stepIndex == 0 &&
           Blank(Observe(h).shown)) {
        h.Advance(20);
    }
    std::vector<Moment> moments;
    // Samples every 40 ms, up to 40 s, keeping only moments where the run plays and the clock is
    // not stopped.
    for (int i = 0; i < 1000 && !runner.RatingShown(); ++i) {
        h.Advance(40);
        const Moment m = Observe(h);
        if (runner.Running() && !m.stopped) {
            moments.push_back(m);
        }
    }
    ASSERT_TRUE(runner.RatingShown());
    // The shape each step shows, from a moment inside it.
    std::map<int, std::vector<std::uint32_t>> shapes;
    for (const Moment& m : moments) {
        // emplace keeps the first shape seen for each step, which every later moment of that step
        // must match.
        shapes.emplace(m.step, m.shown);
    }
    ASSERT_EQ(shapes.size(), 9U);
    int faintMoments = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE("step " + std::to_string(m.step) + " at " + std::to_string(m.ms) + " ms");
        EXPECT_EQ(m.shown, shapes[m.step]);
        // The ninth step has no coming chord, so its last beat must show no faint marks.
        if (m.lastBeatOfStep && m.step + 1 < 9) {
            // A beat ahead: the coming chord under the one that plays.
            EXPECT_EQ(m.faint, shapes[m.step + 1]);
            EXPECT_NE(m.faint, m.shown);
            ++faintMoments;
        } else {
            EXPECT_TRUE(Blank(m.faint));
        }
    }
    // Eight changes, three quarters of a beat of 0.86 to 1 s each, seen every 40 ms.
    EXPECT_GT(faintMoments, 8 * 12);
    // Once the rating shows, no faint marks remain.
    EXPECT_TRUE(Blank(Observe(h).faint));
    h.Close();
}

TEST(ProgressionRun, AnOrdinaryDrillShowsNoComingChord) {
    ScratchFolder folder("kelwise-progression");
    DrillHarness h(folder.Path());
    h.Start();
    // The Hundred page must offer a link for this drill, or there is nothing to run.
    const std::string link = h.HundredLink("ChordDrill@1");
    ASSERT_FALSE(link.empty());
    h.core.ViewerLinkClick(ViewerId::Hundred, link);
    h.Advance(10);
    ASSERT_TRUE(h.Runner().Running());
    bool marked = false;
    // Up to 12 s in 40 ms steps; some shape must show, but never a faint one.
    for (int i = 0; i < 300 && h.Runner().Running(); ++i) {
        h.Advance(40);
        const Moment m = Observe(h);
        marked = marked || !Blank(m.shown);
        EXPECT_TRUE(Blank(m.faint)) << m.ms;
    }
    EXPECT_TRUE(marked);
    h.Close();
}

TEST(ProgressionRun, RepeatPlaysTheSameProgressionAgain) {
    ScratchFolder folder("kelwise-progression");
    DrillHarness h(folder.Path());
    h.Start();
    // With ctrl held at the click, the run ends on the rating page without playing, as the asserts
    // below expect.
    h.base.keys.ctrl = true;
    h.core.ViewerLinkClick(ViewerId::ChordDrills, kTwoFiveOne);
    h.Advance(10);
    h.base.keys.ctrl = false;
    DrillRunner& runner = h.Runner();
    ASSERT_TRUE(runner.RatingShown());
    EXPECT_FALSE(runner.Running());
    // R starts the same progression again; after the lead-in plus 500 ms it runs under the same
    // key.
    EXPECT_TRUE(runner.KeyDown(Key::R));
    h.Advance(DrillRunner::kLeadInMs + 500);
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(runner.DrillKey(), kTwoFiveOneKey);
    h.Close();
}

TEST(ProgressionRun, LinksThatDoNotPlanShowWhyAndPlayAndStoreNothing) {
    // Each link must fail at reading, resolving or planning, so none may play.
    const std::vector<std::string> links = {
        "Progression@Chords=ii7 Hx7 I;Key=C;",
        "Progression@Chords=;Key=C;",
        "Progression@Chords=I IV V;Key=H;",
        "Progression@Chords=I IV V;Key=C;Beats=0;",
        "Progression@Chords=I IV V;Key=C;MM=5000;",
        "Progression@Chords=I IV V;Key=C;Voicings=nowhere;",
        "Progression@Chords=I IV V;Key=C;Voicings=own;",
    };
    ScratchFolder folder("kelwise-progression");
    DrillHarness h(folder.Path());
    h.Start();
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        // Each failing link adds exactly one non-empty message.
        const std::size_t shown = h.base.dialogs.messages.size();
        h.core.ViewerLinkClick(ViewerId::ChordDrills, link);
        h.Advance(DrillRunner::kLeadInMs + 500);
        EXPECT_FALSE(h.Runner().Running());
        EXPECT_FALSE(h.Runner().RatingShown());
        ASSERT_EQ(h.base.dialogs.messages.size(), shown + 1);
        EXPECT_FALSE(h.base.dialogs.messages.back().empty());
    }
    // Over all the links, nothing sounded on the chord channels and nothing was logged.
    EXPECT_TRUE(ChordNoteOns(h.base.output).empty());
    EXPECT_TRUE(LoadPracticeLog(h.User()).Entries().empty());
    h.Close();
}

TEST(ProgressionExport, ABluesFileChangesChordsOnTheRightBarsAndSpeedsUpTheSecondTime) {
    // A twelve-bar blues in A, four beats a chord, at 100 and then 110: two times round.
    const std::string link =
        "Progression@Chords=I7 IV7 I7 I7 IV7 IV7 I7 I7 V7 IV7 I7 V7;Key=A;Beats=4;MM=100;"
        "MMEnd=110;MMStep=10;";
    ScratchFolder folder("kelwise-progression-export");
    const std::filesystem::path file = folder.Path() / "blues.mid";
    TDataItem profile;
    std::string error;
    ASSERT_TRUE(ExportDrill(link, file, profile, 7, error)) << error;
    testing::MidiFile midi;
    ASSERT_TRUE(testing::ReadMidiFile(testing::ReadBytes(file), midi));
    // Four beats of count-in and twelve bars at 100, then twelve at 110.
    constexpr int kBar = 4 * kExportDivision;
    ASSERT_EQ(midi.tempos.size(), 2U);
    // 60,000,000 / 100 = 600000 microseconds per beat from tick 0.
    EXPECT_EQ(midi.tempos[0], (std::pair<std::int64_t, int>{0, 600000}));
    // The second tempo starts after the count-in bar and twelve bars: 13 × kBar ticks.
    EXPECT_NEAR(static_cast<double>(midi.tempos[1].first), (1 + 12) * kBar, 2.0);
    EXPECT_EQ(midi.tempos[1].second, 60'000'000 / 110);

    // The pitch classes of A7, D7 and E7; the chord of each bar of the blues.
    const std::set<int> tonic = {9, 1, 4, 7};
    const std::set<int> sub = {2, 6, 9, 0};
    const std::set<int> dominant = {4, 8, 11, 2};
    const std::set<int>* blues[] = {&tonic, &sub,   &tonic,    &tonic, &sub,   &sub,
                                    &tonic, &tonic, &dominant, &sub,   &tonic, &dominant};
    std::vector<int> struck(24, 0);
    for (const testing::MidiEvent& e : midi.events) {
        const int channel = e.status & 0x0F;
        // Only note-ons with a nonzero velocity on channels 0 and 1 are chord notes.
        if ((e.status & 0xF0) != 0x90 || e.data2 == 0 || channel > 1) {
            continue;
        }
        ASSERT_GE(e.tick, kBar) << "a chord during the count-in";
        // Bars count from the first bar after the count-in; anything from bar 24 on is ignored.
        const auto bar = (e.tick - kBar) / kBar;
        if (bar >= 24) {
            continue;
        }
        // bar % 12 maps the second time round onto the same twelve-bar form.
        EXPECT_TRUE(blues[bar % 12]->contains(e.data1 % 12))
            << "note " << e.data1 << " in bar " << bar + 1;
        ++struck[static_cast<std::size_t>(bar)];
    }
    // Every one of the 24 bars must strike at least one chord note.
    for (std::size_t bar = 0; bar < struck.size(); ++bar) {
        EXPECT_GT(struck[bar], 0) << "bar " << bar + 1 << " is silent";
    }
}

TEST(ProgressionExport, ALinkThatDoesNotPlanWritesNoFile) {
    ScratchFolder folder("kelwise-progression-export");
    const std::filesystem::path file = folder.Path() / "none.mid";
    TDataItem profile;
    std::string error;
    // The export fails on a link that does not plan, reports a reason, and leaves no file behind.
    EXPECT_FALSE(ExportDrill("Progression@Chords=I Hx V;Key=C;", file, profile, 1, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace kelwise
