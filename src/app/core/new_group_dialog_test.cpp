/*
 * Drives NewGroupDialog through a fake window, a recording command sink and a manual clock, and
 * checks what the user would see. That covers the page's hints and links, the OK button and its
 * focus, the blinking caption, the window height per chord count, and what OK or Cancel leave in
 * the group list and the posted commands. The fixture loads the hundred groups first, so a chord
 * from them shows as already listed.
 */
#include "app/core/new_group_dialog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "chords/builtin_texts.h"
#include "practice/chord_groups.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

// Keeps every posted command in order, so a test can compare the whole sequence.
class RecordingCommands final : public CommandSink {
  public:
    void PostCommand(CommandCode code, int argument) override {
        posted.emplace_back(code, argument);
    }
    std::vector<std::pair<CommandCode, int>> posted;
};

// Stores what the dialog sets in plain fields; MissingPageHeight returns whatever the test puts in
// missing.
class FakeDialogWindow final : public NewGroupView {
  public:
    void SetDialogCaption(std::string_view text) override { caption = text; }
    void LoadDialogPage(std::string_view html) override { page = html; }
    int MissingPageHeight() const override { return missing; }
    int WindowHeight() const override { return height; }
    void SetWindowHeight(int h) override { height = h; }
    void SetOkEnabled(bool enabled, bool focus) override {
        ok = enabled;
        okFocused = focus;
    }
    void ShowDialog() override { visible = true; }
    void CloseDialog() override { visible = false; }

    // Starts non-empty so a test can see the dialog clear it on open.
    std::string caption = "New Chords Group";
    std::string page;
    int missing = 0;
    // Equals the designed height passed to Attach.
    int height = 182;
    bool ok = false;
    bool okFocused = false;
    bool visible = false;
};

// Chords by their fret strings; the first is one of the hundred.
constexpr std::string_view kHundredE = "Name=maj;Chord=022100;Finger=134211;Root=4;Fret=8;";
// Neither fret string is among the hundred, and the two differ in one string only.
constexpr std::string_view kOwnA = "Name=m9;Chord=-0200-;Root=9;";
constexpr std::string_view kOwnB = "Name=7;Chord=-0201-;Root=9;";

TDAXChord Chord(std::string_view text) {
    TDAXChord chord;
    chord.FromText(text);
    return chord;
}

class NewGroup : public ::testing::Test {
  protected:
    // The groups are loaded before any page is built, so the listed check can find the hundred.
    NewGroup() : dialog(groups, commands, clock, [] { return DiagramSettings(); }) {
        groups.LoadText(HundredGroupText());
        dialog.Attach(&window, 182);
    }

    // The fret strings of the dialog's chords, in order, each followed by ",".
    std::string Frets() const { return dialog.WorkingGroup().GroupKey(); }
    void Take(std::string_view text) { dialog.TakeArchiveChord(Chord(text)); }

    TGroups groups;
    RecordingCommands commands;
    ManualScheduler clock;
    FakeDialogWindow window;
    NewGroupDialog dialog;
};

TEST_F(NewGroup, HintsAndTheOkButtonFollowTheCount) {
    dialog.OpenForNew(NewGroupDialog::kNewGroup);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(dialog.Shown());
    // Gives one digit per hint in page order, 1 when found: archive clicks, the limit, own chords,
    // OK.
    const auto hints = [this] {
        std::string seen;
        for (const char* hint : {"Click on archive chords", "Minimum 2 chords, max 8.",
                                 "To use your own chords", "Click on [OK]"}) {
            seen += window.page.find(hint) != std::string::npos ? '1' : '0';
        }
        return seen;
    };
    // With no chords, every hint shows except the OK hint.
    EXPECT_EQ(hints(), "1110");
    EXPECT_FALSE(window.ok);
    Take(kHundredE);
    // With one chord, the own-chords hint goes and OK still waits for a second chord.
    EXPECT_EQ(hints(), "1100");
    EXPECT_FALSE(window.ok);
    // One of the hundred is marked, an own chord is not; a single chord has no move links.
    EXPECT_NE(window.page.find("<font color=red>Already listed!</font>"), std::string::npos);
    EXPECT_EQ(window.page.find("MOVE"), std::string::npos);
    Take(kOwnA);
    // With two chords, the OK hint appears, and since the dialog is shown, OK also takes the
    // focus.
    EXPECT_EQ(hints(), "1101");
    EXPECT_TRUE(window.ok);
    EXPECT_TRUE(window.okFocused);
    EXPECT_NE(window.page.find("Not listed<br>"), std::string::npos);
    EXPECT_NE(window.page.find("<a href=DN:0>MOVE DOWN</a>"), std::string::npos);
    EXPECT_NE(window.page.find("<a href=UP:1>MOVE UP</a>"), std::string::npos);
    EXPECT_EQ(window.page.find("UP:0"), std::string::npos);
    EXPECT_EQ(window.page.find("DN:1"), std::string::npos);
    // A new group shows no offset line.
    EXPECT_EQ(window.page.find("offset"), std::string::npos);
}

TEST_F(NewGroup, DuplicatesAndANinthChordAreIgnored) {
    dialog.OpenForNew(NewGroupDialog::kNewGroup);
    Take(kOwnA);
    Take(kOwnA);
    // The second take matches by fret string and is dropped.
    EXPECT_EQ(Frets(), "-0200-,");
    // Builds ten fret strings "-c2d0-". The case c=0, d=0 repeats kOwnA and is dropped, so seven
    // of the nine new ones fill the group to eight and the limit drops the last two.
    for (char c = '0'; c <= '4'; ++c) {
        for (char d : {'0', '1'}) {
            Take("Name=x;Chord=-" + std::string(1, c) + "2" + std::string(1, d) + "0-;");
        }
    }
    EXPECT_EQ(dialog.WorkingGroup().Count(), 8);
    // At the limit the archive hint is gone.
    EXPECT_EQ(window.page.find("Click on archive chords"), std::string::npos);
    // A study takes the same chord twice.
    dialog.OpenForNew(NewGroupDialog::kNewStudy);
    Take(kOwnA);
    Take(kOwnA);
    EXPECT_EQ(dialog.WorkingGroup().Count(), 2);
    // Studies show no listed marks at all.
    EXPECT_EQ(window.page.find("listed"), std::string::npos);
}

TEST_F(NewGroup, LinksMoveDeleteAndShiftChords) {
    struct Case {
        const char* link;
        std::string frets;    // after the click, from A, B, E
        std::string offsets;  // of the three chords (studies only)
    };
    // Each case starts from a fresh study holding A, B, E in that order with offsets 000.
    const std::string a = "-0200-,", b = "-0201-,", e = "022100,";
    // Edge moves (UP:0, DN:2), out-of-range or malformed indices, a lower-case or unknown prefix
    // and an empty name all leave the order and offsets unchanged, yet each click still reports
    // handled.
    const Case cases[] = {
        {"DEL:1", a + e, "00"},        {"DEL:0", b + e, "00"},       {"UP:2", a + e + b, "000"},
        {"UP:0", a + b + e, "000"},    {"DN:0", b + a + e, "000"},   {"DN:2", a + b + e, "000"},
        {"RIGHT:1", a + b + e, "010"}, {"LEFT:1", a + b + e, "000"}, {"DEL:3", a + b + e, "000"},
        {"DEL:-1", a + b + e, "000"},  {"DEL:x", a + b + e, "000"},  {"DEL:", a + b + e, "000"},
        {"RIGHT:9", a + b + e, "000"}, {"UP:1x", a + b + e, "000"},  {"del:0", a + b + e, "000"},
        {"MOVE:0", a + b + e, "000"},  {"", a + b + e, "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        dialog.OpenForNew(NewGroupDialog::kNewStudy);
        for (std::string_view chord : {kOwnA, kOwnB, kHundredE}) {
            Take(chord);
        }
        EXPECT_TRUE(dialog.HHotSpotClick(c.link));
        EXPECT_EQ(Frets(), c.frets);
        std::string offsets;
        for (int i = 0; i < dialog.WorkingGroup().Count(); ++i) {
            offsets += std::to_string(dialog.WorkingGroup().Get(i)->Offset);
        }
        EXPECT_EQ(offsets, c.offsets);
        // Whatever the link, the window shows the page the dialog built last.
        EXPECT_EQ(window.page, dialog.Page());
    }
}

TEST_F(NewGroup, OffsetsStayWithinZeroToFour) {
    dialog.OpenForNew(NewGroupDialog::kNewStudy);
    Take(kOwnA);
    EXPECT_NE(window.page.find("&lt;&lt; Fret+0 <a href=RIGHT:0>&gt;&gt;</a> (offset) <br>"),
              std::string::npos);
    // LEFT at 0 stays at 0; six RIGHT clicks stop at 4.
    dialog.HHotSpotClick("LEFT:0");
    EXPECT_EQ(dialog.WorkingGroup().Get(0)->Offset, 0);
    for (int i = 0; i < 6; ++i) {
        dialog.HHotSpotClick("RIGHT:0");
    }
    EXPECT_EQ(dialog.WorkingGroup().Get(0)->Offset, 4);
    // At 4 the right arrow loses its link and the left arrow gains one.
    EXPECT_NE(window.page.find("<a href=LEFT:0>&lt;&lt;</a> Fret+4 &gt;&gt; (offset) <br>"),
              std::string::npos);
}

TEST_F(NewGroup, TheCaptionBlinksUntilTheFirstChord) {
    dialog.OpenForNew(NewGroupDialog::kNewGroup);
    EXPECT_EQ(window.caption, "");
    std::string seen;
    for (int step = 0; step < 8; ++step) {
        // Each step moves the clock 250 ms, half of kBlinkMs, so each lit or dark phase spans two
        // steps.
        clock.Advance(250);
        dialog.BlinkCaption();
        seen += window.caption.empty() ? '.' : '*';
    }
    EXPECT_EQ(seen, ".**..**.");
    // The first chord ends the blinking; after that the caption stays lit however the clock moves.
    Take(kOwnA);
    EXPECT_EQ(window.caption, " Chords Group");
    for (int step = 0; step < 4; ++step) {
        clock.Advance(250);
        dialog.BlinkCaption();
        EXPECT_EQ(window.caption, " Chords Group");
    }
}

TEST_F(NewGroup, OkStoresAnAddedGroupAndCancelNothing) {
    const int before = groups.Count();
    dialog.OpenForNew(NewGroupDialog::kNewGroup);
    Take(kOwnA);
    // With one chord, OK neither stores nor posts anything.
    dialog.btnAddClick();  // one chord is too few
    EXPECT_EQ(groups.Count(), before);
    EXPECT_TRUE(commands.posted.empty());
    Take(kOwnB);
    // Cancel discards the two chords without storing them.
    dialog.btnCancelClick();
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(dialog.Shown());
    EXPECT_EQ(dialog.WorkingGroup().Count(), 0);
    EXPECT_EQ(groups.Count(), before);

    dialog.OpenForNew(NewGroupDialog::kNewGroup);
    Take(kOwnA);
    Take(kOwnB);
    dialog.btnAddClick();
    EXPECT_FALSE(window.visible);
    ASSERT_EQ(groups.Count(), before + 1);
    // The added group is appended after the existing ones and becomes the selected group.
    const TGroup& added = *groups.Get(before);
    EXPECT_EQ(added.Header, "AddG##");
    EXPECT_TRUE(added.IsAdded());
    EXPECT_EQ(added.GroupKey(), "-0200-,-0201-,");
    EXPECT_EQ(groups.Selected, before);
    // GroupAdded comes first, then the save request.
    EXPECT_EQ(commands.posted,
              (std::vector<std::pair<CommandCode, int>>{{CommandCode::GroupAdded, 0},
                                                        {CommandCode::SaveUserGroups, 0}}));
}

TEST_F(NewGroup, EachChordCountKeepsTheHeightItFirstNeeded) {
    dialog.OpenForNew(NewGroupDialog::kNewGroup);
    window.missing = 40;
    Take(kOwnA);
    // One chord whose page misses 40 makes the window 182 + 40 + 5, which is learned for one
    // chord.
    EXPECT_EQ(window.height, 182 + 45);
    window.missing = 70;
    Take(kOwnB);
    // Two chords grow the window from 227 by 70 + 5 to 302.
    EXPECT_EQ(window.height, 227 + 75);
    dialog.HHotSpotClick("DEL:1");
    // Back at one chord, the learned 227 returns even though missing is still 70, because a
    // learned count is never measured again.
    EXPECT_EQ(window.height, 227);
    dialog.HHotSpotClick("DEL:0");
    // The empty group returns to the designed height seeded by Attach.
    EXPECT_EQ(window.height, 182);
}

}  // namespace
}  // namespace kelwise
