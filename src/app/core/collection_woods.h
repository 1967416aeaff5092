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

// The built-in "FbdColl" loaded on its own, for what draws the fretboard without the program
// around it (the fretboard's tests, its benchmark, the rendering tool). Empty when the built-in
// collection cannot be read.
class BuiltInWoods final : public WoodSource {
  public:
    BuiltInWoods();
    std::string WoodBytes(int position) const override {
        return CollectionWoods(woods_).WoodBytes(position);
    }

  private:
    TFileColl woods_;
};

}  // namespace kelwise
