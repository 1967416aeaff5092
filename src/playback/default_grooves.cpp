#include "embedded/DefaultGroove24.h"
#include "embedded/DefaultGroove34.h"
#include "embedded/DefaultGroove44.h"
#include "embedded/DefaultGroove68.h"
#include "playback/groove.h"

namespace kelwise {

// The built-in grooves are kept in data/grooves byte for byte as a pattern slot stores them
// (CR LF line ends).
std::string_view DefaultGrooveText(int slot) {
    switch (slot) {
        case 0:
            return embedded::DefaultGroove44();
        case 1:
            return embedded::DefaultGroove34();
        case 2:
            return embedded::DefaultGroove24();
        case 3:
            return embedded::DefaultGroove68();
        default:
            return {};
    }
}

}  // namespace kelwise
