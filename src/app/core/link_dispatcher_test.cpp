/*
 * Checks the dispatcher against RecordingActions, which writes each call as a line, so every test
 * compares the exact sequence of calls, busy and idle brackets included. The table test runs each
 * link with fresh actions and state; the other tests check what is left to the viewer, what
 * ShellState keeps and how long arguments are cut.
 */
#include "app/core/link_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/page_variables.h"
#include "app/core/shell_state.h"

namespace kelwise {
namespace {

// Every action as a line of text, in the order asked.
class RecordingActions final : public LinkActions {
  public:
    void PostCommand(CommandCode code, int argument) override {
        Add("post " + std::to_string(CodeNumber(code)) + " " + std::to_string(argument));
    }
    void ShowParamChord(std::string_view text, bool play) override {
        Add(std::string(play ? "play " : "show ") + std::string(text));
    }
    void OpenAddress(std::string_view address) override { Add("open " + std::string(address)); }
    void PrintArchive() override { Add("print"); }
    // The flags show only when true: " rating" for ratingOnly, " list" for listForm.
    void LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm) override {
        Add("launch " + std::to_string(kind) + " " + std::string(text) +
            (ratingOnly ? " rating" : "") + (listForm ? " list" : ""));
    }
    void LaunchProgression(std::string_view link, bool ratingOnly) override {
        Add("progression " + std::string(link) + (ratingOnly ? " rating" : ""));
    }
    void SetDrillDisplay(int choice) override { Add("display " + std::to_string(choice)); }
    void Evaluate(std::string_view rating) override { Add("eval " + std::string(rating)); }
    void StartMixer() override { Add("mixer"); }
    void GroupLink(std::string_view link) override { Add("groups " + std::string(link)); }
    void SetFinderKey(int key) override { Add("key " + std::to_string(key)); }
    void SetFinderType(std::string_view type) override { Add("type " + std::string(type)); }
    void ShowFinderHelp() override { Add("finder help"); }
    // CtrlDown answers with the field each row sets.
    bool CtrlDown() const override { return ctrl; }
    void BeginBusy() override { Add("busy"); }
    void EndBusy() override { Add("idle"); }
    void ShowError(std::string_view text) override { Add("error " + std::string(text)); }

    void Add(std::string line) { calls.push_back(std::move(line)); }
    std::vector<std::string> calls;
    bool ctrl = false;
};

using Calls = std::vector<std::string>;
// Built from VersionNumber itself, so expected addresses match whatever version text it returns.
const std::string kVersionItem = "v=" + VersionNumber();
// The record holds no ";FRETBOARD=", so display calls in the table come only from what a row adds.
const std::string kRecord = "Name=maj;Chord=022100;Finger=134211;Root=4;";

using enum CommandCode;

// A PostCommand call as RecordingActions writes it.
std::string Post(CommandCode code, int argument) {
    // Same format as RecordingActions::PostCommand, so expected lines compare as text.
    return "post " + std::to_string(CodeNumber(code)) + " " + std::to_string(argument);
}

struct Row {
    std::string link;
    Calls calls;
    // CourseMain by default: only the Hundred viewer diverts unmatched links to GroupLink.
    ViewerId viewer = ViewerId::CourseMain;
    bool ctrl = false;
};

TEST(LinkDispatcher, EveryRowActsOnItsLinksInTableOrder) {
    // Some rows depend on order. "ChordDrill@2" in the Hundred viewer still posts, since the drill
    // row comes before row 11, while "MSG:20,23" there goes to the group handler instead of
    // posting OpenArchiveChord. "ChordDrill@1...FRETBOARD=0" lacks the closing ';' and so changes
    // no display. "ChordDrill@" gives the error with '' since its kind is empty. "http" without a
    // colon, like the other unknown links, produces no call at all.
    const std::vector<Row> rows = {
        // 1: MIDI device buttons.
        {"MIDIDEVICE_3", {Post(MidiDeviceButton, 3)}},
        {"mididevice_12", {Post(MidiDeviceButton, 12)}},
        {"MIDIDEVICE_x", {"error 'x' is not a valid integer value"}},
        // 2: finder positions; only "FINDPLAY" written in capitals plays.
        {"FINDSEL:ADDCHORD:" + kRecord, {"show FINDSEL:ADDCHORD:" + kRecord}},
        {"FINDPLAY:ADDCHORD:" + kRecord, {"play FINDPLAY:ADDCHORD:" + kRecord}},
        {"findplay:" + kRecord, {"show findplay:" + kRecord}},
        // 3 and 4: addresses, the version added as a query item.
        {"http://kelwise.example/help", {"open http://kelwise.example/help?" + kVersionItem}},
        {"HTTP://kelwise.example/?p=2", {"open HTTP://kelwise.example/?p=2&" + kVersionItem}},
        {"https://kelwise.example", {"open https://kelwise.example?" + kVersionItem}},
        {"mailto:ana@kelwise.example", {"open mailto:ana@kelwise.example"}},
        // 5: printing, written exactly so.
        {"PRINT", {"print"}},
        {"print", {}},
        // 6: a drill link leaves the drill pending; Ctrl asks for the rating page.
        {"ChordDrill@1" + kRecord, {Post(LaunchPendingDrill, 0)}},
        {"ChordDrill@2" + kRecord,
         {Post(LaunchPendingDrill, kRatingAtOnce)},
         ViewerId::Hundred,
         true},
        {"ChordDrill@1;FRETBOARD=1;" + kRecord, {"display 1", Post(LaunchPendingDrill, 0)}},
        {"CHORDDRILL@3" + kRecord + "fretboard=2;", {"display 2", Post(LaunchPendingDrill, 0)}},
        {"ChordDrill@1" + kRecord + "FRETBOARD=0", {Post(LaunchPendingDrill, 0)}},
        {"ChordDrill@x" + kRecord, {"error 'x' is not a valid integer value"}},
        {"ChordDrill@", {"error '' is not a valid integer value"}},
        // 7: a list drill starts at once.
        {"ChordDrillX@2" + kRecord + "," + kRecord,
         {"launch 2 " + kRecord + "," + kRecord + " list"}},
        {"CHORDDRILLX@5a,b", {"launch 5 a,b rating list"}, ViewerId::Archive, true},
        // 7a: a progression link is handed on whole, also when it does not read.
        {"Progression@Chords=ii7 V7 Imaj7;Key=Bb;",
         {"progression Progression@Chords=ii7 V7 Imaj7;Key=Bb;"}},
        {"PROGRESSION@Chords=Hx;",
         {"progression PROGRESSION@Chords=Hx; rating"},
         ViewerId::CourseMain,
         true},
        // 8: ratings.
        {"EVAL:3", {"busy", "eval 3", "idle"}},
        {"EVAL:", {"busy", "eval ", "idle"}},
        // 9, 10.
        {"Mixer", {"mixer"}},
        {"CHORDVIEW:Chord=x32010;Fret=3", {"play CHORDVIEW:Chord=x32010;Fret=3"}},
        // 11: the 100 Chords page's own links; drill, rating and address links come first.
        {"MSG:20,23", {"groups MSG:20,23"}, ViewerId::Hundred},
        {"AddShortList:7", {"groups AddShortList:7"}, ViewerId::Hundred},
        {"EVAL:1", {"busy", "eval 1", "idle"}, ViewerId::Hundred},
        // 12: commands.
        {"MSG:20,23", {"busy", Post(OpenArchiveChord, 23), "idle"}},
        {"msg:141", {"busy", Post(ShowArchiveSkills, 0), "idle"}},
        {"MSG:x,1", {"error 'x' is not a valid integer value"}},
        {"MSG:20,y", {"error 'y' is not a valid integer value"}},
        // 13 to 15: the finder's selector and help.
        {"FINDER_CHORD_KEY=30", {"key 30"}, ViewerId::Find},
        {"FINDER_CHORD_KEY=F", {"error 'F' is not a valid integer value"}, ViewerId::Find},
        {"FINDER:HELP", {"finder help"}, ViewerId::FinderHelp},
        {"FINDER_CHORD_TYPE=7#9", {"type 7#9"}, ViewerId::Find},
        // 16: handled by doing nothing.
        {"http", {}},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
    };
    // Each row gets its own actions and state, so no call or remembered drill carries into the
    // next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        RecordingActions actions;
        actions.ctrl = row.ctrl;
        ShellState state;
        LinkDispatcher dispatcher(actions, state);
        // Rows that fail or match nothing still return true: only empty links and anchors are left
        // to the viewer.
        EXPECT_TRUE(dispatcher.HHotSpotClick(row.viewer, row.link));
        EXPECT_EQ(actions.calls, row.calls);
    }
}

TEST(LinkDispatcher, EmptyLinksAndAnchorsAreLeftToTheViewer) {
    RecordingActions actions;
    ShellState state;
    LinkDispatcher dispatcher(actions, state);
    // The empty link returns false before any row is tried.
    EXPECT_FALSE(dispatcher.HHotSpotClick(ViewerId::CourseMain, ""));
    // An anchor is left alone even in the Hundred viewer, before row 11 could take it.
    EXPECT_FALSE(dispatcher.HHotSpotClick(ViewerId::Hundred, "#Group3"));
    EXPECT_TRUE(actions.calls.empty());
}

TEST(LinkDispatcher, ADrillLinkIsRememberedForTheRunner) {
    RecordingActions actions;
    ShellState state;
    LinkDispatcher dispatcher(actions, state);
    const std::string link = "ChordDrill@2" + kRecord;
    // The whole link, prefix included, becomes LastDrillLink, while Pending gets the kind digit 2
    // and the text after it.
    dispatcher.HHotSpotClick(ViewerId::Archive, link);
    EXPECT_EQ(state.LastDrillLink, link);
    EXPECT_EQ(state.Pending.kind, 2);
    EXPECT_EQ(state.Pending.text, kRecord);
    EXPECT_FALSE(state.Pending.listForm);

    // A link that does not read leaves everything as it was.
    dispatcher.HHotSpotClick(ViewerId::Archive, "ChordDrill@?" + kRecord);
    // '?' does not read as the kind, so DrillLink returns before LastDrillLink is written.
    EXPECT_EQ(state.LastDrillLink, link);
}

TEST(LinkDispatcher, LongArgumentsAreCut) {
    RecordingActions actions;
    ShellState state;
    LinkDispatcher dispatcher(actions, state);
    const std::string tail(5000, 'x');
    // The tail makes the link far longer than the CHORDVIEW cut.
    dispatcher.HHotSpotClick(ViewerId::CourseMain, "CHORDVIEW:Chord=022100;" + tail);
    ASSERT_EQ(actions.calls.size(), 1u);
    // "play " and the 10-character prefix, then exactly 1001 characters of the link.
    EXPECT_EQ(actions.calls[0].size(), std::string("play CHORDVIEW:").size() + 1001);
    actions.calls.clear();
    dispatcher.HHotSpotClick(ViewerId::CourseMain, "MIDIDEVICE_12345678901");
    // After keeps 10 characters, so the 11-digit number reads as 1234567890, which fits an int.
    EXPECT_EQ(actions.calls, Calls{Post(MidiDeviceButton, 1234567890)});
}

}  // namespace
}  // namespace kelwise
