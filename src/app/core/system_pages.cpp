/*
 * Calls ParseSource(false) on the built-in help collection at construction, and ParseSource(true)
 * once, at the first Page call, before any title lookup.
 */
#include "app/core/system_pages.h"

#include "content/built_in_content.h"

namespace kelwise {

SystemPages::SystemPages(Dialogs& dialogs) : hpSystem_(dialogs) {
    LoadBuiltIn(hpSystem_, "hpSystem");
    hpSystem_.ParseSource(false);
}

std::string SystemPages::Page(std::string_view title) {
    if (!parsed_) {
        parsed_ = true;
        hpSystem_.ParseSource(true);
    }
    return hpSystem_.GetPageByTitle(title);
}

}  // namespace kelwise
