#include "app/core/collection_woods.h"

namespace kelwise {

std::string CollectionWoods::WoodBytes(int position) const {
    const TFileCont* entry = woods_.Items(position);
    return entry != nullptr ? entry->ExtractText() : std::string();
}

}  // namespace kelwise
