/*
 * Parses a RIFF/WAVE byte buffer into one channel of float samples. ReadWav checks the 12-byte
 * header, then walks the chunks in order. ReadFormat checks a "fmt " chunk and turns it into a
 * Format. The first "data" chunk after it goes to Decode, which calls Sample once per channel and
 * averages each frame. Other chunks are skipped along with their padding byte, and ReadWavFile
 * bounds the file's size, reads it whole and puts the quoted path in front of any parse error.
 */
#include "listening/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "storage/byte_stream.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.string();
    text += "'";
    return text;
}

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;
// Format chunks with channel counts or sample rates outside these limits are refused.
constexpr int kMaxChannels = 64;
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 384000;

struct Format {
    int code = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::size_t blockAlign = 0;
};

// Fills `format` from a "fmt " chunk body, or returns false with a reason. Decode relies on the
// check that the block size is channels × bytes per sample, because it reads whole frames with no
// further bounds checks.
bool ReadFormat(std::string_view chunk, Format& format, std::string& error) {
    ByteReader in(chunk);
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    // The byte rate between the rate and the block size follows from them; it is not read.
    if (!in.ReadU16(code) || !in.ReadU16(channels) || !in.ReadU32(rate) || !in.Skip(4) ||
        !in.ReadU16(blockAlign) || !in.ReadU16(bits)) {
        error = "damaged WAV file (format chunk too short)";
        return false;
    }
    // The extensible format names the real one in the first two bytes of its sub-format,
    // after the extension's size, the valid bits and the channel mask.
    std::uint16_t subFormat = 0;
    // An extensible chunk too short to hold its sub-format keeps code 0xFFFE and is refused just
    // below as an unsupported format.
    if (code == kFormatExtensible && in.Skip(8) && in.ReadU16(subFormat)) {
        code = subFormat;
    }
    format.code = code;
    format.channels = channels;
    format.blockAlign = blockAlign;
    format.bits = bits;
    if (format.code != kFormatPcm && format.code != kFormatFloat) {
        error = "unsupported WAV format " + std::to_string(format.code) +
                " (only PCM or 32-bit float samples are read)";
        return false;
    }
    // Float samples are accepted only at 32 bits, because Sample's default branch reads 4 bytes
    // for both the 32-bit integer and the float case.
    const bool bitsOk = format.code == kFormatFloat ? format.bits == 32
                                                    : format.bits == 8 || format.bits == 16 ||
                                                          format.bits == 24 || format.bits == 32;
    if (!bitsOk) {
        error = "unsupported WAV sample size of " + std::to_string(format.bits) + " bits";
        return false;
    }
    if (format.channels < 1 || format.channels > kMaxChannels) {
        error = "damaged WAV file (" + std::to_string(format.channels) + " channels)";
        return false;
    }
    if (rate < kLowestRate || rate > kHighestRate) {
        error = "unsupported WAV sample rate " + std::to_string(rate);
        return false;
    }
    format.rate = static_cast<int>(rate);
    // Example: 2 channels of 24 bits give 2 × 3 = 6 bytes per frame, so a block size of 6 is the
    // only one accepted.
    const auto frameBytes = static_cast<std::size_t>(format.channels * (format.bits / 8));
    if (format.blockAlign != frameBytes) {
        error = "damaged WAV file (block size " + std::to_string(format.blockAlign) + ")";
        return false;
    }
    return true;
}

// The next sample; the caller has made sure that a whole frame remains.
float Sample(ByteReader& in, const Format& format) {
    // The four cases cover every size ReadFormat lets through: 8, 16 and 24 bits, with 32 bits
    // handled by the default branch.
    switch (format.bits) {
        case 8: {
            std::uint8_t raw = 0;
            in.ReadU8(raw);
            // 8-bit WAV samples are unsigned with 128 as silence, so 0x80 gives 0 and 0xC0 gives
            // 0.5.
            return (static_cast<float>(raw) - 128.0f) / 128.0f;
        }
        case 16: {
            std::int16_t value = 0;
            in.ReadI16(value);
            return static_cast<float>(value) / 32768.0f;
        }
        case 24: {
            std::uint8_t low = 0;
            std::uint16_t high = 0;
            in.ReadU8(low);
            in.ReadU16(high);
            const auto raw = static_cast<std::uint32_t>(low) | (std::uint32_t{high} << 8);
            // Shifting the 24 bits to the top and arithmetically back extends their sign: 0xC00000
            // becomes -4194304, and dividing by 2^23 gives -0.5.
            const std::int32_t value = static_cast<std::int32_t>(raw << 8) >> 8;
            return static_cast<float>(value) / 8388608.0f;
        }
        default: {
            std::uint32_t raw = 0;
            in.ReadU32(raw);
            if (format.code == kFormatFloat) {
                float value = 0.0f;
                std::memcpy(&value, &raw, sizeof value);
                // A NaN or an infinity becomes silence and other values are clipped, so 2.0 reads
                // as 1.0.
                return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) /
                                      2147483648.0);
        }
    }
}

void Decode(std::string_view data, const Format& format, WavAudio& audio) {
    // A trailing partial frame is dropped: with 2-byte frames, 5 bytes of data give 2 frames.
    const std::size_t frames = data.size() / format.blockAlign;
    ByteReader in(data);
    audio.samples.assign(frames, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < format.channels; ++c) {
            sum += Sample(in, format);
        }
        // Mixdown is a plain average, so a stereo frame of 0.5 and 0.0 becomes 0.25.
        audio.samples[f] = sum / static_cast<float>(format.channels);
    }
}

}  // namespace

bool ReadWav(std::string_view bytes, WavAudio& audio, std::string& error) {
    // Resetting first means a failure never leaves samples or a rate from an earlier call in
    // `audio`.
    audio = WavAudio{};
    ByteReader in(bytes);
    std::string_view riff;
    std::string_view wave;
    if (!in.ReadBytes(4, riff) || !in.Skip(4) || !in.ReadBytes(4, wave) || riff != "RIFF" ||
        wave != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    Format format;
    bool haveFormat = false;
    std::string_view id;
    std::uint32_t size = 0;
    while (in.ReadBytes(4, id) && in.ReadU32(size)) {
        // A chunk that claims more than the buffer holds is cut to what remains. For "data" this
        // is recorded as truncated and still decoded.
        const std::size_t available = std::min<std::size_t>(size, in.Remaining());
        std::string_view body;
        in.ReadBytes(available, body);
        if (id == "fmt ") {
            if (!ReadFormat(body, format, error)) {
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "damaged WAV file (samples before the format chunk)";
                return false;
            }
            audio.sampleRate = format.rate;
            audio.channels = format.channels;
            audio.truncated = available < size;
            Decode(body, format, audio);
            if (audio.samples.empty()) {
                error = "the WAV file holds no samples";
                return false;
            }
            // Reading stops at the first data chunk, so any chunks after it are never examined.
            return true;
        }
        // A chunk that was cut short reached the end of the buffer, so there is nothing further to
        // walk.
        if (available < size) {
            break;
        }
        // Chunks are padded to an even length.
        if (size % 2 != 0 && !in.Skip(1)) {
            break;
        }
    }
    // The loop also ends here when a chunk header is incomplete, so a trailing fragment never
    // counts as data.
    error = haveFormat ? "the WAV file holds no samples" : "damaged WAV file (no format chunk)";
    return false;
}

// The size is checked before reading, so an oversized file is refused without being loaded into
// memory.
bool ReadWavFile(const std::filesystem::path& path, WavAudio& audio, std::string& error) {
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    if (code) {
        error = "cannot read " + Quoted(path) + ": " + code.message();
        return false;
    }
    if (size > kMaxWavBytes) {
        error = Quoted(path) + " is too large to read";
        return false;
    }
    // The shared reader never blocks on a FIFO or a device named in place of a file.
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = "cannot read " + Quoted(path);
        return false;
    }
    if (!ReadWav(bytes, audio, error)) {
        error = Quoted(path) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace kelwise
