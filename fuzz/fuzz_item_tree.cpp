// The item-tree loader on arbitrary bytes: no crash, no read past the end, and whatever it keeps
// saves to a file that loads completely and saves to the same bytes again. A strict load (the
// user's file) accepts only bytes that are exactly what the loaded tree saves back to.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/error_log.h"
#include "storage/item_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kelwise::ErrorLog log;
    kelwise::TDataItem root;
    root.LoadFromStream(bytes, log);
    root.FindVar("A*", kelwise::TDataItem::kAnyVar);
    root.GetReal("X", 0);

    const std::string saved = root.SaveToStream();
    kelwise::TDataItem again;
    if (again.LoadFromStream(saved, log) != kelwise::LoadStatus::kLoaded ||
        again.SaveToStream() != saved) {
        std::abort();
    }

    kelwise::TDataItem strict;
    if (strict.LoadFromStream(bytes, log, nullptr, kelwise::ItemReading::kStrict) ==
            kelwise::LoadStatus::kLoaded &&
        strict.SaveToStream() != bytes) {
        std::abort();
    }

    const kelwise::TItem classes;
    kelwise::TItem::CreateFromStream(bytes, classes, log);
    return 0;
}
