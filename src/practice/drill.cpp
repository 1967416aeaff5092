/*
 * Parses and writes the drill's text, keeps its chords, decides whether the drill may start, and
 * turns its chords into questions that are loaded into the beat clock. The order of calls is
 * FromText or AddChordText first, then CanStart or BuildAtoms, which fill atoms_ and the clock's
 * steps and record stepsLoaded_; QuestionCount, Atom and ShowAtomOnGuitar read those results
 * afterwards. The clock's state is touched only while its lock is held. Chord markers are
 * recognised in both their two-byte UTF-8 form and the older one-byte form.
 */
#include "practice/drill.h"

#include <algorithm>

#include "base/numbers.h"
#include "playback/beat_clock.h"
#include "practice/user_settings.h"
#include "storage/params.h"
#include "views/guitar.h"
#include "views/show_shape.h"

namespace kelwise {

namespace {

constexpr std::string_view kOpen = "\xC2\xAB";   // «
constexpr std::string_view kClose = "\xC2\xBB";  // »
// The UTF-8 form of each marker is the lead byte below followed by this same byte, so one
// comparison serves both forms.
constexpr unsigned char kOpenByte = 0xAB;
constexpr unsigned char kCloseByte = 0xBB;
constexpr unsigned char kUtf8Lead = 0xC2;

// Cycle states of the beat clock that show the question or the answer.
bool ShowsQuestion(int state) {
    // The odd states 1, 3, 5 and 7 show the first part; states 0, 2 and 4 show neither part.
    return state == 1 || state == 3 || state == 5 || state == 7;
}
bool ShowsAnswer(int state) {
    return state == 6 || state == 8;
}

}  // namespace

// Walks the bytes once and tracks how many continuation bytes a UTF-8 character still owes, so
// that a marker byte inside another character, such as the second byte of "ë", is not taken for a
// marker. An opening marker starts or restarts a record and a closing one ends it; a record that
// is never closed is dropped. The returned views point into `text`, which must outlive them.
std::vector<std::string_view> DrillChordTexts(std::string_view text) {
    std::vector<std::string_view> chords;
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t start = kNone;  // where the record being read begins
    int continuations = 0;      // bytes still owed to a UTF-8 character being read
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (continuations > 0 && byte >= 0x80 && byte <= 0xBF) {
            --continuations;
            ++i;
            continue;
        }
        // Any other byte ends an owed sequence early, so a broken character cannot hide a marker
        // that follows it.
        continuations = 0;
        std::size_t marker = 0;  // length of a marker at i
        unsigned char kind = 0;
        // The bound check keeps a lone lead byte at the end from reading past the text; such a
        // byte then falls through as an ordinary lead byte.
        if (byte == kUtf8Lead && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) == kOpenByte ||
             static_cast<unsigned char>(text[i + 1]) == kCloseByte)) {
            marker = 2;
            kind = static_cast<unsigned char>(text[i + 1]);
        } else if (byte == kOpenByte || byte == kCloseByte) {
            marker = 1;
            kind = byte;
        }
        if (marker > 0) {
            if (kind == kOpenByte) {
                // A second opening marker restarts the record: in "«a«b»" only "b" is returned.
                start = i + marker;
            } else if (start != kNone) {
                chords.push_back(text.substr(start, i - start));
                start = kNone;
            }
            i += marker;
            continue;
        }
        // Lead bytes set how many continuation bytes follow; every other byte stands alone.
        if (byte >= 0xC2 && byte <= 0xDF) {
            continuations = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            continuations = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            continuations = 3;
        }
        ++i;
    }
    return chords;
}

DrillSettings DrillSettingsFromProfile(const TDataItem& profile) {
    DrillSettings settings;
    settings.maxFret = Get(profile, setting::kMaxFret);
    settings.diagrams = DiagramSettingsFromProfile(profile);
    return settings;
}

void TDAXDrill::Reset() {
    chords_.clear();
    fixedAtoms_.clear();
    fixedSteps_.clear();
    Title.clear();
    Defined = false;
}

void TDAXDrill::AddChordText(std::string_view text, int rangeLow, int rangeHigh) {
    // A duplicate is an entry with the same source text, or one whose parsed chord writes back as
    // this text. It is still added and only PendingMessage tells the caller; the chord limit is
    // not checked here.
    const bool known = std::any_of(chords_.begin(), chords_.end(), [&](const DrillChord& entry) {
        return entry.text == text || entry.chord.ToText() == text;
    });
    if (known) {
        PendingMessage = kIdenticalChord;
    }
    DrillChord& entry = chords_.emplace_back();
    entry.text = std::string(text);
    entry.chord.FromText(text);
    // Keeps the parsed offset within 0..kMaxChordOffset, whatever the record holds.
    entry.chord.Offset = std::clamp(entry.chord.Offset, 0, kMaxChordOffset);
    entry.rangeLow = rangeLow;
    entry.rangeHigh = rangeHigh;
}

void TDAXDrill::AddChord(const TDAXChord& chord) {
    AddChordText(chord.ToText());
}

void TDAXDrill::DeleteChord(int index) {
    if (index >= 0 && index < ChordCount()) {
        chords_.erase(chords_.begin() + index);
    }
}

const TDAXChord* TDAXDrill::Chord(int index) const {
    return index >= 0 && index < ChordCount() ? &chords_[static_cast<std::size_t>(index)].chord
                                              : nullptr;
}

std::string TDAXDrill::ToText() const {
    // Chords are written from their parsed form, not from their source text, so a record that was
    // read in part comes back normalised. For example, Title=A with type 4 and tempo 112 gives
    // "Title=A;DrillType=4;MM=112;" followed by one marked record per chord.
    std::string text = "Title=" + Title + ";DrillType=" + std::to_string(DrillType) +
                       ";MM=" + std::to_string(Tempo) + ";";
    for (const DrillChord& entry : chords_) {
        text += kOpen;
        text += entry.chord.ToText();
        text += kClose;
    }
    return text;
}

void TDAXDrill::FromText(std::string_view text, int defaultTempo) {
    Title = GetParam(text, "Title", "");
    DrillType = GetParamInt(text, "DrillType", drill_type::kNone);
    // The tempo is the text's MM; without one it is the profile's tempo if that lies within
    // 60..160, otherwise 90, so a profile tempo of 200 or of 0 gives 90.
    Tempo = GetParamInt(text, "MM", InRangeOr(60, defaultTempo, 160, kFallbackTempo));
    // Only the chord list is cleared: PendingMessage keeps any earlier value and is set again for
    // duplicates among the new chords.
    chords_.clear();
    for (std::string_view chord : DrillChordTexts(text)) {
        AddChordText(chord);
    }
}

void TDAXDrill::LoadDefinition(std::string_view text, int defaultTempo) {
    // Kept as given before parsing, so SourceText holds the exact text even where ToText would
    // write it differently.
    SourceText = std::string(text);
    FromText(text, defaultTempo);
    Defined = true;
}

void TDAXDrill::ReadStartOptions(std::string_view params) {
    MaxAtoms = GetParamInt(params, "MaxAtoms", kDefaultMaxAtoms);
    FixedTime = GetParamInt(params, "FixedTime", -1);
}

bool TDAXDrill::CanStart() const {
    // The checks run in this order: running or not a drill type, then no chords (the play-along
    // type takes its chords from a group instead), then a progression without fixed steps.
    if (Running || !IsDrillType(DrillType)) {
        return false;
    }
    if (chords_.empty() && DrillType != drill_type::kPlayAlong) {
        return false;
    }
    if (DrillType == drill_type::kProgression && fixedSteps_.empty()) {
        return false;
    }
    // Ear-training links start a sequence drill on one chord: its questions pair the chord with
    // itself at other positions. Only the basic question/answer type, which keeps every chord at
    // its base position, has nothing to ask with a single chord.
    return !(DrillType == drill_type::kBasicQA && ChordCount() == 1);
}

bool TDAXDrill::CanStart(const DrillSettings& settings, RandomSource& random, BeatClock& clock,
                         const TGroup* currentGroup) {
    // Short-circuits, so the questions are built, and the clock's sequence cleared and refilled,
    // only when the plain checks pass; a true result leaves the clock loaded.
    return CanStart() && BuildAtoms(settings, random, clock, currentGroup) > 0;
}

void TDAXDrill::SetFixedSequence(std::vector<TDAXAtom> atoms, std::vector<FixedStep> steps) {
    fixedAtoms_ = std::move(atoms);
    fixedSteps_ = std::move(steps);
}

int TDAXDrill::BuildAtoms(const DrillSettings& settings, RandomSource& random, BeatClock& clock,
                          const TGroup* currentGroup) {
    // The progression type ignores the chords, the settings and MaxAtoms, and loads its given
    // questions instead.
    if (DrillType == drill_type::kProgression) {
        return LoadFixedSequence(clock);
    }
    AtomRecipe recipe;
    recipe.type = DrillType;
    recipe.chords = &chords_;
    recipe.maxFretSetting = settings.maxFret;
    recipe.diagrams = settings.diagrams;
    recipe.random = &random;
    recipe.currentGroup = currentGroup;
    atoms_ = BuildDrillAtoms(recipe);

    // Trimming keeps the first questions in the order they were built: MaxAtoms 10 keeps 10, while
    // 0 or -5 keep 32.
    const int keep = MaxAtoms < 1 ? kDefaultKeptAtoms : MaxAtoms;
    if (AtomCount() > keep) {
        atoms_.resize(static_cast<std::size_t>(keep));
    }
    LoadSequence(clock);
    return AtomCount();
}

void TDAXDrill::LoadSequence(BeatClock& clock) {
    // The lock is held for the whole fill, so the playback thread never sees a sequence that is
    // only half loaded.
    auto state = clock.Lock();
    clock.ClearSequence();
    const bool pairs = IsPairType();
    // The limit is checked only before each question. A pair adds its question step (kind 1) and
    // its answer step (kind 2) under the same question index.
    for (int i = 0; i < AtomCount() && state->stepCount < kMaxSteps; ++i) {
        const TDAXAtom& atom = atoms_[static_cast<std::size_t>(i)];
        clock.AddStep(atom.First.Notes, i, 1);
        if (pairs) {
            clock.AddStep(atom.Second.Notes, i, 2);
        }
    }
    // Taken before the closing step, which is stored after the sequence while the count is set
    // back down: two single questions give stepCount 2, with the closing entry at index 2.
    stepsLoaded_ = state->stepCount;
    if (clock.AddStep(kClosingStep, 0, 0)) {
        --state->stepCount;
    }
}

int TDAXDrill::LoadFixedSequence(BeatClock& clock) {
    // The given questions replace atoms_ whole; the steps may show one question several times and
    // need not show every question.
    atoms_ = fixedAtoms_;
    auto state = clock.Lock();
    clock.ClearSequence();
    for (const FixedStep& step : fixedSteps_) {
        // The first step with an invalid question index ends the loading, so valid steps after it
        // are never reached.
        if (step.atom < 0 || step.atom >= AtomCount() || state->stepCount >= kMaxSteps) {
            break;
        }
        clock.AddStep(atoms_[static_cast<std::size_t>(step.atom)].First.Notes, step.atom, 1,
                      step.tempo);
    }
    stepsLoaded_ = state->stepCount;
    if (clock.AddStep(kClosingStep, 0, 0)) {
        --state->stepCount;
    }
    // Returns the number of given questions, not the number of steps, when at least one step was
    // loaded.
    return stepsLoaded_ > 0 ? AtomCount() : 0;
}

const TDAXAtom* TDAXDrill::Atom(int index) const {
    return index >= 0 && index < AtomCount() ? &atoms_[static_cast<std::size_t>(index)] : nullptr;
}

int TDAXDrill::QuestionCount() const {
    // A pair takes two steps, so 924 loaded steps give 462 questions.
    return IsPairType() ? stepsLoaded_ / 2 : stepsLoaded_;
}

void TDAXDrill::ShowAtomOnGuitar(TVGuitar& guitar, BeatClock& clock, int labelMode,
                                 bool highlight) const {
    // With the cycle off the first part is shown; a CurrentAtom out of range yields no atom and
    // clears the fretboard.
    const TDAXAtom* atom = Atom(CurrentAtom);
    const AtomPart* part = atom != nullptr ? &atom->First : nullptr;
    {
        auto state = clock.Lock();
        if (part != nullptr && state->cycleEnabled) {
            const int cycle = state->cycleState;
            part = ShowsQuestion(cycle) ? &atom->First
                   : ShowsAnswer(cycle) ? &atom->Second
                                        : nullptr;
        }
    }
    if (part == nullptr || part->Empty()) {
        guitar.ClearAllMarks();
        return;
    }
    ShowShape(part->Frets, part->Fingering, part->RootPattern, part->Position, guitar, part->Sharp,
              highlight, labelMode, GetParam(part->ChordText, "Name", ""));
}

}  // namespace kelwise
