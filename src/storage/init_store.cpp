/*
 * Keeps the init file as lines in memory. Open loads it once; InitWrite and InitRead find a line
 * by a key prefix that ignores letter case, then replace, append or decode it. InitClose joins the
 * non-blank lines, saves them atomically with owner-only access, and clears the lines. open_ and
 * dirty_ say whether lines_ holds the file and whether it holds unsaved changes. After
 * BeginShutdown the close happens within the calls, so the next call reads the file again.
 */
#include "storage/init_store.h"

#include "base/escaping.h"
#include "base/platform.h"
#include "base/text_util.h"
#include "storage/params.h"
#include "storage/safe_file.h"

namespace kelwise {

InitStore::InitStore(std::filesystem::path fileName, Dialogs* dialogs, FileOps* files)
    : fileName_(std::move(fileName)), dialogs_(dialogs), files_(files) {}

std::string InitStore::EscapeValue(std::string_view value) {
    return EscapeText(value);
}

std::string InitStore::UnescapeValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Example: "a%41b" gives "aAb", "ab%4" gives "ab", and "%G1" gives an empty result.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            break;
        }
        const int high = HexDigitValue(text[i + 1]);
        const int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return "";
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

void InitStore::Open() {
    if (open_) {
        return;
    }
    lines_.clear();
    std::string bytes;
    // Any status other than kRead leaves the store empty, yet open_ is still set, so later calls
    // do not read again.
    if (ReadRegularFile(fileName_, bytes, Links::kDoNotFollow) == ReadStatus::kRead) {
        lines_ = SplitLines(bytes);
    }
    open_ = true;
    dirty_ = false;
}

// The "=" is part of the prefix, so key "Left" does not match a line "LeftPane=1".
int InitStore::FindLine(std::string_view trimmedKey) const {
    const std::string prefix = std::string(trimmedKey) + "=";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (StartsWithNoCase(lines_[i], prefix)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void InitStore::InitWrite(std::string_view key, std::string_view value) {
    const std::string_view trimmed = Trim(key);
    if (trimmed.empty()) {
        return;
    }
    Open();
    std::string line = std::string(trimmed) + "=" + EscapeValue(value);
    const int index = FindLine(trimmed);
    if (index >= 0) {
        lines_[static_cast<std::size_t>(index)] = std::move(line);
    } else {
        lines_.push_back(std::move(line));
    }
    dirty_ = true;
    // During shutdown each write is saved and the store closed at once.
    if (shutdown_) {
        InitClose();
    }
}

std::string InitStore::InitRead(std::string_view key, std::string_view fallback) {
    const std::string_view trimmed = Trim(key);
    Open();
    const int index = trimmed.empty() ? -1 : FindLine(trimmed);
    if (index < 0) {
        // During shutdown a read that finds its key leaves the store open; only a miss closes it.
        if (shutdown_) {
            InitClose();
        }
        return std::string(fallback);
    }
    const std::string& line = lines_[static_cast<std::size_t>(index)];
    // The stored key has the trimmed key's length, so the value starts right after the "=" even
    // when the letter case differs.
    return UnescapeValue(std::string_view(line).substr(trimmed.size() + 1));
}

void InitStore::InitWriteInt(std::string_view key, int value) {
    InitWrite(key, std::to_string(value));
}

void InitStore::InitWriteBool(std::string_view key, bool value) {
    InitWrite(key, value ? "1" : "0");
}

int InitStore::InitReadInt(std::string_view key, int fallback) {
    return ParseInt(InitRead(key, "")).value_or(fallback);
}

bool InitStore::InitReadBool(std::string_view key, bool fallback) {
    const std::string text = InitRead(key, "");
    if (text == "1") {
        return true;
    }
    if (text == "0") {
        return false;
    }
    return fallback;
}

bool InitStore::InitClose() {
    bool saved = true;
    if (open_ && dirty_ && !lines_.empty()) {
        std::string text;
        for (const std::string& line : lines_) {
            if (!Trim(line).empty()) {
                text += line;
                text += '\n';
            }
        }
        // Whether the save works or fails, the lines are cleared afterwards, so changes that
        // failed to save are lost; dialogs_, when given, reports the failure.
        saved = SaveFileAtomically(fileName_, text, {{}, {}, FileAccess::kPrivate}, files_) !=
                SaveOutcome::kFailed;
        if (saved) {
            dirty_ = false;
        } else if (dialogs_ != nullptr) {
            dialogs_->ShowMessage("File save error");
        }
    }
    lines_.clear();
    open_ = false;
    dirty_ = false;
    return saved;
}

}  // namespace kelwise
