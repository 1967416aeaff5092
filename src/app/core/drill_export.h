#pragma once
// A drill for practising away from the computer: the drill a drill link would start, with the
// profile's groove, tempo and options, played offline (count-in included) and written as a
// Standard MIDI File or, through the built-in synthesizer, as a WAV file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playback/beat_clock.h"
#include "playback/recording_output.h"
#include "playback/tempo.h"
#include "practice/drill.h"
#include "storage/item_tree.h"

namespace kelwise {

// Ticks per quarter note of the files written.
inline constexpr int kExportDivision = 480;

// A tempo that takes over at `time` (ns from 0), as a progression's next time round does.
struct TempoChange {
    std::int64_t time = 0;
    int tempo = kDefaultTempo;
};

// What a drill link plays: the messages (ns from 0) and the tempo they were played at.
struct PlayedDrill {
    std::vector<TimedMessage> messages;
    int tempo = kDefaultTempo;
    int countInBeats = 4;
    int beatsPerBar = 4;
    int steps = 0;
    std::vector<TempoChange> tempoChanges;  // after `tempo`, in time order
};

// The drill of a drill link loaded into its own beat clock as a run starts it (questions built,
// cycle and double time set), with the tempo and count-in it plays at; nothing played yet.
struct PreparedDrill {
    TDAXDrill drill;
    std::unique_ptr<BeatClock> clock = std::make_unique<BeatClock>();
    PlayedDrill played;  // everything but the messages
};

// Prepares what PlayDrillOffline plays; the same link, profile and seed give the same drill.
bool PrepareDrillOffline(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                         PreparedDrill& prepared, std::string& error);

// Plays the drill of `link` with `profile`'s settings. False, with the reason, when the link is
// no drill link, names more chords than a drill holds, or the drill has no questions. A
// progression link ("Progression@...") plays its planned shapes time round after time round.
bool PlayDrillOffline(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                      PlayedDrill& played, std::string& error);

// A format 0 Standard MIDI File of the messages: the tempo, then every message at its tick, with
// each tempo change where it takes over.
std::string StandardMidiFile(const PlayedDrill& played);

// Writes `file` by its extension (".mid"/".midi" or ".wav"). False, with the reason, otherwise.
// The file is replaced only by a complete one: on any failure an existing file stays as it was
// and no part of the new one is left. A WAV file is rendered in blocks, at the same memory
// however long the drill; `progress` hears the percentage done now and then.
bool ExportDrill(std::string_view link, const std::filesystem::path& file, const TDataItem& profile,
                 std::uint64_t seed, std::string& error,
                 const std::function<void(int percent)>& progress = {});

}  // namespace kelwise
