/*
 * Makes the root of the micro document build TMSPattern, TMSStroke and TMSStrokes nodes for those
 * three element names and leave every other name to the base node.
 */
#include "practice/micro_doc.h"

namespace kelwise {

std::unique_ptr<TXMLNode> TMSXMLNode::CreateNode(std::string_view name) {
    std::unique_ptr<TXMLNode> node;
    if (name == "Pattern") {
        node = std::make_unique<TMSPattern>();
    } else if (name == "Stroke") {
        node = std::make_unique<TMSStroke>();
    } else if (name == "Strokes") {
        node = std::make_unique<TMSStrokes>();
    } else {
        return TXMLNode::CreateNode(name);
    }
    // Only the three local classes get their name set here; for any other name the base CreateNode
    // returns its own node.
    node->Name.assign(name);
    return node;
}

}  // namespace kelwise
