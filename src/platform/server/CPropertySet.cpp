#include "platform/server/CPropertySet.h"

#include "platform/server/ServerCommon.h"
#include "platform/server/ServerPropertySchema.h"

namespace rw::server {

CPropertySet::CPropertySet(std::string name, std::string id)
    : name_(std::move(name)), id_(std::move(id)) {}

std::shared_ptr<CPropertySet> CPropertySet::FromSchema(const SchemaSet& schema, std::string id) {
    auto set = std::make_shared<CPropertySet>(std::string(schema.name), std::move(id));
    set->schema_ = &schema;
    for (const auto& property : schema.properties) {
        set->Add(std::string(property.name), property.number, property.defaultValue.Value(), true);
    }
    return set;
}

std::shared_ptr<IProperty> CPropertySet::Item(std::string_view name) {
    auto property = Find(name);
    if (!property) Fail(failures::BadIndex, "The property set has no property " + std::string(name));
    return property;
}

std::shared_ptr<IProperty> CPropertySet::Item(int32_t position) {
    return properties_[CheckPosition(position, properties_.size(), "The property set")];
}

std::shared_ptr<CProperty> CPropertySet::Find(std::string_view name) const {
    const auto found = byName_.find(FoldAscii(name));
    return found == byName_.end() ? nullptr : found->second;
}

std::shared_ptr<CProperty> CPropertySet::FindNumber(int32_t number) const {
    const auto found = byNumber_.find(number);
    return found == byNumber_.end() ? nullptr : found->second;
}

std::shared_ptr<CProperty> CPropertySet::NumberedProperty(int32_t number) {
    if (auto property = FindNumber(number)) return property;
    return Add({}, number, Variant());
}

std::shared_ptr<CProperty> CPropertySet::Add(std::string name, int32_t number,
                                             Variant defaultValue, bool fromSchema) {
    const std::string folded = FoldAscii(name);
    if ((!name.empty() && byName_.contains(folded)) || (number != 0 && byNumber_.contains(number))) {
        Fail(failures::InvalidArgument, "The property set already has the property " + name);
    }
    auto property = std::make_shared<CProperty>(std::move(name), number, std::move(defaultValue),
                                                fromSchema);
    if (!property->Name().empty()) byName_.emplace(folded, property);
    if (number != 0) byNumber_.emplace(number, property);
    properties_.push_back(property);
    return property;
}

}  // namespace rw::server
