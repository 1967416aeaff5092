#include "listening/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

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
constexpr int kMaxChannels = 64;
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 384000;

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

struct Format {
    int code = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::size_t blockAlign = 0;
};

bool ReadFormat(std::string_view chunk, Format& format, std::string& error) {
    if (chunk.size() < 16) {
        error = "damaged WAV file (format chunk too short)";
        return false;
    }
    format.code = static_cast<int>(Little(chunk, 0, 2));
    format.channels = static_cast<int>(Little(chunk, 2, 2));
    const std::uint32_t rate = Little(chunk, 4, 4);
    format.blockAlign = Little(chunk, 12, 2);
    format.bits = static_cast<int>(Little(chunk, 14, 2));
    if (format.code == kFormatExtensible && chunk.size() >= 26) {
        format.code = static_cast<int>(Little(chunk, 24, 2));
    }
    if (format.code != kFormatPcm && format.code != kFormatFloat) {
        error = "unsupported WAV format " + std::to_string(format.code) +
                " (only PCM or 32-bit float samples are read)";
        return false;
    }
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
    const auto frameBytes = static_cast<std::size_t>(format.channels * (format.bits / 8));
    if (format.blockAlign != frameBytes) {
        error = "damaged WAV file (block size " + std::to_string(format.blockAlign) + ")";
        return false;
    }
    return true;
}

float Sample(std::string_view data, std::size_t at, const Format& format) {
    switch (format.bits) {
        case 8:
            return (static_cast<float>(static_cast<unsigned char>(data[at])) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(Little(data, at, 2))) / 32768.0f;
        case 24: {
            const std::uint32_t raw = Little(data, at, 3);
            const std::int32_t value = static_cast<std::int32_t>(raw << 8) >> 8;
            return static_cast<float>(value) / 8388608.0f;
        }
        default: {
            const std::uint32_t raw = Little(data, at, 4);
            if (format.code == kFormatFloat) {
                float value = 0.0f;
                std::memcpy(&value, &raw, sizeof value);
                return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) /
                                      2147483648.0);
        }
    }
}

void Decode(std::string_view data, const Format& format, WavAudio& audio) {
    const std::size_t frames = data.size() / format.blockAlign;
    const std::size_t sampleBytes = static_cast<std::size_t>(format.bits / 8);
    audio.samples.assign(frames, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < format.channels; ++c) {
            sum += Sample(data, f * format.blockAlign + static_cast<std::size_t>(c) * sampleBytes,
                          format);
        }
        audio.samples[f] = sum / static_cast<float>(format.channels);
    }
}

}  // namespace

bool ReadWav(std::string_view bytes, WavAudio& audio, std::string& error) {
    audio = WavAudio{};
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t start = at + 8;
        const std::size_t available = std::min(size, bytes.size() - start);
        const std::string_view body = bytes.substr(start, available);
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
            return true;
        }
        if (available < size) {
            break;
        }
        // Chunks are padded to an even length.
        at = start + size + (size % 2);
    }
    error = haveFormat ? "the WAV file holds no samples" : "damaged WAV file (no format chunk)";
    return false;
}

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
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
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
