#pragma once
// The pictures of a chord in notation that pages ask for: "STAFF?" and "KEYBOARD?" followed by a
// chord record, as the detail panels show the chord, at the record's own position and without the
// concert-pitch offset. UI thread only (they draw text).

#include <string_view>

#include <QImage>

#include "music/note_names.h"

namespace kelwise {

inline constexpr std::string_view kStaffPicturePrefix = "STAFF?";
inline constexpr std::string_view kKeyboardPicturePrefix = "KEYBOARD?";

bool IsNotationPictureName(std::string_view name);

// The picture for such a name with its names in `notation`, drawn at `scale` device pixels a
// pixel (its size in page pixels does not change); a null picture for any other name and for a
// record that sounds no string.
QImage NotationPicture(std::string_view name, Notation notation, int scale = 1);

}  // namespace kelwise
