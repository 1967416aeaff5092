#pragma once
// bzip2 streams in memory, the compression of every collection entry and page source.

#include <string>
#include <string_view>

namespace kelwise {

// Decompressed bytes are delivered in reads of this size; a shorter read ends the stream.
inline constexpr std::size_t kBzip2ReadSize = 65536;

// Decompresses the first bzip2 stream of `stream` and appends its content to `out`. Bytes after
// the end of that stream are ignored. Returns false (and leaves `out` as it was) for a damaged or
// truncated stream.
bool Bzip2Decompress(std::string_view stream, std::string& out);

// Compresses `data` into one bzip2 stream. `blockSize100k` is 1..9; the collections use 1
// (the stream then begins "BZh1"). Returns false only when the library fails.
bool Bzip2Compress(std::string_view data, int blockSize100k, std::string& out);

}  // namespace kelwise
