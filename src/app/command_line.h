#pragma once
// The command-line options. Each option that does its work without the window is a small
// function of its own; `RunCommandLine` picks one and returns the process exit code.

#include <ostream>
#include <string>
#include <vector>

namespace kelwise {

std::vector<std::string> ArgumentsOf(int argc, char** argv);

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string UsageText();
std::string VersionText();

}  // namespace kelwise
