/*
 * True when the program's path, upper-cased, contains a backslash followed by "D".
 */
#include "base/platform.h"

#include "base/text_util.h"

namespace kelwise {

bool IsDeveloperMode(std::string_view programPath) {
    return UpperCase(programPath).find("\\D") != std::string::npos;
}

}  // namespace kelwise
