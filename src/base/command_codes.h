#pragma once
// The command table: every code that can be posted to the window (CommandSink::PostCommand), with
// what its argument means. Commands run on the UI thread one at a time in posting order. Page links
// post commands too ("MSG:" code "," argument, made by CommandLink), so a code may also arrive
// that the table does not list; the handlers ignore those.
//
// This is the only place where a command's number is written: the build's command-literal check
// rejects a number in its place anywhere else.

#include <string>

namespace kelwise {

enum class CommandCode : int {
    // Argument: an archive index. Opens the chord in the archive editor and plays it.
    OpenArchiveChord = 20,
    // Shows the current profile in the controls again after a short wait.
    ReapplyProfile = 34,
    // Stops the running drill. Argument: kRunFinished when the sequence ran out.
    RunEnded = 41,
    // Clears the drill marks from the fretboard.
    ClearDrillMarks = 51,
    // The beat clock moved to the next step and the run goes on.
    StepChanged = 69,
    // Plays the archive's working chord.
    PlayWorkingChord = 72,
    // Argument: the number of the count-in click, 1 for the first.
    CountInClick = 76,
    // Argument: a position in the profile's own drills. No page of the program lists them.
    SelectOwnDrill = 81,
    // Argument: an archive index. Plays that chord at the first fret.
    PlayArchiveChord = 88,
    // Resets the MIDI output.
    ResetMidiOut = 106,
    // Starts the drill the last drill link left pending. Argument: kRatingAtOnce or 0.
    LaunchPendingDrill = 107,
    // Argument: the beat position value (see BeatClock), or 0 once when a run ends.
    BeatPosition = 108,
    // Would move the pointer away and back to refresh hover states; this desktop does not allow
    // a program to move the pointer, so it does nothing.
    RefreshHover = 109,
    // A new additional group was confirmed: the 100 Chords page shows it.
    GroupAdded = 110,
    // Refreshes the studies view, which no tab page shows.
    StudyAdded = 111,
    // Repeats the last drill link.
    RepeatDrill = 112,
    // Would put the pointer back where a drill link found it (see RefreshHover).
    RestorePointer = 114,
    // Closes the splash window after a short wait.
    CloseSplash = 115,
    // Refreshes the studies view, which no tab page shows.
    StudyChanged = 117,
    // Writes the user's added groups to the profile.
    SaveUserGroups = 118,
    // Starts playback after the lead-in.
    StartPlayback = 121,
    // Argument: the audition's generation. Silences a chord that is still sounding.
    DelayedRelease = 122,
    // Variable tempo: time to pick the next tempo.
    TempoPoint = 125,
    // A Note On failed during playback. Argument: the number the message box shows ("3" for an
    // invalid handle, "2" for a device that is not ready, "1" for a bad open mode, otherwise the
    // device's error code). Posted at most once per run.
    MidiSendError = 131,
    // Show or hide the skill pictures of the archive list.
    ShowArchiveSkills = 141,
    HideArchiveSkills = 142,
    // Argument: a position in the MIDI device list. Chooses that device.
    MidiDeviceButton = 210,
};

// RunEnded's argument when the run ended because the sequence ran out.
inline constexpr int kRunFinished = 100;
// LaunchPendingDrill's argument when the rating page is to be shown at once.
inline constexpr int kRatingAtOnce = 2;

constexpr int CodeNumber(CommandCode code) {
    return static_cast<int>(code);
}

// The page link that posts `code` with argument 0.
inline std::string CommandLink(CommandCode code) {
    return "MSG:" + std::to_string(CodeNumber(code));
}

// The page link that posts `code` with `argument`.
inline std::string CommandLink(CommandCode code, int argument) {
    return CommandLink(code) + "," + std::to_string(argument);
}

}  // namespace kelwise
