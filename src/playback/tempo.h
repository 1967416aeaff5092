#pragma once
// Tempo limits and defaults in beats per minute, for every place that reads, clamps or offers a
// tempo.

namespace kelwise {

// The tempo sliders of the drill panel and of the Patterns tab, the tempo a drill keeps, and the
// range variable tempo stays in.
inline constexpr int kTempoLow = 60;
inline constexpr int kTempoHigh = 200;

// The profile's default metronome speed (Setup), which a drill without a tempo of its own plays.
inline constexpr int kDefaultTempoLow = 60;
inline constexpr int kDefaultTempoHigh = 160;
inline constexpr int kDefaultTempo = 90;

}  // namespace kelwise
