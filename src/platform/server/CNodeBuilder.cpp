/*
 * Grows a definition's node tree and fills in format properties. Child is the step the section,
 * group-by and field-group calls come down to: it gets a key, makes the node and attaches it last.
 * Those calls return a builder on the new node, so chaining them goes deeper, while Named, Set and
 * SetNumbered return the same builder. All builders derived from one share its definition and
 * format factory.
 */
#include "platform/server/CNodeBuilder.h"

#include "platform/server/CFormatFactory.h"
#include "platform/server/ServerCommon.h"
#include "platform/server/ServerPropertySchema.h"

namespace rw::server {

void SetNamedProperty(CServerObject& object, std::string_view setName, std::string_view property,
                      const Variant& value) {
    auto set = object.Sets()->Named(setName);
    // A set the object's kind lacks by name but the server defines keeps its link to its id.
    const SchemaSet* schema = set ? nullptr : FindSchemaSetByName(setName, kHeldByAnyKind);
    if (schema && !schema->id.empty()) set = object.Sets()->WithId(schema->id);
    if (!set) {
        set = std::make_shared<CPropertySet>(std::string(setName), std::string());
        object.Sets()->Adopt(set);
    }
    auto own = set->Find(property);
    // Number 0 marks a property reached by name only, and the Empty default means it reads as
    // Empty until the write below.
    if (!own) own = set->Add(std::string(property), 0, Variant());
    own->SetValue(value);
}

void SetNumberedProperty(CServerObject& object, std::string_view setId, int32_t number,
                         const Variant& value) {
    object.Sets()->SetPropertyValue(setId, number, value);
}

CNodeBuilder::CNodeBuilder(std::shared_ptr<CDocumentDefinition> definition,
                           std::shared_ptr<CDefinitionNode> node,
                           std::shared_ptr<CFormatFactory> formats)
    : definition_(std::move(definition)), node_(std::move(node)), formats_(std::move(formats)) {}

CNodeBuilder CNodeBuilder::Child(int32_t nodeType, int32_t subtype, const std::string& key) {
    // The key is settled before anything is attached, so a key that is already taken fails with
    // the tree unchanged.
    auto child = definition_->NewNode(nodeType, subtype, KeyFor(key));
    definition_->Attach(*node_, node_->Children().Size(), child);
    return CNodeBuilder(definition_, child, formats_);
}

CNodeBuilder CNodeBuilder::Section(int32_t sectionType, const std::string& key) {
    return Child(kNodeSection, sectionType, key);
}

CNodeBuilder CNodeBuilder::Subsection(const std::string& key) {
    return Section(kSectionSubsection, key);
}

// All units go on one level node. Two units still give five nodes: the level, a header with its
// subsection and a footer with its subsection; only the level can take the caller's key.
CNodeBuilder CNodeBuilder::GroupBy(const std::vector<std::shared_ptr<IServerObject>>& units,
                                   const std::string& key) {
    auto level = Section(kSectionGroupBy, key);
    for (const auto& unit : units) level.node_->UnitList()->Add(unit, 1);
    level.Section(kSectionGroupHeader).Subsection();
    level.Section(kSectionGroupFooter).Subsection();
    return level;
}

CNodeBuilder CNodeBuilder::FieldGroup() {
    if (node_->NodeType() == kNodeFieldGroup) return *this;
    for (const auto& child : node_->Children().Items()) {
        // An existing group is reused, so repeated Field calls fill one group instead of adding a
        // group each time.
        if (child->NodeType() == kNodeFieldGroup) return CNodeBuilder(definition_, child, formats_);
    }
    return Child(kNodeFieldGroup, 0);
}

std::shared_ptr<CFieldNode> CNodeBuilder::Field(int32_t controlType, const std::string& content,
                                                const std::string& name, const std::string& key) {
    auto group = FieldGroup();
    auto field = std::make_shared<CFieldNode>(KeyFor(key), controlType);
    field->SetValue(content);
    field->SetName(name);
    auto fields = group.node_->FieldList();
    fields->Insert(fields->Fields().Size(), field);
    return field;
}

CNodeBuilder& CNodeBuilder::Named(std::string name) {
    node_->SetName(std::move(name));
    return *this;
}

CNodeBuilder& CNodeBuilder::Set(std::string_view setName, std::string_view property,
                                const Variant& value) {
    SetNamedProperty(*Format(), setName, property, value);
    return *this;
}

CNodeBuilder& CNodeBuilder::SetNumbered(std::string_view setId, int32_t number, const Variant& value) {
    SetNumberedProperty(*Format(), setId, number, value);
    return *this;
}

std::shared_ptr<CFormatObject> CNodeBuilder::Format(int32_t index) {
    // A format is made on first use and then found here, so successive Set calls write to the same
    // object.
    if (const auto& found = node_->Formats().At(index)) return found;
    auto format = formats_->NewFormat();
    node_->SetOwnFormat(index, format);
    return format;
}

std::shared_ptr<CFormatObject> CNodeBuilder::Format(CFieldNode& field) {
    if (!field.OwnFormat()) field.SetOwnFormat(formats_->NewFormat());
    return field.OwnFormat();
}

std::string CNodeBuilder::KeyFor(const std::string& key) {
    if (key.empty()) return definition_->IssueKey();
    // Claiming records the caller's key with the definition, which is what makes a second use of
    // it fail.
    definition_->ClaimKey(key);
    return key;
}

}  // namespace rw::server
