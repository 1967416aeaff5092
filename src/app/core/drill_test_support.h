#pragma once
// The application core with a drill's playback thread in lockstep with the virtual time: the
// fakes of core_test_support.h plus LockstepTiming, and helpers to find drill links on the
// pages. Header only; never part of a library.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/core/core_test_support.h"
#include "testing/lockstep_timing.h"

namespace kelwise::testing {

inline AppPlatform& WithTiming(AppPlatform& platform, PlaybackTiming& timing) {
    platform.playbackTiming = &timing;
    return platform;
}

// The first link on `page` whose target starts with `prefix`, as the viewer delivers it (the
// attribute's entities decoded).
inline std::string FindLink(std::string_view page, std::string_view prefix) {
    const std::string start = "href=\"" + std::string(prefix);
    const std::size_t at = page.find(start);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::size_t from = at + 6;
    const std::string_view raw = page.substr(from, page.find('"', from) - from);
    std::string link;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        bool decoded = false;
        for (const auto& [entity, c] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                        {"&quot;", '"'},
                                        {"&lt;", '<'},
                                        {"&gt;", '>'}}) {
            if (raw.substr(i).starts_with(entity)) {
                link += c;
                i += entity.size() - 1;
                decoded = true;
                break;
            }
        }
        if (!decoded) {
            link += raw[i];
        }
    }
    return link;
}

// The core on fakes, its playback thread on the virtual time.
class DrillHarness {
  public:
    explicit DrillHarness(const std::filesystem::path& folder)
        : base(folder), context(WithTiming(base.platform, timing)), core(context, view) {
        context.commands.SetWakeUp(
            [this] { base.scheduler.After(0, [this] { core.DrainCommands(); }); });
    }
    ~DrillHarness() { timing.Release(); }

    void Start() {
        core.FormCreate();
        core.FormShow();
        Advance(kSettleMs + kSplashCloseDelay + 10);
    }
    void Close() {
        timing.Release();
        core.FormCloseQuery();
        core.FormDestroy();
        context.Shutdown();
    }
    // Millisecond by millisecond: the scheduler's tasks, then the playback thread's share.
    void Advance(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; ++t) {
            base.scheduler.Advance(1);
            if (!timing.AdvanceTo(base.scheduler.TickMs() * 1'000'000,
                                  [this] { return context.playback.ThreadAlive(); })) {
                ADD_FAILURE() << "the playback thread kept its turn at " << base.scheduler.TickMs()
                              << " ms";
            }
        }
    }
    DrillRunner& Runner() { return core.Drill(); }
    TDAXUser& User() { return context.CurrentUser(); }
    std::string HundredLink(std::string_view prefix) {
        return FindLink(view.Page(ViewerId::Hundred).Html(), prefix);
    }

    CorePlatform base;
    LockstepTiming timing;
    FakeMainView view;
    AppContext context;
    AppCore core;
};

}  // namespace kelwise::testing
