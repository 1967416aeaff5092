#pragma once
// Fakes for the application core's tests and fuzz target: a window that records what it is
// asked, the desktop, scripted keys and dialogs, a MIDI driver whose one output records every
// message on the scheduler's virtual time, and a harness that starts the core in a temporary
// data folder. Header only; never part of a library.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "app/core/app_context.h"
#include "app/core/app_core.h"
#include "app/core/main_view.h"
#include "base/platform.h"
#include "playback/recording_output.h"
#include "testing/fake_audio_input.h"
#include "testing/manual_scheduler.h"
#include "testing/scratch_folder.h"
#include "testing/scripted_dialogs.h"

namespace kelwise::testing {

// Pictures draw text: one application object for the whole run (the one that exists, else a new
// one that is never destroyed).
inline QGuiApplication& GuiApplication() {
    if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "kelwise_core_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

class FakePageView final : public PageView {
  public:
    void LoadHtml(std::string_view html) override {
        html_ = html;
        ++loads;
        scrollPos = std::min(scrollPos, static_cast<int>(html.size()));
    }
    void ScrollToSourcePosition(std::size_t) override {}
    int Width() const override { return width; }
    const std::string& Html() const override { return html_; }
    int ScrollPos() const override { return scrollPos; }
    void SetScrollPos(int y) override { scrollPos = y; }
    bool ScrollToAnchor(std::string_view name) override {
        anchor = name;
        return html_.find("<a name=" + anchor + ">") != std::string::npos;
    }
    void ScrollToEnd() override { scrollPos = static_cast<int>(html_.size()); }
    void SetWidth(int w) override { width = w; }

    int width = 600;
    int scrollPos = 0;
    int loads = 0;
    std::string anchor;

  private:
    std::string html_;
};

class FakeMainView final : public MainView {
  public:
    PageView& Viewer(ViewerId id) override { return Page(id); }
    FakePageView& Page(ViewerId id) { return viewers[static_cast<std::size_t>(id)]; }

    void SetCaption(std::string_view text) override { caption = text; }
    void ArrangeTabs() override { arranged = true; }
    int VisibleTabCount() const override { return kTabCount; }
    int ActiveTab() const override { return activeTab; }
    void SelectTab(int position) override { activeTab = position; }
    void SetFretboardVisible(bool visible) override { fretboardVisible = visible; }
    bool FretboardVisible() const override { return fretboardVisible; }
    void SetDrillPanelVisible(bool visible) override { drillPanelVisible = visible; }
    bool DrillPanelVisible() const override { return drillPanelVisible; }
    void SetFretboardWood(int w) override { wood = w; }
    void ShowArchiveChord(const TDAXChord& chord) override { archiveChord = chord.ToText(); }
    void SetArchiveButtons(const ArchiveButtons& b) override { buttons = b; }
    void SetChordDrillsVisible(bool visible) override { chordDrillsVisible = visible; }
    void SetArchiveEditing(bool editing, std::string_view name) override {
        archiveEditing = editing;
        archiveName = name;
    }
    void PopupChordMenu(std::function<void()> onDelete) override {
        chordMenu = std::move(onDelete);
    }
    void ShowFinderChord(const TDAXChord& chord) override { finderChord = chord.ToText(); }
    void RestorePlacement() override { ++placementRestored; }
    void SavePlacement() override { ++placementSaved; }
    void PrintViewer(ViewerId id) override { printed.push_back(id); }
    void SetBusy(bool on) override { busyChanges.push_back(on); }

    std::array<FakePageView, kViewerCount> viewers;
    std::string caption;
    bool arranged = false;
    int activeTab = 0;
    bool fretboardVisible = false;
    bool drillPanelVisible = true;
    int wood = -1;
    std::string archiveChord;
    std::string finderChord;
    ArchiveButtons buttons;
    bool chordDrillsVisible = false;
    bool archiveEditing = false;
    std::string archiveName;
    std::function<void()> chordMenu;
    int placementRestored = 0;
    int placementSaved = 0;
    std::vector<ViewerId> printed;
    std::vector<bool> busyChanges;
};

class FakeKeys final : public KeyState {
  public:
    bool AltDown() const override { return alt; }
    bool CtrlDown() const override { return ctrl; }
    bool alt = false;
    bool ctrl = false;
};

using kelwise::ScriptedDialogs;

class FakeDesktop final : public DesktopActions {
  public:
    bool OpenAddress(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    bool StartMixer(std::string& advice) override {
        ++mixers;
        advice = "Install pavucontrol";
        return mixerInstalled;
    }
    std::vector<std::string> opened;
    int mixers = 0;
    bool mixerInstalled = true;
};

class FakeSplash final : public SplashScreen {
  public:
    void Show() override { shown = true; }
    void Progress(std::string_view text) override { progress.emplace_back(text); }
    void Close() override { closed = true; }
    bool shown = false;
    bool closed = false;
    std::vector<std::string> progress;
};

// Milliseconds of the scheduler's virtual time, as the recording output's nanoseconds.
class SchedulerTime final : public TimeSource {
  public:
    explicit SchedulerTime(const ManualScheduler& scheduler) : scheduler_(scheduler) {}
    std::int64_t NowNs() const override { return scheduler_.TickMs() * 1'000'000; }

  private:
    const ManualScheduler& scheduler_;
};

// One output, which records into a RecordingOutput the test keeps.
class RecordingDriver final : public MidiDriver {
  public:
    explicit RecordingDriver(RecordingOutput& output) : output_(output) {}
    std::vector<MidiOutputInfo> ListOutputs() override {
        MidiOutputInfo info;
        info.Caps.ProductName = "Recorder";
        info.Caps.Technology = kTechSoftwareSynth;
        return {info};
    }
    std::unique_ptr<MidiSink> Open(int, int&, std::string& reason) override {
        if (!failWith.empty()) {
            reason = failWith;
            return nullptr;
        }
        return std::make_unique<Forward>(output_);
    }
    // Set: opening fails for this reason, as without a sound device or SoundFont.
    std::string failWith;

  private:
    class Forward final : public MidiSink {
      public:
        explicit Forward(RecordingOutput& output) : output_(output) {}
        int ShortMsg(std::uint32_t word) override { return output_.ShortMsg(word); }
        int Reset() override { return output_.Reset(); }

      private:
        RecordingOutput& output_;
    };
    RecordingOutput& output_;
};

// A Note On word's parts.
struct NoteOn {
    int channel = 0;
    int note = 0;
    int velocity = 0;
    std::int64_t ms = 0;
    bool operator==(const NoteOn&) const = default;
};

inline std::vector<NoteOn> NoteOns(const RecordingOutput& output, int channel) {
    std::vector<NoteOn> notes;
    for (const TimedMessage& m : output.Messages()) {
        const int status = static_cast<int>(m.word & 0xFF);
        if ((status & 0xF0) == 0x90 && (status & 0x0F) == channel) {
            notes.push_back({channel, static_cast<int>((m.word >> 8) & 0x7F),
                             static_cast<int>((m.word >> 16) & 0x7F), m.time / 1'000'000});
        }
    }
    return notes;
}

// Everything the core stands on, faked, in a temporary data folder.
struct CorePlatform {
    explicit CorePlatform(const std::filesystem::path& folder)
        : time(scheduler), output(time), driver(output), platform{folder,  scheduler, scheduler,
                                                                  keys,    dialogs,   driver,
                                                                  desktop, splash} {
        platform.audioInput = &audioInput;
        GuiApplication();
    }

    ManualScheduler scheduler;
    SchedulerTime time;
    RecordingOutput output;
    RecordingDriver driver;
    FakeKeys keys;
    ScriptedDialogs dialogs;
    FakeDesktop desktop;
    FakeSplash splash;
    // Offers one device, which delivers what a test feeds it.
    FakeAudioInput audioInput;
    AppPlatform platform;
};

// The core with a fake window. Commands run when the virtual time moves on, as the window's
// event loop would run them.
class CoreHarness {
  public:
    explicit CoreHarness(const std::filesystem::path& folder)
        : base(folder), context(base.platform), core(context, view) {
        context.commands.SetWakeUp(
            [this] { base.scheduler.After(0, [this] { core.DrainCommands(); }); });
    }

    // FormCreate and FormShow, then the first show's wait and the splash's close.
    void Start() {
        core.FormCreate();
        core.FormShow();
        Advance(kSettleMs + kSplashCloseDelay + 10);
    }
    // The close query, FormDestroy and the module shutdown.
    void Close() {
        core.FormCloseQuery();
        core.FormDestroy();
        context.Shutdown();
    }
    void Advance(std::int64_t ms) { base.scheduler.Advance(ms); }
    // A link click in a viewer, and what follows within `ms`.
    bool Click(ViewerId viewer, std::string_view link, std::int64_t ms = 0) {
        const bool handled = core.ViewerLinkClick(viewer, link);
        Advance(ms);
        return handled;
    }
    TDAXUser& User() { return context.CurrentUser(); }

    CorePlatform base;
    FakeMainView view;
    AppContext context;
    AppCore core;
};

}  // namespace kelwise::testing
