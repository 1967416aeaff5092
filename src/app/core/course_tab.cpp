/*
 * Connects the course engine to the main window's two course viewers. The constructor loads and
 * parses the built-in course source. It sends every page load through DecorateCoursePage and hands
 * links the engine leaves over to the link handler. Show must run before the engine drives the
 * viewers: it parses again, attaches hooks for both viewers and opens the stored page. Until then
 * Refresh does nothing. Clicks and image requests from the window reach the engine together with
 * the matching viewer.
 */
#include "app/core/course_tab.h"

#include "app/core/app_context.h"
#include "app/core/course_decoration.h"
#include "app/core/page_variables.h"
#include "app/core/shell_state.h"
#include "content/built_in_content.h"
#include "practice/user_settings.h"

namespace kelwise {

CourseTab::CourseTab(AppContext& context, MainView& view, PageVariables& variables,
                     ShellState& state, Handlers handlers)
    : context_(context),
      view_(view),
      variables_(variables),
      state_(state),
      handlers_(std::move(handlers)),
      hpCourse100_(context.platform.dialogs) {
    LoadBuiltIn(hpCourse100_, "hpCourse100");
    hpCourse100_.ParseSource(false);
    hpCourse100_.OnLoadPage = [this](THtmlPages&, TLoadPageArgs& args) { HPLoadPage(args); };
    // Links that neither the engine nor the viewer's own handler took.
    hpCourse100_.OnClick = [this](PageViewer* sender, std::string_view url, bool& handled) {
        // Any sender other than the navigation bar is treated as the main page viewer.
        const ViewerId id = sender == &view_.Viewer(ViewerId::CourseNavBar) ? ViewerId::CourseNavBar
                                                                            : ViewerId::CourseMain;
        // An empty link handler leaves the link unhandled instead of being called.
        handled = handlers_.link && handlers_.link(id, url);
    };
}

void CourseTab::Show() {
    hpCourse100_.ParseSource(true);
    std::vector<ViewerHooks> hooks;
    for (const ViewerId id : {ViewerId::CourseNavBar, ViewerId::CourseMain}) {
        ViewerHooks h;
        h.viewer = &view_.Viewer(id);
        // Each hook captures its own viewer id, so the shared handler knows which viewer raised
        // the event.
        h.click = [this, id](std::string_view url) {
            return handlers_.link && handlers_.link(id, url);
        };
        // Buttons in course pages ("MIDIDEVICE_" n) are links to the dispatcher.
        h.objectClick = h.click;
        h.imageRequest = [this, id](std::string_view name, std::string& picture) {
            return handlers_.image && handlers_.image(id, name, picture);
        };
        hooks.push_back(std::move(h));
    }
    hpCourse100_.AttachViewers(hooks);
    // The engine keeps direct pointers into view_'s viewers, so the view must outlive this tab.
    hpCourse100_.HNavBar = &view_.Viewer(ViewerId::CourseNavBar);
    hpCourse100_.HPage = &view_.Viewer(ViewerId::CourseMain);
    // Set before the first page opens; Refresh and Attached both read it.
    shown_ = true;
    const int stored = Get(context_.CurrentUser(), setting::kCoursePage);
    // A stored page of 0 or below, as on a first run, falls back to page 1.
    hpCourse100_.GoToPage(stored > 0 ? stored : 1);
}

void CourseTab::Refresh() {
    // During start-up, or before Show has attached the viewers, there is nothing to refresh.
    if (!state_.StartingUp && shown_) {
        hpCourse100_.RefreshPage();
    }
}

void CourseTab::HPLoadPage(TLoadPageArgs& args) {
    CoursePageFrame frame;
    frame.lastPage = hpCourse100_.IsLastPage();
    // The footer names the page after the current one. On the last page no footer is shown, so the
    // title fetched for the page past the end goes unused.
    frame.nextTitle = PageHeading(hpCourse100_.PageTitle(hpCourse100_.CurrentPage() + 1));
    // The width is read at every load, so a Refresh after a resize lays out the reading column
    // again.
    frame.viewerWidth = view_.Viewer(ViewerId::CourseMain).Width();
    DecorateCoursePage(args, frame,
                       [this](const std::vector<std::string>& tokens, std::string& replacement) {
                           replacement = variables_.Value(tokens);
                       });
}

bool CourseTab::LinkClick(ViewerId viewer, std::string_view link) {
    return hpCourse100_.ViewerLinkClick(&view_.Viewer(viewer), link);
}

bool CourseTab::ControlClick(ViewerId viewer, std::string_view script) {
    return hpCourse100_.ViewerControlClick(&view_.Viewer(viewer), script);
}

bool CourseTab::ImageRequest(ViewerId viewer, std::string_view name, std::string& picture) {
    return hpCourse100_.ViewerImageRequest(&view_.Viewer(viewer), name, picture);
}

}  // namespace kelwise
