#pragma once
// An HtmlView as the application core and the course engine see a viewer.

#include <functional>

#include "app/core/main_view.h"
#include "widgets/html_view.h"

namespace kelwise {

class HtmlPageView final : public PageView {
  public:
    explicit HtmlPageView(HtmlView& view) : view_(view) {}

    void LoadHtml(std::string_view html) override { view_.LoadHtml(html); }
    void ScrollToSourcePosition(std::size_t position) override {
        view_.ScrollToSourcePosition(position);
    }
    int Width() const override { return view_.Width(); }
    const std::string& Html() const override { return view_.Html(); }
    int ScrollPos() const override { return view_.ScrollPos(); }
    void SetScrollPos(int y) override { view_.SetScrollPos(y); }
    bool ScrollToAnchor(std::string_view name) override { return view_.ScrollToAnchor(name); }
    void ScrollToEnd() override { view_.ScrollToEnd(); }
    // The width a splitter or layout gives the viewer when there is room for it.
    void SetWidth(int width) override {
        if (OnSetWidth) {
            OnSetWidth(width);
        }
    }
    std::function<void(int width)> OnSetWidth;

    HtmlView& View() { return view_; }

  private:
    HtmlView& view_;
};

}  // namespace kelwise
