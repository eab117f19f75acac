#include "platform/server/CPropertySets.h"

#include "platform/server/InPlaceWrites.h"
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
    const auto* set = FindWithId(CheckedId(setId, number));
    if (!set) return Variant();
    const int32_t position = (*set)->PositionOfNumber(number);
    return position < 0 ? Variant() : (*set)->StoredAt(position);
}

void CPropertySets::SetPropertyValue(std::string_view setId, int32_t number, const Variant& value) {
    const auto* found = FindWithId(CheckedId(setId, number));
    if (!found) {
        // A set made for the write goes with its take-back: sets are only ever appended.
        InPlaceWrites::Hold([this] {
            return InPlaceWrites::TakeBack([sets = shared_from_this(), count = sets_.size()] {
                sets->sets_.resize(count);
                sets->lastFound_ = 0;
            });
        });
    }
    CPropertySet& set = found ? **found : *MakeWithId(setId);
    // A write that changes nothing holds nothing (CProperty::SetValue).
    const int32_t known = set.PositionOfNumber(number);
    if (known >= 0 && set.StoredAt(known) == value) return;
    set.HoldAsItStands();
    set.SetStoredAt(known >= 0 ? known : set.NumberedPosition(number), value);
}

std::shared_ptr<CPropertySet> CPropertySets::Named(std::string_view name) {
    if (const auto* found = FindNamed(name)) return *found;
    const SchemaSet* schema = FindSchemaSetByName(name, holder_);
    if (!schema) return nullptr;
    auto set = std::make_shared<CPropertySet>(*schema);
    Adopt(set);
    return set;
}

std::shared_ptr<CPropertySet> CPropertySets::WithId(std::string_view id) {
    if (const auto* found = FindWithId(id)) return *found;
    return MakeWithId(id);
}

std::shared_ptr<CPropertySet> CPropertySets::MakeWithId(std::string_view id) {
    const SchemaSet* schema = FindSchemaSetById(id);
    auto set = schema ? std::make_shared<CPropertySet>(*schema)
                      : std::make_shared<CPropertySet>(std::string(), std::string(id));
    // The callers looked for a set of the id and found none: only its name may be taken.
    if (FindNamed(set->NameView())) {
        Fail(failures::InvalidArgument, "The object already has the property set " + set->Name() + std::string(id));
    }
    sets_.push_back(set);
    return set;
}

void CPropertySets::Adopt(std::shared_ptr<CPropertySet> set) {
    const std::string_view name = set->NameView();
    const std::string_view id = set->Id();
    if (FindNamed(name) || (!id.empty() && FindWithId(id))) {
        Fail(failures::InvalidArgument, "The object already has the property set " + std::string(name) + std::string(id));
    }
    sets_.push_back(std::move(set));
}

void CPropertySets::ReplaceFrom(const CPropertySets& other, std::string_view kept) {
    for (const auto& set : sets_) {
        if (!EqualsIgnoringAsciiCase(set->NameView(), kept)) set->ResetValues();
    }
    CopyFrom(other, kept);
}

void CPropertySets::CopyFrom(const CPropertySets& other, std::string_view skipped) {
    for (const auto& source : other.sets_) {
        if (!skipped.empty() && EqualsIgnoringAsciiCase(source->NameView(), skipped)) continue;
        auto set = !source->Id().empty() ? WithId(source->Id()) : Named(source->NameView());
        if (!set) {
            set = std::make_shared<CPropertySet>(source->Name(), std::string());
            Adopt(set);
        }
        set->CopyFrom(*source);
    }
}

std::size_t CPropertySets::KeptCount() const {
    std::size_t count = 0;
    for (const auto& set : sets_) count += set->KeptCount();
    return count;
}

std::size_t CPropertySets::ValueCount() const {
    std::size_t count = 0;
    for (const auto& set : sets_) count += set->ValueCount();
    return count;
}

FoldedSetId CPropertySets::CheckedId(std::string_view setId, int32_t number) {
    const auto id = FoldedSetId::Of(setId);
    if (!id) Fail(failures::InvalidArgument, "Not a property set id: " + std::string(setId));
    if (number < 1) Fail(failures::InvalidArgument, "Not a property number: " + std::to_string(number));
    return *id;
}

const std::shared_ptr<CPropertySet>* CPropertySets::FindNamed(std::string_view name) const {
    if (name.empty()) return nullptr;
    // A set of the schema answers to the schema's name, whichever way it came into being: its name
    // is the schema's, and no two sets of the schema share a name. Compared in place, without a
    // look-up in the schema: a load adopts sets by the hundred thousand.
    for (const auto& set : sets_) {
        if (EqualsIgnoringAsciiCase(set->NameView(), name)) return &set;
    }
    return nullptr;
}

const std::shared_ptr<CPropertySet>* CPropertySets::FindWithId(std::string_view id) const {
    if (id.empty()) return nullptr;
    if (const auto folded = FoldedSetId::Of(id)) return FindWithId(*folded);
    // An id of other text, which a store file may hold, is compared as text.
    for (const auto& set : sets_) {
        if (EqualsIgnoringAsciiCase(set->Id(), id)) return &set;
    }
    return nullptr;
}

const std::shared_ptr<CPropertySet>* CPropertySets::FindWithId(const FoldedSetId& id) const {
    if (lastFound_ < sets_.size() && sets_[lastFound_]->FoldedId() == id) return &sets_[lastFound_];
    for (std::size_t index = 0; index < sets_.size(); ++index) {
        if (sets_[index]->FoldedId() == id) {
            lastFound_ = index;
            return &sets_[index];
        }
    }
    return nullptr;
}

}  // namespace rw::server
