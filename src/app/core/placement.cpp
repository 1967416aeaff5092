/*
 * Restores and saves a window's left, top, width, height and maximised state in the init store,
 * under keys joined to the form's name. RestorePlacement starts from the window's current
 * placement and overrides only what the options allow. A saved maximised state returns at once, so
 * the bounds stay current. Clamping then pulls the result onto the screen.
 */
#include "app/core/placement.h"

#include <algorithm>
#include <string>

#include "storage/init_store.h"

namespace kelwise {

namespace {

// Example: Key("FSL", "fmORB") gives "FSL~fmORB".
std::string Key(std::string_view prefix, std::string_view form) {
    return std::string(prefix) + "~" + std::string(form);
}

}  // namespace

std::optional<WindowPlacement> RestorePlacement(InitStore& store, std::string_view form,
                                                const WindowPlacement& current,
                                                const PlacementOptions& options, int screenWidth,
                                                int screenHeight) {
    // Any value other than 1, or no key at all, means nothing was saved and nothing is restored.
    if (store.InitReadInt(Key("FSL_SAVED", form), 0) != 1) {
        return std::nullopt;
    }
    WindowPlacement p = current;
    // The maximised state is read only under the size option; otherwise the current state stands.
    p.maximised =
        options.size ? store.InitReadBool(Key("FSX", form), current.maximised) : current.maximised;
    if (p.maximised) {
        return p;
    }
    if (options.position) {
        p.left = store.InitReadInt(Key("FSL", form), current.left);
        p.top = store.InitReadInt(Key("FST", form), current.top);
    }
    if (options.size) {
        p.width = store.InitReadInt(Key("FSW", form), current.width);
        p.height = store.InitReadInt(Key("FSH", form), current.height);
    }
    if (options.clamp) {
        p.left = std::max(p.left, 0);
        p.top = std::max(p.top, 0);
        if (options.size) {
            p.width = std::min(p.width, screenWidth);
            p.height = std::min(p.height, screenHeight);
        }
        // The sums are taken in long long so that a huge stored width cannot overflow int.
        // Example: left 1500 and width 800 on a 1600 screen reach 2300, so left becomes 800; a
        // window wider than the screen ends at 0.
        if (static_cast<long long>(p.left) + p.width > screenWidth) {
            p.left = std::max(0, screenWidth - p.width);
        }
        if (static_cast<long long>(p.top) + p.height > screenHeight) {
            p.top = std::max(0, screenHeight - p.height);
        }
    }
    return p;
}

void SavePlacement(InitStore& store, std::string_view form, const WindowPlacement& placement,
                   bool position, bool size) {
    // The saved flag is written on every call, even when neither `position` nor `size` is set.
    store.InitWriteInt(Key("FSL_SAVED", form), 1);
    if (position) {
        store.InitWriteInt(Key("FSL", form), placement.left);
        store.InitWriteInt(Key("FST", form), placement.top);
    }
    if (size) {
        store.InitWriteInt(Key("FSW", form), placement.width);
        store.InitWriteInt(Key("FSH", form), placement.height);
        // The maximised state is stored only with the size, matching how RestorePlacement reads
        // it.
        store.InitWriteBool(Key("FSX", form), placement.maximised);
    }
}

}  // namespace kelwise
