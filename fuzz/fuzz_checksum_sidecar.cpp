// The checksum file beside the user's file on arbitrary bytes: no crash, and what it reads
// writes back to the same text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/checksum_sidecar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<kelwise::ChecksumSidecar> sidecar = kelwise::ChecksumSidecar::Parse(text);
    if (!sidecar) {
        return 0;
    }
    if (sidecar->Text() != text) {
        std::abort();
    }
    const std::vector<std::string> digests = sidecar->DigestsOf("KEL_User.dat");
    kelwise::Verdict(digests, std::string(64, 'a'));
    return 0;
}
