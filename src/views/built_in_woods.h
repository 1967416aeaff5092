#pragma once
// The wood pictures kept in data/woods, compiled into the program.

#include "views/wood_source.h"

namespace kelwise {

class BuiltInWoods : public WoodSource {
  public:
    std::string WoodBytes(int position) const override;
};

}  // namespace kelwise
