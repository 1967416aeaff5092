/*
 * Reports developer mode when the upper-cased program path contains "\D".
 */
#include "storage/platform.h"

#include "storage/text_util.h"

namespace kelwise {

bool IsDeveloperMode(std::string_view programPath) {
    return UpperCase(programPath).find("\\D") != std::string::npos;
}

}  // namespace kelwise
