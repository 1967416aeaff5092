#pragma once
// kelwise --render NAME -o FILE: writes the picture a page naming NAME would show, as a BMP
// file, or as PNG when FILE ends in ".png". Orientation and start-up settings come from the
// current profile when the data folder has one, and so do the Progress page's charts
// ("PROGRESS?calendar" ...), which show its practice up to today.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kelwise {

class ReadOnlyDataFolder;

// `args` are the arguments after "--render". The file is replaced only by a complete picture.
// Returns the process exit code.
int RenderPicture(const std::vector<std::string>& args, const ReadOnlyDataFolder& data,
                  std::ostream& err);

}  // namespace kelwise
