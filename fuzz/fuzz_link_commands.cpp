// Arbitrary links, control scripts and picture names in every viewer of a running program (the
// real core on a fake window, virtual time and a recording output): whatever a page names or a
// user types into a link, the program handles or ignores it without a crash, and the commands it
// posts run.
//
// Input: the first byte picks the viewer and the kind of event, the rest is the text. The first
// byte 0xFF sends the text to the new group dialog's viewer instead, with the dialog open and
// holding a few archive chords.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/core_test_support.h"
#include "testing/scratch_folder.h"

namespace {

using namespace kelwise;

struct Program {
    Program() : folder("kelwise-fuzz-links"), harness(folder.Path()) { harness.Start(); }
    ScratchFolder folder;
    testing::CoreHarness harness;
};

// One program for the whole run. It is never destroyed (Qt's globals may be gone by then); only
// its data folder is removed at exit.
Program& Running() {
    static Program* program = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* started = new Program;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Running().folder.Path(), error);
        });
        return started;
    }();
    return *program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    testing::CoreHarness& h = Running().harness;
    if (data[0] == 0xFF) {
        NewGroupDialog& dialog = h.core.NewGroup();
        if (!dialog.Shown() || dialog.WorkingGroup().Count() < 2) {
            dialog.OpenForNew(size % 2 == 0 ? NewGroupDialog::kNewGroup
                                            : NewGroupDialog::kNewStudy);
            for (int index : {0, 23, 40}) {
                dialog.TakeArchiveChord(*h.context.archive.Get(index));
            }
        }
        dialog.HHotSpotClick(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        return 0;
    }
    const auto viewer = static_cast<ViewerId>(data[0] % kViewerCount);
    const int kind = (data[0] / kViewerCount) % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (kind) {
        case 0:
            h.core.ViewerLinkClick(viewer, text);
            break;
        case 1: {
            std::string picture;
            h.core.ViewerImageRequest(viewer, text, picture);
            break;
        }
        case 2:
            h.core.ViewerControlClick(viewer, text);
            break;
        default:
            h.core.ViewerImageClick(viewer, text, (data[0] & 0x80) != 0);
            break;
    }
    // The posted commands and the timed work that follow, as the event loop would run them;
    // auditions and drills are silenced again so the output's record stays small.
    h.Advance(50);
    h.base.output.Clear();
    return 0;
}
