#pragma once
// Fakes for the page tests: message boxes that are recorded and a viewer that keeps what it was
// given. Header only.

#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "content/page_viewer.h"
#include "testing/scripted_dialogs.h"

namespace kelwise {

using RecordingDialogs = ScriptedDialogs;

class FakeViewer : public PageViewer {
  public:
    void LoadHtml(std::string_view html) override {
        text = html;
        ++loads;
    }
    void ScrollToSourcePosition(std::size_t position) override { scrolledTo = position; }
    int Width() const override { return 600; }
    std::string text;
    int loads = 0;
    std::size_t scrolledTo = std::string::npos;
};

}  // namespace kelwise
