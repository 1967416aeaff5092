/*
 * Checks placement restore and save against a real init store in a scratch folder. A table of
 * stored key sets, each with a screen width and the expected result, drives RestorePlacement with
 * every option on and a screen 1000 high. Two further tests save a placement, then check the keys
 * written and the result read back.
 */
#include "app/core/placement.h"

#include <gtest/gtest.h>

#include <map>

#include "storage/init_store.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

TEST(Placement, RestoreFollowsTheSavedKeysAndThePullsOntoTheScreen) {
    const WindowPlacement current{10, 20, 1000, 700, false};
    // clamp, position and size are all on, so every stored key and every pull onto the screen is
    // in play.
    const PlacementOptions all{true, true, true};
    struct Case {
        const char* what;
        std::map<std::string, std::string> keys;
        int screenWidth;
        std::optional<WindowPlacement> expected;
    };
    // Keys left out of a case keep the matching field of `current` (10, 20, 1000, 700).
    const Case cases[] = {
        {"nothing saved yet", {{"FSL~fmORB", "5"}}, 1600, std::nullopt},
        {"saved bounds",
         {{"FSL_SAVED~fmORB", "1"},
          {"FSL~fmORB", "100"},
          {"FST~fmORB", "50"},
          {"FSW~fmORB", "800"},
          {"FSH~fmORB", "600"},
          {"FSX~fmORB", "0"}},
         1600,
         WindowPlacement{100, 50, 800, 600, false}},
        {"maximised whatever the bounds",
         {{"FSL_SAVED~fmORB", "1"}, {"FSL~fmORB", "100"}, {"FSX~fmORB", "1"}},
         1600,
         WindowPlacement{10, 20, 1000, 700, true}},
        {"partly off the right edge",
         {{"FSL_SAVED~fmORB", "1"}, {"FSL~fmORB", "1500"}, {"FSW~fmORB", "800"}},
         1600,
         WindowPlacement{800, 20, 800, 700, false}},
        {"wider than the screen",
         {{"FSL_SAVED~fmORB", "1"}, {"FSL~fmORB", "300"}, {"FSW~fmORB", "3000"}},
         1280,
         WindowPlacement{0, 20, 1280, 700, false}},
        {"off the top left",
         {{"FSL_SAVED~fmORB", "1"}, {"FSL~fmORB", "-40"}, {"FST~fmORB", "-9"}},
         1600,
         WindowPlacement{0, 0, 1000, 700, false}},
        {"values that do not read keep the current ones",
         {{"FSL_SAVED~fmORB", "1"}, {"FSL~fmORB", "left"}, {"FSW~fmORB", ""}, {"FSX~fmORB", "yes"}},
         1600,
         WindowPlacement{10, 20, 1000, 700, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and store per case keep one case's keys from leaking into the next.
        ScratchFolder folder("kelwise-placement");
        InitStore store(folder / "kelwise.init");
        for (const auto& [key, value] : c.keys) {
            store.InitWrite(key, value);
        }
        EXPECT_EQ(RestorePlacement(store, kMainFormName, current, all, c.screenWidth, 1000),
                  c.expected);
    }
}

TEST(Placement, PositionOnlyLeavesTheSizeAndStateAlone) {
    ScratchFolder folder("kelwise-placement");
    InitStore store(folder / "kelwise.init");
    SavePlacement(store, "fmNewGroup", {700, 300, 50, 60, true}, true, false);
    // Saving without `size` writes no width key at all.
    EXPECT_EQ(store.InitRead("FSW~fmNewGroup", "none"), "none");
    const std::optional<WindowPlacement> p = RestorePlacement(
        store, "fmNewGroup", {0, 200, 400, 300, false}, {true, true, false}, 1000, 800);
    EXPECT_EQ(p, (WindowPlacement{600, 300, 400, 300, false}));
}

TEST(Placement, SavingWritesAllSixKeys) {
    ScratchFolder folder("kelwise-placement");
    InitStore store(folder / "kelwise.init");
    SavePlacement(store, kMainFormName, {1, 2, 3, 4, true}, true, true);
    EXPECT_EQ(store.InitRead("FSL_SAVED~fmORB", ""), "1");
    EXPECT_EQ(store.InitRead("FSL~fmORB", ""), "1");
    EXPECT_EQ(store.InitRead("FST~fmORB", ""), "2");
    EXPECT_EQ(store.InitRead("FSW~fmORB", ""), "3");
    EXPECT_EQ(store.InitRead("FSH~fmORB", ""), "4");
    // The maximised bool is stored as "1".
    EXPECT_EQ(store.InitRead("FSX~fmORB", ""), "1");
}

}  // namespace
}  // namespace kelwise
