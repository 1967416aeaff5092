// The XML reader on arbitrary text: no crash, and a document read without error writes a text
// that reads back without error and writes the same text again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kelwise::TXMLNode root;
    root.LoadFromString(text);
    if (!root.LastXmlError().empty()) {
        return 0;
    }
    const std::string saved = root.SaveToString();
    kelwise::TXMLNode again;
    again.LoadFromString(saved);
    if (!again.LastXmlError().empty() || again.SaveToString() != saved) {
        std::abort();
    }
    std::string indented;
    root.WriteToStream(indented, 2);
    return 0;
}
