#include "content/bzip2_stream.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace kelwise {

namespace {

// One decompressor over a byte range, read in blocks like a stream.
class Bzip2Reader {
  public:
    explicit Bzip2Reader(std::string_view input) {
        std::memset(&stream_, 0, sizeof stream_);
        ok_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
        stream_.next_in = const_cast<char*>(input.data());
        // Collections are far below 4 GB; a larger range is read only up to its first 4 GB.
        stream_.avail_in = static_cast<unsigned>(std::min<std::size_t>(input.size(), UINT_MAX));
    }
    ~Bzip2Reader() { BZ2_bzDecompressEnd(&stream_); }
    Bzip2Reader(const Bzip2Reader&) = delete;
    Bzip2Reader& operator=(const Bzip2Reader&) = delete;

    // Fills up to `size` bytes; returns how many, or -1 when the stream is damaged or ends early.
    long Read(char* buffer, std::size_t size) {
        if (!ok_) {
            return -1;
        }
        if (ended_) {
            return 0;
        }
        stream_.next_out = buffer;
        stream_.avail_out = static_cast<unsigned>(size);
        while (stream_.avail_out > 0) {
            const unsigned before = stream_.avail_out;
            const int result = BZ2_bzDecompress(&stream_);
            if (result == BZ_STREAM_END) {
                ended_ = true;
                break;
            }
            if (result != BZ_OK || (stream_.avail_in == 0 && stream_.avail_out == before)) {
                ok_ = false;
                return -1;
            }
        }
        return static_cast<long>(size - stream_.avail_out);
    }

  private:
    bz_stream stream_;
    bool ok_ = false;
    bool ended_ = false;
};

}  // namespace

bool Bzip2Decompress(std::string_view stream, std::string& out) {
    const std::size_t keep = out.size();
    Bzip2Reader reader(stream);
    std::string buffer(kBzip2ReadSize, '\0');
    while (true) {
        const long count = reader.Read(buffer.data(), buffer.size());
        if (count < 0) {
            out.resize(keep);
            return false;
        }
        out.append(buffer.data(), static_cast<std::size_t>(count));
        if (static_cast<std::size_t>(count) < kBzip2ReadSize) {
            return true;
        }
    }
}

bool Bzip2Compress(std::string_view data, int blockSize100k, std::string& out) {
    if (data.size() > UINT_MAX / 2) {
        return false;
    }
    // bzip2's documented worst case: 1% more plus 600 bytes.
    unsigned size = static_cast<unsigned>(data.size() + data.size() / 100 + 601);
    std::string buffer(size, '\0');
    const int result =
        BZ2_bzBuffToBuffCompress(buffer.data(), &size, const_cast<char*>(data.data()),
                                 static_cast<unsigned>(data.size()), blockSize100k, 0, 0);
    if (result != BZ_OK) {
        return false;
    }
    buffer.resize(size);
    out = std::move(buffer);
    return true;
}

}  // namespace kelwise
