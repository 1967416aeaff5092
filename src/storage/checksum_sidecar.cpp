/*
 * Reads and writes the lines of the checksum file and compares a file's digest with the digests
 * listed for it. Parse accepts text only when every line ends in a newline and holds a 64-digit
 * lower-case hex digest, two blanks and a plain name. Any other line rejects the whole text, while
 * empty text gives an empty sidecar. Set replaces all of a name's lines, and Text writes the lines
 * back in their stored order.
 */
#include "storage/checksum_sidecar.h"

#include <algorithm>

namespace kelwise {

namespace {

constexpr std::size_t kDigestLength = 64;
constexpr std::string_view kSeparator = "  ";

bool IsDigest(std::string_view text) {
    // Upper-case hex digits are rejected, so "A" repeated 64 times is not a digest.
    return text.size() == kDigestLength &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A name stays on its line and in the data folder.
bool IsPlainName(std::string_view name) {
    // Rejects an empty name and any slash, carriage return or line feed.
    return !name.empty() && name.find_first_of("/\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<ChecksumSidecar> ChecksumSidecar::Parse(std::string_view text) {
    ChecksumSidecar sidecar;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // A last line without its newline rejects the whole text.
            return std::nullopt;  // cut short
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::string_view digest = line.substr(0, kDigestLength);
        // The size test requires at least one character after the digest and blanks, so a line of
        // exactly 66 characters fails.
        if (line.size() <= kDigestLength + kSeparator.size() || !IsDigest(digest) ||
            line.substr(kDigestLength, kSeparator.size()) != kSeparator) {
            return std::nullopt;
        }
        const std::string_view name = line.substr(kDigestLength + kSeparator.size());
        if (!IsPlainName(name)) {
            return std::nullopt;
        }
        sidecar.lines_.emplace_back(std::string(name), std::string(digest));
    }
    return sidecar;
}

std::string ChecksumSidecar::Text() const {
    std::string text;
    for (const auto& [name, digest] : lines_) {
        text += digest;
        text += kSeparator;
        text += name;
        text += '\n';
    }
    return text;
}

std::vector<std::string> ChecksumSidecar::DigestsOf(std::string_view name) const {
    std::vector<std::string> digests;
    for (const auto& [lineName, digest] : lines_) {
        if (lineName == name) {
            digests.push_back(digest);
        }
    }
    return digests;
}

void ChecksumSidecar::Set(std::string_view name, const std::vector<std::string>& digests) {
    // The name's old lines go first. Its new lines are appended at the end, so its lines move
    // after those of every other name.
    std::erase_if(lines_, [name](const auto& line) { return line.first == name; });
    std::vector<std::string> unique;
    for (const std::string& digest : digests) {
        // Strings that are not digests are dropped without notice, and a repeated digest is listed
        // once.
        if (IsDigest(digest) && std::find(unique.begin(), unique.end(), digest) == unique.end()) {
            unique.push_back(digest);
            lines_.emplace_back(std::string(name), digest);
        }
    }
}

ChecksumVerdict Verdict(const std::vector<std::string>& listed, std::string_view digest) {
    if (listed.empty()) {
        // An empty list means unchecked, never a mismatch.
        return ChecksumVerdict::kUnchecked;
    }
    return std::find(listed.begin(), listed.end(), digest) != listed.end()
               ? ChecksumVerdict::kMatches
               : ChecksumVerdict::kMismatch;
}

}  // namespace kelwise
