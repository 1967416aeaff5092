#pragma once
// The program with its window: module start-up (with the splash window), the main window's
// creation and first show, the event loop, and the shutdown in reverse order.
//
// With a screenshot asked for, the program starts off screen and silent, shows the named tab page
// once start-up has finished (after following any links given), writes a picture of the whole
// window, and ends as at a normal exit.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QSize>

#include "app/core/app_context.h"

namespace kelwise {

class TfmORB;

struct Screenshot {
    int tab = 0;
    std::filesystem::path file;
    // Links followed in the tab's main viewer before the picture is taken.
    std::vector<std::string> clicks;
    int width = 1280;
    int height = 800;
};

struct WindowOptions {
    std::filesystem::path dataFolder;
    bool splash = true;
    std::optional<Screenshot> screenshot;
};

// Reads the window's options: "--nosplash" (or a first argument containing "NOSPLASH" in any
// letter case), "--screenshot TAB [--click LINK]... -o FILE.png"; "--data-dir DIR" is skipped
// (the caller resolves it into `dataFolder`). None, with the reason in `error`, for anything
// else.
std::optional<WindowOptions> ReadWindowOptions(const std::vector<std::string>& args,
                                               const std::filesystem::path& dataFolder,
                                               std::string& error);

// One run of the program on a platform: constructing it is the module start-up; Start creates
// and shows the window; Finish ends it. A Qt application object must exist.
class Program {
  public:
    explicit Program(AppPlatform& platform);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window's creation (FormCreate), its show (maximised unless a placement says
    // otherwise, or at `size` when given) and FormShow.
    void Start(std::optional<QSize> size = std::nullopt);
    // After the event loop: FormDestroy, the window freed, the module shutdown.
    void Finish();

    AppContext& Context() { return context_; }
    TfmORB& Window() { return *window_; }
    // False before Start and once Finish has freed the window.
    bool HasWindow() const { return window_ != nullptr; }

  private:
    AppContext context_;
    std::unique_ptr<TfmORB> window_;
};

class MessageBoxes;

// What a termination signal (the session ending, the terminal closed, Ctrl+C) does to a run:
// nobody answers dialogs any more (their texts go to `err`), open dialogs close as cancelled,
// and the window closes as the user closes it, if it is still there. After the window is gone a
// signal only lets the exit finish.
std::function<void()> EndOnSignal(Program& run, MessageBoxes& dialogs, std::ostream& err);

// Runs the program with the desktop's services; returns the process exit code. A data folder
// that another running program holds is refused, untouched.
int RunWindow(const WindowOptions& options, std::ostream& err);

}  // namespace kelwise
