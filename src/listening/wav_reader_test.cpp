/*
 * Tests ReadWav on byte strings built in memory, and ReadWavFile on files in a scratch folder.
 * Put, Chunk, Format, Riff and Samples16 write the little-endian fields, padded chunks and RIFF
 * header that make up a WAV file. Each case can therefore assemble exactly the layout it needs,
 * including broken and truncated ones, and check either the decoded samples or a fragment of the
 * refusal reason.
 */
#include "listening/wav_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

// Writes the low `bytes` bytes of `value`, least significant first, as WAV fields are stored.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string Chunk(std::string_view id, std::string_view body) {
    std::string out(id);
    Put(out, static_cast<std::uint32_t>(body.size()), 4);
    out += body;
    // Odd bodies get a pad byte, the same one the reader skips after an odd size. The three-byte
    // "LIST" chunk in the first test depends on this.
    if (body.size() % 2 == 1) {
        out += '\0';
    }
    return out;
}

std::string Format(int code, int channels, int rate, int bits) {
    std::string body;
    Put(body, static_cast<std::uint32_t>(code), 2);
    Put(body, static_cast<std::uint32_t>(channels), 2);
    Put(body, static_cast<std::uint32_t>(rate), 4);
    // The byte rate is written only to keep the layout standard, since the reader skips it. The
    // block size is channels × bits / 8, which the reader demands.
    Put(body, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(body, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(body, static_cast<std::uint32_t>(bits), 2);
    return Chunk("fmt ", body);
}

std::string Riff(std::string_view chunks) {
    std::string out = "RIFF";
    // The RIFF size covers "WAVE" plus the chunks. The reader skips this field, so the value is
    // not checked.
    Put(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    out += "WAVE";
    out += chunks;
    return out;
}

std::string Samples16(std::initializer_list<int> values) {
    std::string body;
    for (int v : values) {
        // Casting through uint16_t keeps a negative value's two's-complement bits, so -32768 is
        // written as 0x8000.
        Put(body, static_cast<std::uint32_t>(static_cast<std::uint16_t>(v)), 2);
    }
    return body;
}

TEST(WavReader, ReadsPcmAndFloatMixingChannelsDown) {
    WavAudio audio;
    std::string error;
    // Stereo 16-bit with a chunk before the format, which is skipped.
    ASSERT_TRUE(ReadWav(Riff(Chunk("LIST", "abc") + Format(1, 2, 44100, 16) +
                             Chunk("data", Samples16({16384, 0, -32768, -32768}))),
                        audio, error))
        << error;
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_EQ(audio.channels, 2);
    // The frames (16384, 0) and (-32768, -32768) average to 0.25 and -1.0.
    EXPECT_EQ(audio.samples, (std::vector<float>{0.25f, -1.0f}));
    EXPECT_FALSE(audio.truncated);

    std::string pcm24;
    // 0x400000 is 2^22, half of the 24-bit full scale 2^23, and 0xC00000 is its negative.
    Put(pcm24, 0x400000, 3);  // 0.5
    Put(pcm24, 0xC00000, 3);  // -0.5
    ASSERT_TRUE(ReadWav(Riff(Format(1, 1, 48000, 24) + Chunk("data", pcm24)), audio, error));
    EXPECT_EQ(audio.samples, (std::vector<float>{0.5f, -0.5f}));

    std::string floats;
    for (float f : {0.25f, 2.0f}) {
        std::uint32_t raw = 0;
        std::memcpy(&raw, &f, 4);
        Put(floats, raw, 4);
    }
    ASSERT_TRUE(ReadWav(Riff(Format(3, 1, 22050, 32) + Chunk("data", floats)), audio, error));
    EXPECT_EQ(audio.samples, (std::vector<float>{0.25f, 1.0f}));  // clipped to full scale

    // 8-bit samples are unsigned: 0x80 is silence and 0xC0 is 64 / 128 above it.
    ASSERT_TRUE(ReadWav(Riff(Format(1, 1, 8000, 8) + Chunk("data", std::string("\x80\xC0", 2))),
                        audio, error));
    EXPECT_EQ(audio.samples, (std::vector<float>{0.0f, 0.5f}));
}

TEST(WavReader, ADataChunkThatEndsEarlyGivesTheSamplesThereAre) {
    std::string file = Riff(Format(1, 1, 44100, 16) + Chunk("data", Samples16({100, 200, 300})));
    // Dropping 3 bytes leaves 3 of the 6 data bytes. That is one whole sample plus half of the
    // second, which Decode discards.
    file.resize(file.size() - 3);  // a sample and a half gone
    WavAudio audio;
    std::string error;
    ASSERT_TRUE(ReadWav(file, audio, error)) << error;
    EXPECT_EQ(audio.samples, (std::vector<float>{100.0f / 32768}));
    EXPECT_TRUE(audio.truncated);
}

TEST(WavReader, WhatIsNoReadableAudioIsRefusedWithAReason) {
    const std::string data = Chunk("data", Samples16({1, 2}));
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Each case expects ReadWav to fail with `reason` somewhere in the error text. The list covers
    // a bad header, absent or empty chunks, each ReadFormat check, and data placed before the
    // format.
    const Case cases[] = {
        {"", "not a WAV file"},
        {"RIFF\x04\0\0\0AVI ", "not a WAV file"},
        {"just some text, not audio at all", "not a WAV file"},
        {Riff(Chunk("LIST", "abcd")), "no format chunk"},
        {Riff(Format(1, 1, 44100, 16)), "holds no samples"},
        {Riff(Format(1, 1, 44100, 16) + Chunk("data", "")), "holds no samples"},
        {Riff(Format(2, 1, 44100, 16) + data), "unsupported WAV format 2"},
        {Riff(Format(1, 1, 44100, 12) + data), "sample size of 12 bits"},
        {Riff(Format(3, 1, 44100, 16) + data), "sample size of 16 bits"},
        {Riff(Format(1, 0, 44100, 16) + data), "0 channels"},
        {Riff(Format(1, 1, 100, 16) + data), "sample rate 100"},
        {Riff(Chunk("fmt ", "short") + data), "format chunk too short"},
        {Riff(data + Format(1, 1, 44100, 16)), "samples before the format chunk"},
    };
    for (const Case& c : cases) {
        WavAudio audio;
        std::string error;
        EXPECT_FALSE(ReadWav(c.bytes, audio, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // An empty `samples` shows that a refusal never leaves partly decoded audio behind.
        EXPECT_TRUE(audio.samples.empty());
    }
}

TEST(WavReader, AFileThatCannotBeReadNamesItself) {
    const ScratchFolder folder("wav-reader");
    WavAudio audio;
    std::string error;
    EXPECT_FALSE(ReadWavFile(folder.Path() / "missing.wav", audio, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
    // A folder is also refused; only the false result is checked here, not the wording.
    EXPECT_FALSE(ReadWavFile(folder.Path(), audio, error));  // a folder
    std::ofstream(folder.Path() / "text.wav") << "hello";
    EXPECT_FALSE(ReadWavFile(folder.Path() / "text.wav", audio, error));
    // The expected text is built from the same path, so it matches Quoted's form with the
    // platform's own separators.
    std::string expected = "'";
    expected += (folder.Path() / "text.wav").string();
    expected += "': not a WAV file";
    EXPECT_NE(error.find(expected), std::string::npos) << error;
}

}  // namespace
}  // namespace kelwise
