#include "app/core/drill_export.h"

#include <algorithm>
#include <array>

#include "app/core/drill_launch.h"
#include "base/numbers.h"
#include "base/text_util.h"
#include "playback/beat_clock.h"
#include "playback/groove.h"
#include "playback/offline_player.h"
#include "playback/pattern_manager.h"
#include "playback/synth_render.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "storage/byte_stream.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

void PutVariableLength(std::string& out, std::uint32_t value) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0) {
        bytes[n++] = static_cast<char>(0x80 | (value & 0x7F));
    }
    while (n > 0) {
        out += bytes[--n];
    }
}

}  // namespace

bool PlayDrillOffline(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                      PlayedDrill& played, std::string& error) {
    const std::optional<DrillLinkParts> parts = ReadDrillLink(link);
    if (!parts) {
        error = "not a drill link: \"ChordDrill@\" or \"ChordDrillX@\", a kind digit, chords";
        return false;
    }
    if (const int chords = DrillLinkChordCount(*parts); chords > TDAXDrill::kChordLimit) {
        error = "a drill holds at most " + std::to_string(TDAXDrill::kChordLimit) +
                " chords; this link names " + std::to_string(chords);
        return false;
    }
    TDAXDrill drill;
    drill.ReadStartOptions(parts->text);
    int slot = InRangeOr(0, Get(profile, setting::kGrooveSlot), kPatternSlots - 1, 0);
    if (drill.FixedTime >= 0 && drill.FixedTime < kPatternSlots) {
        slot = drill.FixedTime;
    }
    const int maxAtoms = drill.MaxAtoms;
    drill.LoadDefinition("");
    drill.MaxAtoms = maxAtoms;
    const std::string keys = FillDrillFromLink(drill, parts->kind, parts->text, parts->listForm);

    BeatClock clock;
    GrooveModel groove;
    const Metre metre = SlotMetre(slot);
    clock.SetMetre(1, metre.beats, metre.beatDiv);
    LoadSlotGroove(groove, slot,
                   GrooveTextOrDefault(profile.GetString(PatternVariable(slot), ""), slot), clock);

    SeededRandom random(seed);
    if (!drill.CanStart(DrillSettingsFromProfile(profile), random, clock)) {
        error = "the drill has no questions";
        return false;
    }
    played.tempo =
        std::clamp(GetItemTempo(profile, DrillKey(parts->kind, keys)), kTempoLow, kTempoHigh);
    played.countInBeats = groove.Beats();
    played.beatsPerBar = groove.Beats();
    clock.SetDoubleTime(profile.GetBool(DoubleTimeVariable(slot), true));
    {
        auto state = clock.Lock();
        state->cycleEnabled = drill.IsPairType();
        state->cycleState = 1;
        state->doubleQuestion = Get(profile, setting::kDoubleQuestion);
        state->doubleAnswer = Get(profile, setting::kDoubleAnswer);
        played.steps = state->stepCount;
    }
    clock.SetTempo(played.tempo);
    clock.Reset();
    clock.LoadCurrentNotes();
    clock.MarkAllPatchesDirty();

    SeededRandom playing(seed + 1);
    OfflinePlayer player(clock, nullptr, playing);
    player.SetTransposition(InRangeOr(-5, Get(profile, setting::kTransposition), 5, 0));
    played.messages = player.Play(played.countInBeats);
    return true;
}

std::string StandardMidiFile(const PlayedDrill& played) {
    std::string track;
    // The tempo: microseconds per quarter note.
    PutVariableLength(track, 0);
    track += "\xFF\x51\x03";
    ByteWriter(track).WriteBigEndian(static_cast<std::uint32_t>(60'000'000 / played.tempo), 3);
    // The metre.
    PutVariableLength(track, 0);
    track += "\xFF\x58\x04";
    track += static_cast<char>(played.beatsPerBar);
    track += static_cast<char>(2);
    track += static_cast<char>(24);
    track += static_cast<char>(8);

    const std::int64_t perTick = 60LL * kNsPerSecond;  // ns x tempo x division per tick
    std::int64_t lastTick = 0;
    // The playback releases every note a channel might hold; the file keeps the Note Offs of
    // notes that sound.
    std::array<std::array<bool, 128>, 16> sounding{};
    for (const TimedMessage& m : played.messages) {
        const int kind = static_cast<int>(m.word & 0xF0);
        const auto channel = static_cast<std::size_t>(m.word & 0x0F);
        const auto note = static_cast<std::size_t>((m.word >> 8) & 0x7F);
        const bool noteOn = kind == 0x90 && ((m.word >> 16) & 0x7F) != 0;
        const bool noteOff = kind == 0x80 || (kind == 0x90 && !noteOn);
        if (noteOff && !sounding[channel][note]) {
            continue;
        }
        if (noteOn || noteOff) {
            sounding[channel][note] = noteOn;
        }
        const std::int64_t scaled = m.time * played.tempo * kExportDivision;
        const std::int64_t tick = (scaled + perTick / 2) / perTick;
        PutVariableLength(track,
                          static_cast<std::uint32_t>(std::max<std::int64_t>(0, tick - lastTick)));
        lastTick = std::max(lastTick, tick);
        track += static_cast<char>(m.word & 0xFF);
        track += static_cast<char>((m.word >> 8) & 0x7F);
        if (kind != 0xC0 && kind != 0xD0) {
            track += static_cast<char>((m.word >> 16) & 0x7F);
        }
    }
    PutVariableLength(track, 0);
    track += std::string("\xFF\x2F\x00", 3);

    std::string file;
    ByteWriter out(file);
    out.WriteBytes("MThd");
    out.WriteBigEndian(6, 4);
    out.WriteBigEndian(0, 2);  // format 0
    out.WriteBigEndian(1, 2);  // one track
    out.WriteBigEndian(kExportDivision, 2);
    out.WriteBytes("MTrk");
    out.WriteBigEndian(static_cast<std::uint32_t>(track.size()), 4);
    out.WriteBytes(track);
    return file;
}

bool ExportDrill(std::string_view link, const std::filesystem::path& file, const TDataItem& profile,
                 std::uint64_t seed, std::string& error,
                 const std::function<void(int percent)>& progress) {
    const std::string extension = LowerCase(file.extension().string());
    const bool midi = extension == ".mid" || extension == ".midi";
    if (!midi && extension != ".wav") {
        error = "the file must end in .mid or .wav";
        return false;
    }
    PlayedDrill played;
    if (!PlayDrillOffline(link, profile, seed, played, error)) {
        return false;
    }
    if (!midi) {
        return RenderWav(played.messages, RenderOptions{}, file, error, progress);
    }
    if (const SaveResult saved = SaveFile(file, StandardMidiFile(played)); !saved.Saved()) {
        error = "cannot write '" + file.string() + "': " + saved.Reason();
        return false;
    }
    return true;
}

}  // namespace kelwise
