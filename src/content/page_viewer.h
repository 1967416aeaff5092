#pragma once
// What the course page engine needs of an HTML viewer. The window's HTML view implements it;
// tests use a fake that records what it was given.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kelwise {

class PageViewer {
  public:
    virtual ~PageViewer() = default;
    virtual void LoadHtml(std::string_view html) = 0;
    // Scrolls so that the place where this byte offset of the loaded text is shown is in view.
    virtual void ScrollToSourcePosition(std::size_t position) = 0;
    virtual int Width() const = 0;
};

// The handlers a viewer had before the engine took over its events; the engine falls back to
// them for what it does not handle itself. Each may be left empty.
struct ViewerHooks {
    PageViewer* viewer = nullptr;
    // Link click; returns true when handled.
    std::function<bool(std::string_view url)> click;
    // Click on a form control inside a page, with the control's click script.
    std::function<bool(std::string_view script)> objectClick;
    std::function<void(std::string_view link)> linkOver;
    // Picture request; returns true with the picture's file bytes in `picture`.
    std::function<bool(std::string_view name, std::string& picture)> imageRequest;
};

}  // namespace kelwise
