#pragma once
// The error log: short records of failures that the code traps instead of raising. Records of
// this run are collected in memory and written, newest run first, when the program ends.
// Safe to call from any thread.

#include <mutex>
#include <string>
#include <string_view>

namespace kelwise {

class ErrorLog {
  public:
    static constexpr std::size_t kMaxFileChars = 16000;

    // Appends one record: the code right-aligned in 8 characters, " : " and the text.
    void LogError(int code, std::string_view text);
    // Records of this run, separated by CR LF.
    std::string LogText() const;
    bool Empty() const;

    // Puts this run's records in front of the existing file's content, separated by a "------"
    // line, keeps the first 16000 characters and writes them back. Returns false on failure
    // (recorded as code -1 "Write log file"). Does nothing when there are no records.
    bool WriteLog(const std::string& path);

    static std::string FormatRecord(int code, std::string_view text);

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace kelwise
