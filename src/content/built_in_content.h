#pragma once
// The collections built into the program: pictures drawn at build time and the course, help
// and file sources of data/, packed into file collections by the build and compiled in.
//
// Components: "ImgColl" (small pictures of the generated pages), "FileColl" (small page files),
// "hpCourse100" (course pictures and the course source), "hpSystem" (help pictures and the help
// source), "FileColl1" (the splash picture), "FbdColl" (the fretboard woods, by the user's wood
// choice).

#include <string_view>
#include <vector>

#include "content/file_coll.h"
#include "content/html_pages.h"

namespace kelwise {

struct BuiltInContent {
    std::string_view fileBlob;    // the collection blob
    std::string_view htmlSource;  // the page source entry record; empty for plain collections
};

const std::vector<std::string_view>& BuiltInComponents();
// The built-in data of a component; both views empty for an unknown name.
BuiltInContent FindBuiltInContent(std::string_view component);

// Fills the collection (and a page engine's source) with the built-in data of `component`.
// False for an unknown component or data that does not read.
bool LoadBuiltIn(TFileColl& coll, std::string_view component);
bool LoadBuiltIn(THtmlPages& pages, std::string_view component);

}  // namespace kelwise
