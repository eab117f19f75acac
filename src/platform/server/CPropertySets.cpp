#include "platform/server/CPropertySets.h"

#include "platform/server/ServerCommon.h"
#include "platform/server/ServerPropertySchema.h"

namespace rw::server {

CPropertySets::CPropertySets(int32_t holder) : holder_(holder) {}

std::shared_ptr<IPropertySet> CPropertySets::Item(std::string_view setName) {
    auto set = Named(setName);
    if (!set) Fail(failures::BadIndex, "The object has no property set " + std::string(setName));
    return set;
}

Variant CPropertySets::PropertyValue(std::string_view setId, int32_t number) const {
    CheckNumberedAccess(setId, number);
    const auto set = byId_.find(FoldAscii(setId));
    if (set == byId_.end()) return Variant();
    const auto property = set->second->FindNumber(number);
    return property ? property->Stored() : Variant();
}

void CPropertySets::SetPropertyValue(std::string_view setId, int32_t number, const Variant& value) {
    CheckNumberedAccess(setId, number);
    WithId(setId)->NumberedProperty(number)->SetValue(value);
}

std::shared_ptr<CPropertySet> CPropertySets::Named(std::string_view name) {
    const auto found = byName_.find(FoldAscii(name));
    if (found != byName_.end()) return found->second;
    const SchemaSet* schema = FindSchemaSetByName(name, holder_);
    if (!schema) return nullptr;
    auto set = CPropertySet::FromSchema(*schema, std::string(schema->id));
    Adopt(set);
    return set;
}

std::shared_ptr<CPropertySet> CPropertySets::WithId(std::string_view id) {
    const auto found = byId_.find(FoldAscii(id));
    if (found != byId_.end()) return found->second;
    const SchemaSet* schema = FindSchemaSetById(id);
    auto set = schema ? CPropertySet::FromSchema(*schema, std::string(schema->id))
                      : std::make_shared<CPropertySet>(std::string(), std::string(id));
    Adopt(set);
    return set;
}

void CPropertySets::Adopt(std::shared_ptr<CPropertySet> set) {
    const std::string name = FoldAscii(set->Name());
    const std::string id = FoldAscii(set->Id());
    if ((!name.empty() && byName_.contains(name)) || (!id.empty() && byId_.contains(id))) {
        Fail(failures::InvalidArgument, "The object already has the property set " + set->Name() +
                                            set->Id());
    }
    if (!name.empty()) byName_.emplace(name, set);
    if (!id.empty()) byId_.emplace(id, set);
    sets_.push_back(std::move(set));
}

void CPropertySets::ReplaceFrom(const CPropertySets& other, std::string_view kept) {
    const std::string keptName = FoldAscii(kept);
    for (const auto& set : sets_) {
        if (FoldAscii(set->Name()) == keptName) continue;
        for (const auto& property : set->Properties()) property->SetValue(Variant());
    }
    CopyFrom(other, kept);
}

void CPropertySets::CopyFrom(const CPropertySets& other, std::string_view skipped) {
    const std::string skippedName = FoldAscii(skipped);
    for (const auto& source : other.sets_) {
        if (!skippedName.empty() && FoldAscii(source->Name()) == skippedName) continue;
        auto set = !source->Id().empty() ? WithId(source->Id()) : Named(source->Name());
        if (!set) {
            set = std::make_shared<CPropertySet>(source->Name(), std::string());
            Adopt(set);
        }
        for (const auto& property : source->Properties()) {
            auto own = property->Number() != 0 ? set->FindNumber(property->Number())
                                               : set->Find(property->Name());
            if (!own) own = set->Add(property->Name(), property->Number(), property->DefaultValue());
            own->SetValue(property->Stored());
            if (!property->Standard()) own->SetDefaultValue(property->DefaultValue());
        }
    }
}

void CPropertySets::CheckNumberedAccess(std::string_view setId, int32_t number) {
    if (!IsSetId(setId)) {
        Fail(failures::InvalidArgument, "Not a property set id: " + std::string(setId));
    }
    if (number < 1) Fail(failures::InvalidArgument, "Not a property number: " + std::to_string(number));
}

}  // namespace rw::server
