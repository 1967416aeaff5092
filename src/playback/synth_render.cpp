/*
 * RenderBlocks opens the offline synthesizer and hands each rendered block to a sink.
 * RenderMessages collects the blocks in memory. RenderWav turns them into 16-bit interleaved PCM
 * and streams them to an atomic file writer, behind a header sized in advance from RenderedFrames.
 * WriteWav saves an already rendered buffer in the same format.
 */
#include "playback/synth_render.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "playback/offline_synth.h"
#include "storage/byte_stream.h"
#include "storage/safe_file.h"

namespace kelwise {
namespace {

constexpr int kBlockFrames = 64;
// Samples are handed to the file in pieces of about this many bytes.
constexpr std::size_t kWriteBytes = 1 << 16;
constexpr std::size_t kWavHeaderBytes = 44;

std::string WavHeader(std::size_t frames, int sampleRate) {
    // Two channels of two bytes each: 2 frames give 8 data bytes, a RIFF size of 44 and, at 8000
    // Hz, a byte rate of 32000.
    const auto dataBytes = static_cast<std::uint32_t>(frames * 4);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::string header;
    ByteWriter out(header);
    out.WriteBytes("RIFF");
    out.WriteU32(36 + dataBytes);
    out.WriteBytes("WAVEfmt ");
    out.WriteU32(16);
    out.WriteU16(1);  // PCM
    out.WriteU16(2);  // stereo
    out.WriteU32(rate);
    out.WriteU32(rate * 4);
    out.WriteU16(4);
    out.WriteU16(16);
    out.WriteBytes("data");
    out.WriteU32(dataBytes);
    return header;
}

void AppendPcm(std::string& bytes, const float* left, const float* right, std::size_t frames) {
    ByteWriter out(bytes);
    for (std::size_t i = 0; i < frames; ++i) {
        for (float sample : {left[i], right[i]}) {
            // Clamping first keeps the scaled value within ±32767; 0.5 gives 16383.5, which lround
            // takes to 16384.
            const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
            out.WriteI16(static_cast<std::int16_t>(value));
        }
    }
}

// Renders the messages block by block into `sink`.
bool RenderBlocks(const std::vector<TimedMessage>& messages, const RenderOptions& options,
                  const FrameSink& sink, std::string& reason) {
    const std::unique_ptr<OfflineSynth> synth =
        OfflineSynth::Open(options.soundFont, options.sampleRate, reason);
    // RenderWav reads a false result with an empty reason as its own write failure.
    return synth != nullptr && synth->Stream(messages, options.tailNs, sink);
}

}  // namespace

std::size_t RenderedFrames(const std::vector<TimedMessage>& messages,
                           const RenderOptions& options) {
    // Relies on time order, since the last message is taken as the latest; with no messages only
    // the tail is rendered.
    const std::int64_t end = (messages.empty() ? 0 : messages.back().time) + options.tailNs;
    return FrameAtTime(end, options.sampleRate);
}

bool RenderMessages(const std::vector<TimedMessage>& messages, const RenderOptions& options,
                    RenderedAudio& audio, std::string& reason) {
    // Cleared first, so after a failure the audio holds no samples but still carries the requested
    // rate.
    audio = RenderedAudio{};
    audio.sampleRate = options.sampleRate;
    return RenderBlocks(
        messages, options,
        [&audio](const float* left, const float* right, std::size_t frames) {
            audio.left.insert(audio.left.end(), left, left + frames);
            audio.right.insert(audio.right.end(), right, right + frames);
            return true;
        },
        reason);
}

bool WriteWav(const std::filesystem::path& path, const RenderedAudio& audio) {
    std::string bytes = WavHeader(audio.Frames(), audio.sampleRate);
    // The frame count comes from the left channel, so the right must hold at least as many
    // samples.
    AppendPcm(bytes, audio.left.data(), audio.right.data(), audio.Frames());
    return SaveFile(path, bytes).Saved();
}

bool RenderWav(const std::vector<TimedMessage>& messages, const RenderOptions& options,
               const std::filesystem::path& path, std::string& reason,
               const std::function<void(int percent)>& progress) {
    // The header needs the data size before any sample exists, so the frame count is computed up
    // front and the header starts the first chunk.
    const std::size_t total = RenderedFrames(messages, options);
    AtomicFileWriter file(path);
    std::string pending = WavHeader(total, options.sampleRate);
    pending.reserve(kWriteBytes + kWavHeaderBytes + 4 * kBlockFrames);
    std::size_t done = 0;
    int percent = 0;
    const auto writeFailed = [&] {
        reason = "cannot write '" + path.string() + "': " + file.Reason();
        return false;
    };
    if (!file.Open()) {
        return writeFailed();
    }
    const bool rendered = RenderBlocks(
        messages, options,
        [&](const float* left, const float* right, std::size_t frames) {
            AppendPcm(pending, left, right, frames);
            if (pending.size() >= kWriteBytes) {
                if (!file.Write(pending)) {
                    return false;
                }
                pending.clear();
            }
            done += frames;
            // Reports only when the whole percentage changes: 4,410 of 441,000 frames gives 1.
            // With no frames at all it counts as 100.
            const int now = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (progress && now != percent) {
                percent = now;
                progress(percent);
            }
            return true;
        },
        reason);
    if (!rendered) {
        return reason.empty() ? writeFailed() : false;
    }
    // Flushes the last partial chunk, which with no samples is just the header, before the file
    // replaces path.
    if (!file.Write(pending) || !file.Commit()) {
        return writeFailed();
    }
    return true;
}

}  // namespace kelwise
