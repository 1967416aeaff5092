#include "storage/error_log.h"

#include "storage/safe_file.h"

namespace kelwise {

namespace {
constexpr std::string_view kNewLine = "\r\n";
}

std::string ErrorLog::FormatRecord(int code, std::string_view text) {
    std::string number = std::to_string(code);
    if (code > 0) {
        number.insert(number.begin(), ' ');
    }
    if (number.size() < 8) {
        number.insert(0, 8 - number.size(), ' ');
    }
    return number + " : " + std::string(text);
}

void ErrorLog::LogError(int code, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!text_.empty()) {
        text_ += kNewLine;
    }
    text_ += FormatRecord(code, text);
}

std::string ErrorLog::LogText() const {
    std::lock_guard lock(mutex_);
    return text_;
}

bool ErrorLog::Empty() const {
    std::lock_guard lock(mutex_);
    return text_.empty();
}

bool ErrorLog::WriteLog(const std::string& path) {
    std::string content = LogText();
    if (content.empty()) {
        return true;
    }
    // Never through a link: the log would copy what it points to into a file of its own.
    if (std::string previous;
        ReadRegularFile(path, previous, Links::kDoNotFollow) == ReadStatus::kRead) {
        content += std::string(kNewLine) + "------" + std::string(kNewLine) + previous;
    }
    if (content.size() > kMaxFileChars) {
        content.resize(kMaxFileChars);
    }
    // Replaced in one step, so that a failed write never leaves the old log cut short.
    if (SaveFileAtomically(path, content, {{}, {}, FileAccess::kPrivate}) == SaveOutcome::kFailed) {
        LogError(-1, "Write log file");
        return false;
    }
    return true;
}

}  // namespace kelwise
