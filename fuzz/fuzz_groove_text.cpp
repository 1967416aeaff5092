// Groove texts from the user data file: reading never crashes or writes outside the groove,
// what was read writes a text that reads back to the same text, and the groove can be started.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playback/beat_clock.h"
#include "playback/groove.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kelwise::GrooveModel groove;
    kelwise::ReadGrooveText(groove, text);
    for (int row = 0; row < groove.ChannelCount(); ++row) {
        if (groove.Volume(row) < 0 || groove.Volume(row) > 127 || groove.Pan(row) < 0 ||
            groove.Pan(row) > 127 || groove.SoundChoice(row) < 0 ||
            groove.SoundChoice(row) >= kelwise::GrooveModel::SoundCount(row)) {
            std::abort();
        }
    }
    const std::string written = kelwise::WriteGrooveText(groove);
    kelwise::GrooveModel again;
    if (!kelwise::ReadGrooveText(again, written) || kelwise::WriteGrooveText(again) != written) {
        std::abort();
    }
    kelwise::BeatClock clock;
    kelwise::StartGroove(groove, clock);
    return 0;
}
