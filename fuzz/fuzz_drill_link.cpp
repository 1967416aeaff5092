// Drill links as a page or the command line gives them: reading never crashes, the drill they
// fill always has a key naming its chords, the rating page builds, and a short drill plays
// offline into a MIDI file whose chunk lengths add up. Progression links plan or say why, their
// key fits the practice log, and a short one plays offline as well.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core/drill_export.h"
#include "app/core/drill_launch.h"
#include "app/core/progression_launch.h"
#include "chords/chord_archive.h"
#include "testing/manual_scheduler.h"

namespace {

// The MIDI file's track length agrees with its size.
void CheckMidiFile(const kelwise::PlayedDrill& played) {
    const std::string file = kelwise::StandardMidiFile(played);
    const auto length = [&file](std::size_t at) {
        return (static_cast<std::size_t>(static_cast<unsigned char>(file[at])) << 24) |
               (static_cast<std::size_t>(static_cast<unsigned char>(file[at + 1])) << 16) |
               (static_cast<std::size_t>(static_cast<unsigned char>(file[at + 2])) << 8) |
               static_cast<unsigned char>(file[at + 3]);
    };
    if (file.size() < 22 || length(18) != file.size() - 22) {
        std::abort();
    }
}

void FuzzProgression(const std::string& link, std::size_t seed) {
    static const kelwise::TDAXChords& archive = []() -> const kelwise::TDAXChords& {
        static kelwise::TDAXChords built;
        built.LoadBuiltIns();
        return built;
    }();
    const kelwise::TDataItem profile;
    const auto run = kelwise::PrepareProgressionRun(link, archive, profile);
    if (!run) {
        if (run.error().message.empty()) {
            std::abort();
        }
        return;
    }
    if (run->key.empty() || run->key.find_first_of("|\n") != std::string::npos ||
        run->tempos.empty()) {
        std::abort();
    }
    // Only short runs are played: a long one takes too long for a fuzzing run.
    if (run->plan.chords.size() * run->tempos.size() * static_cast<std::size_t>(run->parsed.beats) >
        24) {
        return;
    }
    kelwise::PlayedDrill played;
    std::string error;
    if (kelwise::PlayDrillOffline(link, profile, seed, played, error)) {
        CheckMidiFile(played);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string link(reinterpret_cast<const char*>(data), size);
    if (kelwise::IsProgressionLink(link)) {
        FuzzProgression(link, size);
        return 0;
    }
    const std::optional<kelwise::DrillLinkParts> parts = kelwise::ReadDrillLink(link);
    if (!parts) {
        return 0;
    }
    if (parts->kind < 0 || parts->kind > 9) {
        std::abort();
    }
    kelwise::TDAXDrill drill;
    drill.ReadStartOptions(parts->text);
    const int maxAtoms = drill.MaxAtoms;
    drill.LoadDefinition("");
    const std::string keys =
        kelwise::FillDrillFromLink(drill, parts->kind, parts->text, parts->listForm);
    if (!parts->listForm && drill.ChordCount() != 1) {
        std::abort();
    }
    kelwise::TDataItem profile;
    kelwise::ManualScheduler clock;
    const std::string page =
        kelwise::RatingPageHtml(drill, parts->kind, kelwise::DrillKey(parts->kind, keys), link,
                                profile, clock, kelwise::DiagramSettings{});
    if (page.find("EVAL:4") == std::string::npos) {
        std::abort();
    }
    // Only short drills are played: a long one takes too long for a fuzzing run.
    if (maxAtoms >= 1 && maxAtoms <= 2) {
        kelwise::PlayedDrill played;
        std::string error;
        if (kelwise::PlayDrillOffline(link, profile, size, played, error)) {
            CheckMidiFile(played);
        }
    }
    return 0;
}
