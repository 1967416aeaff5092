#pragma once
// Fakes for the content tests: message boxes that are recorded and a viewer that keeps what it
// was given. Header only; never part of the library.

#include <string>
#include <string_view>
#include <vector>

#include "content/page_viewer.h"
#include "storage/platform.h"

namespace kelwise {

class RecordingDialogs : public Dialogs {
  public:
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    bool Confirm(std::string_view) override { return true; }
    std::vector<std::string> messages;
};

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
