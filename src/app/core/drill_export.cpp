/*
 * Turns a drill link into a finished performance and writes it as a file. PrepareDrillOffline
 * reads the link, or hands a progression link to PrepareProgression, and loads the drill, groove
 * and metre into the prepared clock. It also fills in the tempo, count-in, bar length and step
 * count. PlayDrillOffline then plays the messages through PlayFromTheStart, using a seed derived
 * from the same one. StandardMidiFile turns nanosecond times into ticks through TickMap, which
 * adds up ticks one tempo segment at a time, and writes each tempo change where it takes over.
 * ExportDrill picks MIDI or WAV by the file's extension.
 */
#include "app/core/drill_export.h"

#include <algorithm>
#include <array>

#include "app/core/drill_launch.h"
#include "app/core/progression_launch.h"
#include "base/numbers.h"
#include "base/text_util.h"
#include "chords/chord_archive.h"
#include "playback/beat_clock.h"
#include "playback/groove.h"
#include "playback/offline_player.h"
#include "playback/pattern_manager.h"
#include "playback/synth_render.h"
#include "practice/progression_drill.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "storage/byte_stream.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

// Writes a MIDI variable-length number: seven bits per byte, the most significant group first,
// with the top bit set on every byte but the last. The groups are collected low first and then
// written in reverse. For example, 200 stores 0x48 and then 0x81, and writes 0x81 0x48. A 32-bit
// value has at most five groups, which is the size of the array.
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

// The profile's groove slot, or 0 when the stored value is not within 0..kPatternSlots-1.
int ProfileSlot(const TDataItem& profile) {
    return InRangeOr(0, Get(profile, setting::kGrooveSlot), kPatternSlots - 1, 0);
}

// Plays the drill loaded into `clock` from its start at `played.tempo`, count-in first, into
// `played.messages`; the same seed plays the same strums.
void PlayFromTheStart(BeatClock& clock, const TDataItem& profile, std::uint64_t seed,
                      PlayedDrill& played) {
    // The clock is reset, and its notes and patches reloaded, so that playing begins at the first
    // step at the played tempo.
    clock.SetTempo(played.tempo);
    clock.Reset();
    clock.LoadCurrentNotes();
    clock.MarkAllPatchesDirty();

    // Seeded with seed + 1 rather than the seed the questions were chosen with, so one seed
    // repeats both the questions and the strums.
    SeededRandom playing(seed + 1);
    OfflinePlayer player(clock, nullptr, playing);
    // A stored transposition outside -5..5 falls back to 0.
    player.SetTransposition(InRangeOr(-5, Get(profile, setting::kTransposition), 5, 0));
    played.messages = player.Play(played.countInBeats);
}

// The progression of `link`, planned from the built-in chords and the profile's own, played
// with the profile's groove: every chord its beats, the tempo of each time round from its
// first bar.
bool PrepareProgression(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                        PreparedDrill& prepared, std::string& error) {
    BeatClock& clock = *prepared.clock;
    TDAXDrill& drill = prepared.drill;
    PlayedDrill& played = prepared.played;
    // Both the built-in chords and the profile's own are loaded, so the link may name either.
    TDAXChords archive;
    archive.LoadBuiltIns();
    archive.LoadUserChords(Get(profile, setting::kUserChords));
    const Parsed<ProgressionRun> run = PrepareProgressionRun(link, archive, profile);
    if (!run) {
        error = run.error().message;
        return false;
    }
    const int slot = ProfileSlot(profile);
    GrooveModel groove;
    LoadSlotGroove(groove, slot,
                   GrooveTextOrDefault(profile.GetString(PatternVariable(slot), ""), slot), clock);
    // The bar length comes from the progression's beats together with the groove's beats, and the
    // clock takes it before the drill is loaded.
    const ProgressionMetre metre = ProgressionMetreOf(run->parsed.beats, groove.Beats());
    clock.SetMetre(1, metre.beatsPerBar, groove.BeatDiv());

    // Clears any earlier definition before the planned chords go in.
    drill.LoadDefinition("");
    if (!LoadProgressionDrill(drill, run->plan, run->tempos, metre,
                              DrillSettingsFromProfile(profile).diagrams, error)) {
        return false;
    }
    SeededRandom random(seed);
    // CanStart builds the questions with the seeded random source; false means no step to play.
    if (!drill.CanStart(DrillSettingsFromProfile(profile), random, clock)) {
        error = "the progression has nothing to play";
        return false;
    }
    played.tempo = run->startTempo;
    played.countInBeats = groove.Beats();
    played.beatsPerBar = metre.beatsPerBar;
    // The step count is read under the clock's lock.
    played.steps = clock.Lock()->stepCount;
    // Each round starts after the count-in and the rounds before it.
    const std::int64_t beatsPerRound =
        static_cast<std::int64_t>(run->plan.chords.size()) * metre.barsPerChord * metre.beatsPerBar;
    // Count-in length in ns is beats × 60 s / tempo. For example, 4 beats at 120 gives
    // 2,000,000,000 ns.
    std::int64_t start = played.countInBeats * 60 * kNsPerSecond / played.tempo;
    // Each round starts after the previous round's beats at that round's tempo. For example, 4
    // chords × 1 bar × 4 beats = 16 beats, which is 9.6 s at 100. A change is recorded only when
    // the tempo differs.
    for (std::size_t round = 1; round < run->tempos.size(); ++round) {
        start += beatsPerRound * 60 * kNsPerSecond / run->tempos[round - 1];
        if (run->tempos[round] != run->tempos[round - 1]) {
            played.tempoChanges.push_back({start, run->tempos[round]});
        }
    }
    // Progressions play without double time.
    clock.SetDoubleTime(false);
    return true;
}

// Ticks from nanoseconds through the tempo map: each tempo counts from where it takes over.
class TickMap {
  public:
    // The first segment starts at time 0 and tick 0 at the base tempo, and each later one starts
    // at the tick the previous segment reaches at its time. A change earlier than the last
    // segment, or with a tempo of 0 or less, is skipped, which keeps the segments in time order.
    explicit TickMap(const PlayedDrill& played) {
        segments_.push_back({0, played.tempo, 0});
        for (const TempoChange& change : played.tempoChanges) {
            const Segment& last = segments_.back();
            if (change.time < last.time || change.tempo <= 0) {
                continue;
            }
            segments_.push_back({change.time, change.tempo, TickAt(last, change.time)});
        }
    }
    // Takes the last segment that starts at or before `time`. Because the segments are in time
    // order, this is the latest one. A negative time uses the first segment and gives its tick.
    std::int64_t Tick(std::int64_t time) const {
        const Segment* segment = &segments_.front();
        for (const Segment& s : segments_) {
            if (s.time <= time) {
                segment = &s;
            }
        }
        return TickAt(*segment, time);
    }
    // The tempo changes after the first, with their ticks.
    std::vector<std::pair<std::int64_t, int>> Changes() const {
        std::vector<std::pair<std::int64_t, int>> changes;
        for (std::size_t i = 1; i < segments_.size(); ++i) {
            changes.emplace_back(segments_[i].tick, segments_[i].tempo);
        }
        return changes;
    }

  private:
    struct Segment {
        std::int64_t time = 0;
        int tempo = kDefaultTempo;
        std::int64_t tick = 0;
    };
    // Ticks = elapsed ns × tempo × division / 60e9, rounded to the nearest. For example, 0.5 s at
    // 120 with 480 ticks per quarter gives 480 ticks, one quarter note.
    static std::int64_t TickAt(const Segment& s, std::int64_t time) {
        const std::int64_t perTick = 60LL * kNsPerSecond;  // ns x tempo x division per tick
        const std::int64_t scaled =
            std::max<std::int64_t>(0, time - s.time) * s.tempo * kExportDivision;
        return s.tick + (scaled + perTick / 2) / perTick;
    }
    std::vector<Segment> segments_;
};

// A Set Tempo meta event, FF 51 03, followed by microseconds per quarter note in three bytes. At
// 120 this is 500,000.
void PutTempo(std::string& track, int tempo) {
    track += "\xFF\x51\x03";
    ByteWriter(track).WriteBigEndian(static_cast<std::uint32_t>(60'000'000 / tempo), 3);
}

}  // namespace

// Progression links take their own path; every other link must be a chord drill link.
bool PrepareDrillOffline(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                         PreparedDrill& prepared, std::string& error) {
    if (IsProgressionLink(link)) {
        return PrepareProgression(link, profile, seed, prepared, error);
    }
    BeatClock& clock = *prepared.clock;
    TDAXDrill& drill = prepared.drill;
    PlayedDrill& played = prepared.played;
    const std::optional<DrillLinkParts> parts = ReadDrillLink(link);
    if (!parts) {
        error = "not a drill link: \"ChordDrill@\" or \"ChordDrillX@\", a kind digit, chords";
        return false;
    }
    // The chord count is checked before anything is loaded into the drill.
    if (const int chords = DrillLinkChordCount(*parts); chords > TDAXDrill::kChordLimit) {
        error = "a drill holds at most " + std::to_string(TDAXDrill::kChordLimit) +
                " chords; this link names " + std::to_string(chords);
        return false;
    }
    // Start options are read first so that FixedTime can choose the slot and MaxAtoms is known.
    // LoadDefinition("") resets the drill, so MaxAtoms is saved and put back around it.
    drill.ReadStartOptions(parts->text);
    int slot = ProfileSlot(profile);
    if (drill.FixedTime >= 0 && drill.FixedTime < kPatternSlots) {
        slot = drill.FixedTime;
    }
    const int maxAtoms = drill.MaxAtoms;
    drill.LoadDefinition("");
    drill.MaxAtoms = maxAtoms;
    const std::string keys = FillDrillFromLink(drill, parts->kind, parts->text, parts->listForm);

    GrooveModel groove;
    // The slot's metre is set on the clock before its groove is loaded.
    const Metre metre = SlotMetre(slot);
    clock.SetMetre(1, metre.beats, metre.beatDiv);
    LoadSlotGroove(groove, slot,
                   GrooveTextOrDefault(profile.GetString(PatternVariable(slot), ""), slot), clock);

    SeededRandom random(seed);
    if (!drill.CanStart(DrillSettingsFromProfile(profile), random, clock)) {
        error = "the drill has no questions";
        return false;
    }
    // The tempo stored under the drill's key, clamped to kTempoLow..kTempoHigh.
    played.tempo =
        std::clamp(GetItemTempo(profile, DrillKey(parts->kind, keys)), kTempoLow, kTempoHigh);
    played.countInBeats = groove.Beats();
    played.beatsPerBar = groove.Beats();
    // Double time is read per slot and defaults to on.
    clock.SetDoubleTime(profile.GetBool(DoubleTimeVariable(slot), true));
    {
        // Cycle mode only for pair drills. The question and answer doubling come from the profile,
        // all set under one lock.
        auto state = clock.Lock();
        state->cycleEnabled = drill.IsPairType();
        state->cycleState = 1;
        state->doubleQuestion = Get(profile, setting::kDoubleQuestion);
        state->doubleAnswer = Get(profile, setting::kDoubleAnswer);
        played.steps = state->stepCount;
    }
    return true;
}

bool PlayDrillOffline(std::string_view link, const TDataItem& profile, std::uint64_t seed,
                      PlayedDrill& played, std::string& error) {
    PreparedDrill prepared;
    if (!PrepareDrillOffline(link, profile, seed, prepared, error)) {
        return false;
    }
    // `played` takes everything but the messages; PlayFromTheStart fills those in with the
    // prepared clock.
    played = std::move(prepared.played);
    PlayFromTheStart(*prepared.clock, profile, seed, played);
    return true;
}

std::string StandardMidiFile(const PlayedDrill& played) {
    std::string track;
    // The tempo: microseconds per quarter note.
    PutVariableLength(track, 0);
    PutTempo(track, played.tempo);
    // The metre.
    PutVariableLength(track, 0);
    // Time Signature meta event: beatsPerBar over 2^2 (quarter notes), 24 MIDI clocks per click, 8
    // thirty-seconds per quarter.
    track += "\xFF\x58\x04";
    track += static_cast<char>(played.beatsPerBar);
    track += static_cast<char>(2);
    track += static_cast<char>(24);
    track += static_cast<char>(8);

    const TickMap ticks(played);
    const std::vector<std::pair<std::int64_t, int>> changes = ticks.Changes();
    std::size_t nextChange = 0;
    std::int64_t lastTick = 0;
    // The playback releases every note a channel might hold; the file keeps the Note Offs of
    // notes that sound.
    std::array<std::array<bool, 128>, 16> sounding{};
    for (const TimedMessage& m : played.messages) {
        const int kind = static_cast<int>(m.word & 0xF0);
        const auto channel = static_cast<std::size_t>(m.word & 0x0F);
        const auto note = static_cast<std::size_t>((m.word >> 8) & 0x7F);
        // A Note On with velocity 0 counts as a Note Off.
        const bool noteOn = kind == 0x90 && ((m.word >> 16) & 0x7F) != 0;
        const bool noteOff = kind == 0x80 || (kind == 0x90 && !noteOn);
        if (noteOff && !sounding[channel][note]) {
            continue;
        }
        if (noteOn || noteOff) {
            sounding[channel][note] = noteOn;
        }
        const std::int64_t tick = ticks.Tick(m.time);
        // Tempo changes at or before this message's tick are written first. `at` never goes below
        // lastTick, so each delta stays non-negative.
        for (; nextChange < changes.size() && changes[nextChange].first <= tick; ++nextChange) {
            const std::int64_t at = std::max(lastTick, changes[nextChange].first);
            PutVariableLength(track, static_cast<std::uint32_t>(at - lastTick));
            PutTempo(track, changes[nextChange].second);
            lastTick = at;
        }
        // The delta is clamped at 0, and lastTick only moves forward.
        PutVariableLength(track,
                          static_cast<std::uint32_t>(std::max<std::int64_t>(0, tick - lastTick)));
        lastTick = std::max(lastTick, tick);
        track += static_cast<char>(m.word & 0xFF);
        track += static_cast<char>((m.word >> 8) & 0x7F);
        // Program Change (0xC0) and Channel Pressure (0xD0) carry a single data byte; all others
        // carry two.
        if (kind != 0xC0 && kind != 0xD0) {
            track += static_cast<char>((m.word >> 16) & 0x7F);
        }
    }
    // End of Track meta event.
    PutVariableLength(track, 0);
    track += std::string("\xFF\x2F\x00", 3);

    // Header chunk: length 6, format 0, one track, kExportDivision ticks per quarter; then the
    // track chunk with its byte length.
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
    // The extension is lowered, so ".MID" and ".Wav" are accepted.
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
        // WAV goes through RenderWav with default render options, passing `progress` on.
        return RenderWav(played.messages, RenderOptions{}, file, error, progress);
    }
    if (const SaveResult saved = SaveFile(file, StandardMidiFile(played)); !saved.Saved()) {
        error = "cannot write '" + file.string() + "': " + saved.Reason();
        return false;
    }
    return true;
}

}  // namespace kelwise
