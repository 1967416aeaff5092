#pragma once
// The Course tab: the course page engine "hpCourse100" with its navigation bar viewer and page
// viewer, the buttons "Back", "Forward", "Previous" and "Next", and the dressing of every page
// it shows.

#include <functional>
#include <string>
#include <string_view>

#include "app/core/main_view.h"
#include "content/html_pages.h"

namespace kelwise {

class AppContext;
class PageVariables;
struct ShellState;

class CourseTab {
  public:
    // The handlers of the two viewers for what the engine leaves to them.
    struct Handlers {
        std::function<bool(ViewerId viewer, std::string_view link)> link;
        std::function<bool(ViewerId viewer, std::string_view name, std::string& picture)> image;
    };

    CourseTab(AppContext& context, MainView& view, PageVariables& variables, ShellState& state,
              Handlers handlers);

    // Parses the course with the finished pages only, takes over the two viewers and shows the
    // page the profile stored (page 1 on a first run).
    void Show();
    // Shows the current page again (not while the program starts up).
    void Refresh();

    void btnBackClick() { hpCourse100_.GoBack(); }
    void btnFwdClick() { hpCourse100_.GoForward(); }
    void btnPrevClick() { hpCourse100_.GoPrev(); }
    void btnNextClick() { hpCourse100_.GoNext(); }

    // Events of the two viewers.
    bool LinkClick(ViewerId viewer, std::string_view link);
    bool ControlClick(ViewerId viewer, std::string_view script);
    bool ImageRequest(ViewerId viewer, std::string_view name, std::string& picture);

    // True once the engine has taken over the viewers' events.
    bool Attached() const { return shown_; }
    int CurrentPage() const { return hpCourse100_.CurrentPage(); }
    THtmlPages& Engine() { return hpCourse100_; }
    static bool IsCourseViewer(ViewerId viewer) {
        return viewer == ViewerId::CourseNavBar || viewer == ViewerId::CourseMain;
    }

  private:
    void HPLoadPage(TLoadPageArgs& args);

    AppContext& context_;
    MainView& view_;
    PageVariables& variables_;
    ShellState& state_;
    Handlers handlers_;
    THtmlPages hpCourse100_;
    bool shown_ = false;
};

}  // namespace kelwise
