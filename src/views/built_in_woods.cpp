/*
 * Returns a copy of the bytes of one compiled-in wood picture, for positions 0 to 4.
 */
#include "views/built_in_woods.h"

#include "embedded/wood_ebony.h"
#include "embedded/wood_mahogany.h"
#include "embedded/wood_mahogany_dark.h"
#include "embedded/wood_maple.h"
#include "embedded/wood_rosewood.h"

namespace kelwise {

std::string BuiltInWoods::WoodBytes(int position) const {
    switch (position) {
        case 0:
            return std::string(embedded::wood_maple());
        case 1:
            return std::string(embedded::wood_rosewood());
        case 2:
            return std::string(embedded::wood_mahogany());
        case 3:
            return std::string(embedded::wood_ebony());
        case 4:
            return std::string(embedded::wood_mahogany_dark());
        default:
            // Any other position gives empty bytes, which FretboardPainter::DecodeWood logs and
            // turns into a null picture.
            return {};
    }
}

}  // namespace kelwise
