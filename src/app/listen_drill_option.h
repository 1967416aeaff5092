#pragma once
// --listen-drill LINK --input FILE.wav [--offset MS] [--seed N] [--follow-tempo]: runs the drill
// that LINK starts off screen and silently, with the WAV file as the microphone (its first sample
// at the first count-in click), and prints a line for every step that asks to play and the score
// last. With --follow-tempo the tempo follows the player round by round, each change a line.

#include <ostream>
#include <string>
#include <vector>

namespace kelwise {

class ReadOnlyDataFolder;

// The seed of the question order when none is given; --export-drill takes the same option, so
// that a shuffled drill exported and listened to with one seed asks the same questions.
inline constexpr unsigned kDefaultListenSeed = 1;

// `args` are the words after --listen-drill. Returns the process exit code.
int RunListenDrill(const std::vector<std::string>& args, const ReadOnlyDataFolder& data,
                   std::ostream& out, std::ostream& err);

}  // namespace kelwise
