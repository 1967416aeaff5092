#include "app/core/chord_audition.h"

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/main_view.h"
#include "app/core/shell_state.h"
#include "music/mark_descriptor.h"
#include "music/pitch.h"
#include "practice/user_settings.h"
#include "storage/params.h"
#include "views/guitar.h"

namespace kelwise {

namespace {

// Marker labels of a chord view: the profile's "I#" 22 and a chord's DisplayMode.
constexpr int kLabelFingers = 0;
constexpr int kLabelDegrees = 2;
// Positions a parameter chord is played at are kept within this distance of the nut.
constexpr int kFretLimit = 128;

}  // namespace

std::uint32_t AuditionMark(const TDAXChord& chord, int string, Notation notation) {
    if (chord.ColumnOf(string) < 0) {
        return 0;
    }
    const bool root = chord.IsRootString(string);
    switch (chord.DisplayMode) {
        case kLabelFingers: {
            if (chord.ColumnOf(string) + chord.Fret == 0) {
                return OpenStringStyle().Pack();  // no finger holds an open string
            }
            const int finger = chord.FingerOf(string);
            return FingerLabelStyle(finger >= 1 && finger <= 4 ? finger : 0, root).Pack();
        }
        case kLabelDegrees:
            return DegreeLabelStyle(chord.IntervalOf(string), root).Pack();
        default:
            return NoteLabelStyle(chord.ToneSpelling(string, notation), root).Pack();
    }
}

struct ChordAudition::Run {
    int generation = 0;
    bool arpeggio = true;
    TDAXChord chord;
    // One character per string 1..6: the MIDI note, or TDAXChord::kNoPitch.
    std::string notes;
    std::array<std::uint32_t, 7> marks{};  // by string
};

ChordAudition::ChordAudition(AppContext& context, MainView& view, TVGuitar& guitar,
                             ShellState& state)
    : context_(context),
      view_(view),
      guitar_(guitar),
      state_(state),
      later_(context.platform.scheduler) {}

bool ChordAudition::Current(const Run& run) const {
    return state_.ChordPlayGeneration == run.generation;
}

void ChordAudition::AuditionChord(const TDAXChord& chord, bool arpeggio) {
    if (chord.PlayedCount() < 3 || (DrillRunning && DrillRunning())) {
        return;
    }
    guitar_.ClearAllMarks();
    auto run = std::make_shared<Run>();
    run->chord = chord;
    run->chord.Owner = nullptr;
    run->arpeggio = arpeggio;
    run->notes = chord.PitchBytes(chord.Fret, true);
    run->generation = ++state_.ChordPlayGeneration;
    if (arpeggio) {
        later_.After(kArpeggioLeadIn, [this, run] { Begin(run); });
    } else {
        Begin(run);
    }
}

void ChordAudition::Begin(const std::shared_ptr<Run>& run) {
    if (!Current(*run)) {
        return;
    }
    for (int s = 1; s <= kStringCount; ++s) {
        run->marks[static_cast<std::size_t>(s)] =
            AuditionMark(run->chord, s, guitar_.GetLook().notation);
    }
    const TDAXUser& user = context_.CurrentUser();
    context_.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                    Get(user, setting::kInstrument));
    context_.midiOut.ResetMidiOut();
    const int last = static_cast<int>(run->notes.size()) - 1;
    if (run->arpeggio) {
        Arpeggio(run, last);
    } else {
        Strum(run, last);
    }
}

void ChordAudition::Sound(const Run& run, int index) {
    const int note = static_cast<unsigned char>(run.notes[static_cast<std::size_t>(index)]);
    context_.midiOut.SendNoteOn(context_.playback.Transposition.load() + note, kAuditionChannel,
                                kAuditionVelocity);
    const int string = index + 1;
    const int fret = run.chord.ColumnOf(string) + run.chord.Fret;
    if (fret >= 0 && fret <= TVGuitar::kHighestFret) {
        guitar_.SetMarkz(string, fret, run.marks[static_cast<std::size_t>(string)]);
    }
}

void ChordAudition::Arpeggio(const std::shared_ptr<Run>& run, int index) {
    if (!Current(*run)) {
        return;
    }
    // From the last character (string 6) to the first, skipping unplayed strings.
    while (index >= 0 && run->notes[static_cast<std::size_t>(index)] == TDAXChord::kNoPitch) {
        --index;
    }
    if (index < 0) {
        // The strum follows after the same pause; its marks are the arpeggio's, which stay on
        // the fretboard meanwhile instead of blinking off and on again.
        later_.After(kArpeggioPause + kArpeggioClearPause, [this, run] {
            if (Current(*run)) {
                Strum(run, static_cast<int>(run->notes.size()) - 1);
            }
        });
        return;
    }
    Sound(*run, index);
    later_.After(kArpeggioNoteGap, [this, run, index] { Arpeggio(run, index - 1); });
}

void ChordAudition::Strum(const std::shared_ptr<Run>& run, int index) {
    if (!Current(*run)) {
        return;
    }
    while (index >= 0 && run->notes[static_cast<std::size_t>(index)] == TDAXChord::kNoPitch) {
        --index;
    }
    if (index < 0) {
        context_.commands.PostCommand(CommandCode::DelayedRelease, run->generation);
        return;
    }
    Sound(*run, index);
    later_.After(kStrumNoteGap, [this, run, index] { Strum(run, index - 1); });
}

void ChordAudition::DelayedRelease(int generation) {
    later_.After(kReleaseDelay, [this, generation] {
        if (generation >= state_.ChordPlayGeneration) {
            context_.midiOut.ResetMidiOut();
            state_.ChordPlayGeneration = 0;
        }
    });
}

void ChordAudition::ShowFretboard() {
    if (!view_.FretboardVisible()) {
        view_.SetFretboardVisible(true);
    }
}

void ChordAudition::ShowParamChord(std::string_view text, bool play) {
    const int arpeggio = GetParamInt(text, "Arpg", 1);
    TDAXUser& user = context_.CurrentUser();
    const std::string dot = GetParam(text, "Dot", "");
    if (dot == "F" || dot == "N" || dot == "D") {
        Set(user, setting::kDiagramLabels, dot == "F" ? 0 : dot == "N" ? 1 : 2);
    }

    guitar_.ClearAllMarks();
    if (GetParam(text, "Chord", "------").size() <= 5) {
        return;
    }
    // The link's parameters are a chord record: shown and played alike, at the link's position.
    TDAXChord chord;
    chord.FromText(text);
    // Outside input: notes beyond the MIDI range sound as its ends, so any farther position is
    // the same; positions off the board mark nothing.
    chord.Fret = std::clamp(GetParamInt(text, "Fret", 0), -kFretLimit, kFretLimit);
    chord.DisplayMode = Get(user, setting::kDiagramLabels);
    if (!play) {
        for (int string = 1; string <= kStringCount; ++string) {
            const int fret = chord.ColumnOf(string) + chord.Fret;
            const std::uint32_t mark = AuditionMark(chord, string, guitar_.GetLook().notation);
            if (mark != 0 && fret >= 0 && fret <= TVGuitar::kHighestFret) {
                guitar_.SetMarkz(string, fret, mark);
            }
        }
    }
    ShowFretboard();
    if (play) {
        AuditionChord(chord, arpeggio == 1);
    }
}

}  // namespace kelwise
