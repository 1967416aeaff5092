#pragma once
// Pictures drawn for a high-density screen travel as PNG files like any other picture; the file
// says how many device pixels make one pixel of the page in a text entry under this key. A file
// without the entry has one device pixel a pixel.

namespace kelwise {

inline constexpr const char* kPictureScaleKey = "Scale";

}  // namespace kelwise
