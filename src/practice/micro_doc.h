#pragma once
// The micro document: a per-profile XML document kept as text in the profile's "MicroData"
// variable. Its root decides the node classes of the elements "Pattern", "Stroke" and "Strokes".

#include "storage/xml_node.h"

namespace kelwise {

class TMSPattern : public TXMLNode {};
class TMSStroke : public TXMLNode {};
class TMSStrokes : public TXMLNode {};

class TMSXMLNode : public TXMLNode {
  public:
    std::unique_ptr<TXMLNode> CreateNode(std::string_view name) override;
};

}  // namespace kelwise
