#pragma once
// SHA-256 of a byte string, for the checksums that let a load tell a damaged file from an intact
// one. Plain C++, no state between calls.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelwise {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);
// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
std::string DigestHex(const Sha256Digest& digest);

}  // namespace kelwise
