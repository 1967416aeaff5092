#include "app/core/setup_tab.h"

#include <algorithm>

#include "app/core/app_core.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

// The concert-pitch offset in semitones.
constexpr int kMaxTransposition = 5;
// The MIDI device page shows the choice, then this archive chord sounds through it.
constexpr int kDeviceTestChord = 23;

}  // namespace

BasicSetup::BasicSetup(AppCore& core) : core_(core) {}

void BasicSetup::ApplyProfile() {
    AppContext& context = core_.Context();
    TDAXUser& user = context.CurrentUser();
    core_.View().SetCaption(core_.WindowCaption());
    if (!Get(user, setting::kDefaultsApplied)) {
        user.ApplyDefaults();
        Set(user, setting::kDefaultsApplied, true);
    }
    core_.Drill().SetShowChoice(std::max(0, Get(user, setting::kDrillShow)));
    context.playback.Transposition.store(
        std::clamp(Get(user, setting::kTransposition), -kMaxTransposition, kMaxTransposition));
    TVGuitar::Look look = core_.Guitar().GetLook();
    look.notation = NotationFromListPosition(Get(user, setting::kNotation));
    core_.Guitar().SetLook(look);
    ApplyFretboardLook();
}

void BasicSetup::ApplyFretboardLook() {
    const TDAXUser& user = core_.Context().CurrentUser();
    TVGuitar& guitar = core_.Guitar();
    const int view = std::max(0, Get(user, setting::kFretboardView));
    if (view != cachedView_) {
        cachedView_ = view;
        guitar.SetOption(guitar_option::kMirror, view == 1 || view == 2);
        guitar.SetOption(guitar_option::kFlip, view == 1 || view == 3);
    }
    const int wood = std::max(0, Get(user, setting::kFretboardWood));
    if (wood != cachedWood_) {
        cachedWood_ = wood;
        core_.View().SetFretboardWood(wood);
    }
    const bool nylon = Get(user, setting::kNylonStrings);
    if (nylon != guitar.Option(guitar_option::kNylon)) {
        guitar.SetOption(guitar_option::kNylon, nylon);
    }
}

void BasicSetup::SaveSettings(bool reapply) {
    TDAXUser& user = core_.Context().CurrentUser();
    Set(user, setting::kCoursePage, core_.Course().CurrentPage());
    Set(user, setting::kDrillShow, std::max(0, core_.Drill().ShowChoice()));
    if (reapply) {
        core_.PostCommand(kCmdReapplyProfile, 0);
    }
}

void BasicSetup::HandleCommand(int code, int argument) {
    if (code == kCmdReapplyProfile) {
        core_.Later().After(kReapplyDelay, [this] { ApplyProfile(); });
    } else if (code == kCmdMidiDeviceButton) {
        Set(core_.Context().CurrentUser(), setting::kMidiDevice, argument);
        core_.Course().Refresh();
        core_.PostCommand(kCmdOpenArchiveChord, kDeviceTestChord);
    }
}

std::unique_ptr<SetupTab> MakeSetupTab(AppCore& core) {
    return std::make_unique<BasicSetup>(core);
}

}  // namespace kelwise
