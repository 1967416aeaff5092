#pragma once
// Codes of the commands that the beat clock and the playback thread post to the window
// (CommandSink::PostCommand). They are handled on the UI thread in posting order.

namespace kelwise {

// Argument: 100 when the run ended because the sequence ran out.
inline constexpr int kCmdRunEnded = 41;  // ')'
// Argument: 0. The clock moved to the next step and the run goes on.
inline constexpr int kCmdStepChanged = 69;  // 'E'
// Argument: the number of the count-in click, 1 for the first.
inline constexpr int kCmdCountInClick = 76;  // 'L'
// Argument: the beat position value (see BeatClock), or 0 once when a run ends.
inline constexpr int kCmdBeatPosition = 108;  // 'l'
// Argument: 0. Variable tempo: time to pick the next tempo.
inline constexpr int kCmdTempoPoint = 125;  // '}'
// A Note On failed during playback. Argument: the number the message box shows ("3" for an
// invalid handle, "2" for a device that is not ready, "1" for a bad open mode, otherwise the
// device's error code). Posted at most once per run.
inline constexpr int kCmdMidiSendError = 131;

}  // namespace kelwise
