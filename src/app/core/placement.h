#pragma once
// Where the user left a window, kept in the init store under the form's name: "FSL_SAVED~" name
// (1 once saved), "FSL~", "FST~", "FSW~", "FSH~" (left, top, width, height) and "FSX~"
// (maximised). The window applies what RestorePlacement returns.

#include <optional>
#include <string_view>

namespace kelwise {

class InitStore;

inline constexpr std::string_view kMainFormName = "fmORB";

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct PlacementOptions {
    bool clamp = false;     // pull the window onto the screen
    bool position = false;  // restore left and top
    bool size = false;      // restore width, height and the maximised state
};

// The placement to apply to a window now at `current` on a screen of `screenWidth` ×
// `screenHeight`; none until a placement has been saved. A maximised result changes nothing but
// the state.
std::optional<WindowPlacement> RestorePlacement(InitStore& store, std::string_view form,
                                                const WindowPlacement& current,
                                                const PlacementOptions& options, int screenWidth,
                                                int screenHeight);

// Stores `placement`: the position with `position`, the size and state with `size`.
void SavePlacement(InitStore& store, std::string_view form, const WindowPlacement& placement,
                   bool position, bool size);

}  // namespace kelwise
