#include "practice/shape_choice.h"

#include "chords/chord_archive.h"

namespace kelwise {

int MoveCost(const PlacedShape&, const PlacedShape&) {
    return 0;
}
Parsed<ShapePlanner> ShapePlanner::Make(const Progression&, const TDAXChords&,
                                        const ShapeChoiceOptions&) {
    return ProgressionError{"Not yet implemented."};
}
ShapePlan ShapePlanner::Plan(const std::vector<int>&) const {
    return {};
}
std::vector<int> ShapePlanner::Alternatives(std::size_t, const std::vector<int>&) const {
    return {};
}
int ShapePlanner::NextAlternative(std::size_t, int current, const std::vector<int>&) const {
    return current;
}
int ShapePlanner::PlanCost(const std::vector<int>&) const {
    return 0;
}

}  // namespace kelwise
