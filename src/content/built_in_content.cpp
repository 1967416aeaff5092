/*
 * Maps each built-in component name to its compiled-in data and loads that data into a file
 * collection or a page engine. FindBuiltInContent is the single dispatch: each listed name gets
 * its collection blob, the two page components also get their page source, and any other name
 * yields empty views. Both LoadBuiltIn overloads treat an empty blob as a failure without passing
 * it to the reader.
 */
#include "content/built_in_content.h"

#include "embedded/FbdColl.h"
#include "embedded/FileColl.h"
#include "embedded/FileColl1.h"
#include "embedded/ImgColl.h"
#include "embedded/hpCourse100.h"
#include "embedded/hpCourse100_HtmlSource.h"
#include "embedded/hpSystem.h"
#include "embedded/hpSystem_HtmlSource.h"

namespace kelwise {

const std::vector<std::string_view>& BuiltInComponents() {
    // Static local, built on the first call and returned by reference; it holds the same names
    // that FindBuiltInContent recognises.
    static const std::vector<std::string_view> kComponents = {
        "ImgColl", "FileColl", "hpCourse100", "hpSystem", "FileColl1", "FbdColl"};
    return kComponents;
}

BuiltInContent FindBuiltInContent(std::string_view component) {
    if (component == "ImgColl") {
        return {embedded::ImgColl(), {}};
    }
    if (component == "FileColl") {
        return {embedded::FileColl(), {}};
    }
    if (component == "hpCourse100") {
        return {embedded::hpCourse100(), embedded::hpCourse100_HtmlSource()};
    }
    if (component == "hpSystem") {
        return {embedded::hpSystem(), embedded::hpSystem_HtmlSource()};
    }
    if (component == "FileColl1") {
        return {embedded::FileColl1(), {}};
    }
    if (component == "FbdColl") {
        return {embedded::FbdColl(), {}};
    }
    return {};
}

bool LoadBuiltIn(TFileColl& coll, std::string_view component) {
    const BuiltInContent content = FindBuiltInContent(component);
    return !content.fileBlob.empty() && coll.ReadBlob(content.fileBlob);
}

bool LoadBuiltIn(THtmlPages& pages, std::string_view component) {
    const BuiltInContent content = FindBuiltInContent(component);
    // The two reads are separate steps before the results are combined, so the source is read even
    // when the files fail. A component without page source, such as "ImgColl", returns false here.
    const bool files = !content.fileBlob.empty() && pages.ReadBlob(content.fileBlob);
    const bool source = !content.htmlSource.empty() && pages.ReadHtmlSource(content.htmlSource);
    return files && source;
}

}  // namespace kelwise
