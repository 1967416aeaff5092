#pragma once
// The init store: machine-level settings (window placement and layout) as key=value lines in a
// small text file, independent of the user profile. It is read on first use, kept in memory for
// the whole run and saved once, by InitClose at shutdown. After BeginShutdown every write, and
// every read that misses, saves and closes it at once.
//
// Keys are trimmed and compared without regard to letter case. Values are stored escaped: every
// character below code 32 and every "%" as "%" and two upper-case hex digits. UI thread only.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelwise {

class Dialogs;
class FileOps;

class InitStore {
  public:
    // `dialogs` shows "File save error" when saving fails; `files` defaults to the real disk.
    explicit InitStore(std::filesystem::path fileName, Dialogs* dialogs = nullptr,
                       FileOps* files = nullptr);
    ~InitStore() = default;
    InitStore(const InitStore&) = delete;
    InitStore& operator=(const InitStore&) = delete;

    void InitWrite(std::string_view key, std::string_view value);
    std::string InitRead(std::string_view key, std::string_view fallback);
    void InitWriteInt(std::string_view key, int value);
    void InitWriteBool(std::string_view key, bool value);
    // The fallback when the stored text is not a decimal integer.
    int InitReadInt(std::string_view key, int fallback);
    // "1" is true, "0" false, anything else the fallback.
    bool InitReadBool(std::string_view key, bool fallback);

    // Saves pending changes (blank lines dropped) and closes the store. False when the save
    // failed; the store is closed either way.
    bool InitClose();
    void BeginShutdown() { shutdown_ = true; }

    bool IsOpen() const { return open_; }
    bool IsDirty() const { return dirty_; }
    const std::filesystem::path& FileName() const { return fileName_; }

    static std::string EscapeValue(std::string_view value);
    // "%" and two hex digits give that character; a "%" among the last two characters is dropped
    // with what follows it; an escape that does not parse empties the whole result.
    static std::string UnescapeValue(std::string_view text);

  private:
    void Open();
    // Index of the first line starting with key + "=", or -1.
    int FindLine(std::string_view trimmedKey) const;

    std::filesystem::path fileName_;
    Dialogs* dialogs_;
    FileOps* files_;
    std::vector<std::string> lines_;
    bool open_ = false;
    bool dirty_ = false;
    bool shutdown_ = false;
};

}  // namespace kelwise
