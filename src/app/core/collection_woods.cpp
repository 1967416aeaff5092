/*
 * Serves wood entries as text from a referenced collection; the built-in source first loads its
 * own collection at construction.
 */
#include "app/core/collection_woods.h"

#include "content/built_in_content.h"

namespace kelwise {

std::string CollectionWoods::WoodBytes(int position) const {
    const TFileCont* entry = woods_.Items(position);
    return entry != nullptr ? entry->ExtractText() : std::string();
}

BuiltInWoods::BuiltInWoods() {
    LoadBuiltIn(woods_, "FbdColl");
}

}  // namespace kelwise
