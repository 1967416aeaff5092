#pragma once
// Message boxes for tests: every text is recorded, and confirmations are answered from a script
// (then with `answer` once the script is used up). Header only; never part of a library.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace kelwise {

class ScriptedDialogs final : public Dialogs {
  public:
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    bool Confirm(std::string_view text) override {
        questions.emplace_back(text);
        if (answers.empty()) {
            return answer;
        }
        const bool next = answers.front();
        answers.pop_front();
        return next;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    bool answer = true;
};

}  // namespace kelwise
