#pragma once
// The fretboard woods as the program carries them: the entries of the file collection "FbdColl",
// by the user's wood choice.

#include "content/file_coll.h"
#include "views/wood_source.h"

namespace kelwise {

class CollectionWoods final : public WoodSource {
  public:
    explicit CollectionWoods(const TFileColl& woods) : woods_(woods) {}
    // The entry at the position; empty outside the collection or for a damaged entry.
    std::string WoodBytes(int position) const override;

  private:
    const TFileColl& woods_;
};

}  // namespace kelwise
