// The practice log from the user data file: reading never crashes, keeps within its caps, and
// what was read writes a text that reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "practice/practice_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int rejected = 0;
    kelwise::PracticeLog log = kelwise::PracticeLog::FromText(text, &rejected);
    if (log.Entries().size() > kelwise::PracticeLog::kMaxEntries ||
        log.FoldedDays().size() > kelwise::PracticeLog::kMaxDays || rejected < 0) {
        std::abort();
    }
    const std::string written = log.ToText();
    int again = 0;
    kelwise::PracticeLog back = kelwise::PracticeLog::FromText(written, &again);
    if (again != 0 || back.ToText() != written) {
        std::abort();
    }
    if (!log.Entries().empty()) {
        const std::string key = log.Entries().back().key;
        back.RateLast(key, 2);
        back.DayTotals();
    }
    return 0;
}
