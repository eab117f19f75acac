#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/server/CDocumentDefinition.h"

namespace rw::server {

class CFormatFactory;

// Writes a property of an object's named set, making the set and the property when the object
// has neither (the builder may describe sets the server does not define).
void SetNamedProperty(CServerObject& object, std::string_view setName, std::string_view property,
                      const Variant& value);
// Writes a numbered property, as IPropertyDefaults does.
void SetNumberedProperty(CServerObject& object, std::string_view setId, int32_t number,
                         const Variant& value);

// Builds below one node of a definition. Every new node goes last among its parent's children
// and takes a fresh key unless the caller names one (a key already taken fails with
// InvalidArgument).
class CNodeBuilder {
public:
    CNodeBuilder(std::shared_ptr<CDocumentDefinition> definition, std::shared_ptr<CDefinitionNode> node,
                 std::shared_ptr<CFormatFactory> formats);

    const std::shared_ptr<CDefinitionNode>& Node() const { return node_; }
    std::string Key() const { return node_->NodeKey(); }

    CNodeBuilder Child(int32_t nodeType, int32_t subtype, const std::string& key = {});
    CNodeBuilder Section(int32_t sectionType, const std::string& key = {});
    CNodeBuilder Subsection(const std::string& key = {});
    // A group-by level grouping by the objects: a header and a footer section, each with one
    // subsection.
    CNodeBuilder GroupBy(const std::vector<std::shared_ptr<IServerObject>>& units,
                         const std::string& key = {});
    // The node's field group (its first child of type 4), made when absent; the node itself when
    // it is one.
    CNodeBuilder FieldGroup();
    // A field at the end of the node's field group.
    std::shared_ptr<CFieldNode> Field(int32_t controlType, const std::string& content = {},
                                      const std::string& name = {}, const std::string& key = {});

    CNodeBuilder& Named(std::string name);
    // Properties of the node's own format object, made when absent.
    CNodeBuilder& Set(std::string_view setName, std::string_view property, const Variant& value);
    CNodeBuilder& SetNumbered(std::string_view setId, int32_t number, const Variant& value);
    // The node's format object of that index, made when absent.
    std::shared_ptr<CFormatObject> Format(int32_t index = 1);
    // The field's format object, made when absent.
    std::shared_ptr<CFormatObject> Format(CFieldNode& field);

private:
    std::string KeyFor(const std::string& key);

    std::shared_ptr<CDocumentDefinition> definition_;
    std::shared_ptr<CDefinitionNode> node_;
    std::shared_ptr<CFormatFactory> formats_;
};

}  // namespace rw::server
