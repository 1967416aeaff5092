#pragma once
// The checksum file beside a data file: the SHA-256 of the bytes each file should hold, so that
// damage inside a value, which every reader would take for data, is seen. One line per file,
// 64 lower-case hexadecimal digits, two blanks and the file's name, as sha256sum writes and
// checks them. While a save is under way a name may have two lines: its old and its new content.
//
// The checksums speak for a file only when the checksum file is at least as new as it: a file
// written afterwards by a program that keeps no checksums (an earlier version) is not taken
// for a damaged one.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelwise {

class ChecksumSidecar {
  public:
    // None when the text is not made of such lines.
    static std::optional<ChecksumSidecar> Parse(std::string_view text);
    std::string Text() const;

    // The checksums listed for a file, in order.
    std::vector<std::string> DigestsOf(std::string_view name) const;
    // Lists `digests` for `name` (none: the file is not checked).
    void Set(std::string_view name, const std::vector<std::string>& digests);
    bool Empty() const { return lines_.empty(); }

  private:
    std::vector<std::pair<std::string, std::string>> lines_;  // name, digest
};

// How a file's bytes stand against the checksum file.
enum class ChecksumVerdict {
    kMatches,
    // No checksum file, none that speaks for the file, or no line for it: nothing to check.
    kUnchecked,
    kMismatch,
};

ChecksumVerdict Verdict(const std::vector<std::string>& listed, std::string_view digest);

}  // namespace kelwise
