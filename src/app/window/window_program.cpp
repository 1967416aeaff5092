/*
 * Runs the desktop program. ReadWindowOptions turns the command line into WindowOptions. RunWindow
 * builds the Qt application, takes the data folder's instance lock, assembles the platform
 * services and runs a Program until exec returns. A screenshot run uses the offscreen platform,
 * prints dialogs to the error stream, opens no sound device and only reports desktop actions; it
 * grabs the window after a delay, then closes it. Program owns the main window and calls
 * FormCreate, FormShow and FormDestroy around its life. Termination signals close the window
 * through EndOnSignal, so the program ends the way a user's close ends it.
 */
#include "app/window/window_program.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include "app/core/data_notices.h"
#include "app/version.h"
#include "app/window/desktop_services.h"
#include "app/window/main_window.h"
#include "app/window/splash_window.h"
#include "app/window/termination_signals.h"
#include "base/system_clock.h"
#include "base/text_util.h"
#include "content/built_in_content.h"
#include "playback/system_midi.h"
#include "storage/data_folder.h"
#include "storage/error_log.h"
#include "storage/instance_lock.h"
#include "storage/safe_file.h"
#include "widgets/qt_scheduler.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// A run without sound: the built-in synthesizer is listed, as in any run, but never opened.
class SilentDriver final : public MidiDriver {
  public:
    std::vector<MidiOutputInfo> ListOutputs() override {
        MidiOutputInfo info;
        // The built-in synthesizer is the only output listed, and Open fails for any id with
        // kMidiErrNoDevice.
        info.Id = kBuiltInSynthId;
        info.Caps.ProductName = kBuiltInSynthName;
        info.Caps.Technology = kTechSoftwareSynth;
        return {info};
    }
    std::unique_ptr<MidiSink> Open(int, int& error, std::string& reason) override {
        error = kMidiErrNoDevice;
        reason = "a run without sound";
        return nullptr;
    }
};

// The viewer a screenshot's links are followed in.
ViewerId MainViewerOf(int tab) {
    switch (tab) {
        case kTab100:
            return ViewerId::Hundred;
        case kTabArchive:
            return ViewerId::Archive;
        case kTabFinder:
            return ViewerId::Find;
        case kTabPatterns:
            return ViewerId::PatternHelp;
        case kTabProgressions:
            return ViewerId::Progressions;
        // Any other tab, the course tab included, follows links in the course viewer.
        default:
            return ViewerId::CourseMain;
    }
}

bool HasDisplay() {
    // A set QT_QPA_PLATFORM also counts, since the chosen platform plugin may need neither of the
    // other variables.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Time for a chord audition to have marked its strum on the fretboard.
constexpr int kAuditionMs = 2600;
constexpr int kSettleAfterShowMs = 200;

void TakeScreenshot(TfmORB& window, const Screenshot& shot, int& result, std::ostream& err) {
    AppCore& core = window.Core();
    core.ShowTab(shot.tab);
    for (const std::string& link : shot.clicks) {
        core.ViewerLinkClick(MainViewerOf(shot.tab), link);
    }
    // Only clicks need the longer wait, for an audition to mark its strum; a plain tab waits 200
    // ms to settle.
    const int wait = shot.clicks.empty() ? kSettleAfterShowMs : kAuditionMs;
    // shot is captured by value because the timer fires after this function returns. window,
    // result and err are captured by reference and must outlive the timer, which is tied to the
    // window.
    QTimer::singleShot(wait, &window, [&window, shot, &result, &err] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const bool drawn = window.grab().save(&buffer, "PNG");
        const SaveResult saved =
            drawn ? SaveFile(shot.file, std::string_view(png.constData(),
                                                         static_cast<std::size_t>(png.size())))
                  : SaveResult{};
        if (!saved.Saved()) {
            err << "kelwise: cannot write '" << shot.file.string() << "'"
                << (saved.error != 0 ? ": " + saved.Reason() : std::string()) << "\n";
            result = 1;
        }
        // The window is closed whether or not the file was written; a failure is carried in
        // result.
        window.close();
    });
}

// Tells on `err`, and in a box on the desktop unless nobody watches, that another program holds
// the data folder.
void RefuseSecondProgram(const std::filesystem::path& folder, long pid, bool attended,
                         std::ostream& err) {
    const std::string text = AlreadyRunningNotice(folder, pid);
    err << "kelwise: " << text << "\n" << std::flush;
    if (attended) {
        MessageBoxes boxes;
        // While the box is open, a signal closes it rather than leaving the program waiting. The
        // handler is released when this function returns.
        const TerminationSignals closeOnSignal([] { CloseOpenDialogs(); });
        boxes.ShowMessage(text);
    }
}

}  // namespace

std::optional<WindowOptions> ReadWindowOptions(const std::vector<std::string>& args,
                                               const std::filesystem::path& dataFolder,
                                               std::string& error) {
    WindowOptions options;
    options.dataFolder = dataFolder;
    std::optional<std::filesystem::path> file;
    std::vector<std::string> clicks;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // The first argument matches NOSPLASH anywhere and in any case, so "-NoSplash" also works.
        // Any later argument must be exactly --nosplash.
        if ((i == 0 && UpperCase(arg).find("NOSPLASH") != std::string::npos) ||
            arg == "--nosplash") {
            options.splash = false;
        } else if (arg == "--data-dir") {
            // The data folder is read elsewhere, so here its option and value are only skipped. A
            // trailing --data-dir with no value ends the loop.
            ++i;
        } else if (arg.starts_with("--data-dir=")) {
        } else if (arg == "--screenshot" && hasValue) {
            // An unknown tab name gives a negative index.
            const int tab = TabOfName(args[++i]);
            if (tab < 0) {
                error =
                    "--screenshot needs a tab: course, 100, archive, finder, patterns, setup or "
                    "progressions";
                return std::nullopt;
            }
            // File and clicks are filled in after the loop, because -o and --click may come before
            // or after --screenshot.
            options.screenshot = Screenshot{tab, {}, {}};
        } else if (arg == "--screenshot") {
            error =
                "--screenshot needs a tab: course, 100, archive, finder, patterns, setup or "
                "progressions";
            return std::nullopt;
        } else if (arg == "-o" && hasValue) {
            file = args[++i];
        } else if (arg == "--click" && hasValue) {
            clicks.push_back(args[++i]);
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (options.screenshot) {
        // -o shot.PNG passes because the name is lowercased for the check; -o shot.jpg fails.
        if (!file || !LowerCase(file->string()).ends_with(".png")) {
            error = "--screenshot needs -o FILE.png";
            return std::nullopt;
        }
        options.screenshot->file = *file;
        options.screenshot->clicks = std::move(clicks);
    } else if (file || !clicks.empty()) {
        error = "-o and --click belong to --screenshot";
        return std::nullopt;
    }
    return options;
}

Program::Program(AppPlatform& platform) : context_(platform) {}

Program::~Program() {
    Finish();
}

void Program::Start(std::optional<QSize> size) {
    window_ = std::make_unique<TfmORB>(context_);
    // FormCreate runs before the window is shown and FormShow after it.
    window_->Core().FormCreate();
    if (size) {
        window_->resize(*size);
        window_->show();
    } else if (window_->StartsMaximised()) {
        // The screen's free area first, for desktops without a window manager to maximise.
        if (const QScreen* screen = window_->screen()) {
            // The window is first given the screen's available area, then shown maximised.
            window_->setGeometry(screen->availableGeometry());
        }
        window_->showMaximized();
    } else {
        window_->show();
    }
    window_->FormShow();
}

std::function<void()> EndOnSignal(Program& run, MessageBoxes& dialogs, std::ostream& err) {
    return [&run, &dialogs, &err] {
        // Open boxes are answered on err and closed, so the window's close can go on. If no window
        // exists yet, nothing more happens.
        dialogs.AnswerUnattended(err);
        CloseOpenDialogs();
        if (run.HasWindow()) {
            run.Window().close();
        }
    };
}

void Program::Finish() {
    if (window_) {
        window_->FormDestroy();
        // FormDestroy runs while the window still exists. reset then deletes it, so a second
        // Finish skips both and only shuts the context down again.
        window_.reset();
    }
    context_.Shutdown();
}

int RunWindow(const WindowOptions& options, std::ostream& err) {
    const std::optional<Screenshot>& shot = options.screenshot;
    // Without a desktop to show the window on, say so instead of letting the window system abort.
    if (!shot && !HasDisplay()) {
        err << "kelwise: no desktop to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
               "set); --screenshot works without one\n";
        return 1;
    }
    // A screenshot is taken off screen.
    static char program[] = "kelwise";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    char* argv[] = {program, platformOption, offscreen, nullptr};
    // argc of 3 passes -platform offscreen to Qt only for a screenshot; otherwise Qt sees just the
    // program name. The strings are static arrays because Qt takes mutable char pointers and argv
    // must outlive the application.
    int argc = shot ? 3 : 1;
    QApplication application(argc, argv);
    QApplication::setApplicationName("kelwise");
    QApplication::setApplicationVersion(kVersion);
    QApplication::setDesktopFileName(kDesktopAppId);
    QApplication::setWindowIcon(QIcon::fromTheme("kelwise"));

    // One program per data folder, for the whole run. A folder that cannot be written has no
    // lock either; the program then says that it cannot save.
    ErrorLog folderLog;
    // The folder is created before the lock is taken for it.
    EnsureDataFolder(options.dataFolder, folderLog);
    InstanceLock lock(options.dataFolder);
    const InstanceLock::Outcome locked = lock.Acquire();
    if (locked == InstanceLock::Outcome::kHeldByOther) {
        // A screenshot run has nobody watching, so it reports only on err.
        RefuseSecondProgram(options.dataFolder, lock.HolderPid(), !shot, err);
        return 1;
    }
    if (locked == InstanceLock::Outcome::kAcquired) {
        // Leftovers are removed only after this run acquires the lock. Any other outcome skips the
        // removal and the run goes on.
        RemoveLeftovers(DataFiles{options.dataFolder});
    }

    SystemMidiDriver systemDriver;
    SilentDriver silentDriver;
    QtScheduler scheduler;
    SystemClock clock;
    QtKeyState keys;
    MessageBoxes boxes;
    QtDesktop desktop;
    // A screenshot has nobody to answer a box or to see a browser open.
    StreamDialogs printed(err);
    DryRunDesktop dryRun(err);
    TFileColl splashPictures;
    LoadBuiltIn(splashPictures, "FileColl1");
    SplashControl splash(splashPictures);
    // A screenshot run is silent and deaf.
    const std::unique_ptr<AudioInput> audioInput =
        shot ? MakeNoAudioInput(std::string(kNoAudioInputReason)) : MakeSystemAudioInput();
    // Each service is chosen here. A screenshot run gets printed dialogs, the silent driver and
    // the dry-run desktop. The last field shows the splash only for a normal run that allows it.
    AppPlatform platform{options.dataFolder,
                         scheduler,
                         clock,
                         keys,
                         shot ? static_cast<Dialogs&>(printed) : boxes,
                         shot ? static_cast<MidiDriver&>(silentDriver) : systemDriver,
                         shot ? static_cast<DesktopActions&>(dryRun) : desktop,
                         splash,
                         options.splash && !shot};
    platform.audioInput = audioInput.get();

    int result = 0;
    {
        Program run(platform);
        // Declared after run so it is destroyed first, and no signal reaches a Program being torn
        // down.
        const TerminationSignals endOnSignal(EndOnSignal(run, boxes, err));
        run.Start(shot ? std::optional<QSize>(QSize(shot->width, shot->height)) : std::nullopt);
        // The boxes take the window as parent once it exists, and drop it before Finish destroys
        // the window.
        boxes.SetParent(&run.Window());
        if (shot) {
            run.Window().SetUnattended(&err);
            // The delay covers settling and the splash closing before the screenshot's own wait
            // begins. The timer belongs to the window, so it is dropped if the window goes first.
            QTimer::singleShot(
                kSettleMs + kSplashCloseDelay + kSettleAfterShowMs, &run.Window(),
                [&run, &shot, &result, &err] { TakeScreenshot(run.Window(), *shot, result, err); });
        }
        const int code = QApplication::exec();
        // A screenshot failure recorded in result takes precedence over exec's exit code.
        result = result != 0 ? result : code;
        boxes.SetParent(nullptr);
        run.Finish();
    }
    return result;
}

}  // namespace kelwise
