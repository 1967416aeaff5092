#pragma once
// `kelwise --listen SECONDS [--input DEVICE] [--expect RECORD] [--fret N]`: listens to the
// audio input as the program does and prints each strum (when it started and, with an expected
// chord, the verdict) and the pitch of held notes; `--list-inputs` prints the input devices.

#include <ostream>
#include <string>
#include <vector>

namespace kelwise {

int RunListen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunListInputs(std::ostream& out);

}  // namespace kelwise
