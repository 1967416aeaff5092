// The HTML view's page normaliser on arbitrary text: it ends, its output stays within a bound of
// the input, every link target and picture it writes is one of its references, and no "<"
// reaches Qt that does not start a tag of its own writing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/text_util.h"
#include "widgets/legacy_colour.h"
#include "widgets/legacy_html.h"

namespace {

bool Refers(std::string_view ref, std::string_view kind, std::size_t count) {
    const long index = kelwise::ParseReference(ref, kind);
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const kelwise::NormalisedHtml page = kelwise::NormaliseLegacyHtml(input);
    if (page.html.size() > 8 * input.size() + 64) {
        std::abort();
    }
    // Read again, the output's link targets and pictures are exactly the references written
    // the first time, each pointing into its table.
    const kelwise::NormalisedHtml again = kelwise::NormaliseLegacyHtml(page.html);
    for (const std::string& link : again.links) {
        if (!Refers(link, kelwise::kLinkRef, page.links.size()) &&
            !Refers(link, kelwise::kControlRef, page.controls.size())) {
            std::abort();
        }
    }
    for (const kelwise::PageImage& image : again.images) {
        if (!Refers(image.name, kelwise::kImageRef, page.images.size()) &&
            !Refers(image.name, kelwise::kButtonRef, page.buttons.size()) &&
            !Refers(image.name, kelwise::kGroupRef, page.groups.size())) {
            std::abort();
        }
    }
    for (const auto& group : page.groups) {
        if (group.size() < 2) {
            std::abort();
        }
        for (const kelwise::GroupPart& part : group) {
            if (part.image >= page.images.size()) {
                std::abort();
            }
        }
    }
    if (again.links.size() != page.links.size() + page.controls.size() || !again.buttons.empty() ||
        !again.controls.empty()) {
        std::abort();
    }

    if (kelwise::FindNoCase(input, "<style") == std::string::npos) {
        for (std::size_t at = page.html.find('<'); at != std::string::npos;
             at = page.html.find('<', at + 1)) {
            const char next = at + 1 < page.html.size() ? page.html[at + 1] : '\0';
            const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
            if (!letter && next != '/') {
                std::abort();
            }
        }
    }

    const std::string decoded = kelwise::DecodeAttributeValue(input);
    if (decoded.size() > 4 * input.size()) {
        std::abort();
    }
    kelwise::ParseLegacyColour(input);
    return 0;
}
