// Writes a WAV of rendered strums for the live-input test: an A minor shape strummed at the
// given times (seconds), with the built-in synthesizer's steel guitar.
//
//   kelwise_strum_wav FILE.wav TIME...

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "listening/strum_render.h"

int main(int argc, char** argv) {
    using namespace kelwise;
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelwise_strum_wav FILE.wav TIME...\n");
        return 2;
    }
    Strum strum;
    strum.notes = {kNoNote, 64, 60, 57, 52, 45, kNoNote};  // x02210
    strum.spreadMs = 25.0;
    std::vector<std::pair<std::int64_t, Strum>> strums;
    for (int i = 2; i < argc; ++i) {
        strums.emplace_back(static_cast<std::int64_t>(std::atof(argv[i]) * 1e9), strum);
    }
    RenderOptions options;
    options.sampleRate = 48000;
    std::string reason;
    if (!RenderWav(StrumMessages(strums), options, argv[1], reason)) {
        std::fprintf(stderr, "kelwise_strum_wav: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
