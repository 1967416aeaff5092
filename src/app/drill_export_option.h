#pragma once
// --export-drill LINK -o FILE [--seed N]: the drill a drill link starts, with the current profile's
// groove, tempo and options, written to a MIDI (.mid) or WAV (.wav) file.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kelwise {

class ReadOnlyDataFolder;

// `args` are the words after --export-drill. Long exports show their progress on `err`.
// Returns the process exit code.
int RunDrillExport(const std::vector<std::string>& args, const ReadOnlyDataFolder& data,
                   std::ostream& out, std::ostream& err);

}  // namespace kelwise
