/*
 * Addresses a set's properties by one integer place, with the schema's properties first and the
 * appended ones after them. Lookups turn a name or number into a place, and handles keep that
 * place together with the set. A read looks for a stored value, while a default comes from the
 * appended entry, a changed default or the schema. CProperty calls HoldAsItStands before it writes
 * a value; SetStoredAt, SetDefaultAt and Append hold nothing themselves, so code that calls them
 * directly and needs the old state back must hold first.
 */
#include "platform/server/CPropertySet.h"

#include <algorithm>
#include <optional>

#include "platform/server/InPlaceWrites.h"
#include "platform/server/ServerCommon.h"
#include "platform/server/ServerPropertySchema.h"

namespace rw::server {

namespace {

// The first value held at or after a place.
template <class List>
auto At(List& list, int32_t position) {
    // This is a binary search, so the list must stay sorted by place. With values at 2, 5 and 9,
    // asking for 6 gives the one at 9, which is why callers compare the position before using the
    // result.
    return std::lower_bound(list.begin(), list.end(), position,
                            [](const auto& held, int32_t wanted) { return held.position < wanted; });
}

}  // namespace

CPropertySet::CPropertySet(std::string name, std::string id) : foldedId_(FoldedSetId::Of(id).value_or(FoldedSetId{})) {
    // A set with neither name nor id gets no own part until something is added to it.
    if (!name.empty() || !id.empty()) {
        OwnPart().name = std::move(name);
        OwnPart().id = std::move(id);
    }
}

CPropertySet::CPropertySet(const SchemaSet& schema)
    : schema_(&schema), foldedId_(FoldedSetId::Of(schema.id).value_or(FoldedSetId{})) {}

std::string CPropertySet::Name() const { return std::string(NameView()); }

std::string_view CPropertySet::NameView() const {
    if (schema_) return schema_->name;
    // The view points into the own part, which a take-back replaces, so it should not be kept
    // across changes to the set.
    return own_ ? std::string_view(own_->name) : std::string_view();
}

std::string_view CPropertySet::Id() const {
    if (schema_) return schema_->id;
    return own_ ? std::string_view(own_->id) : std::string_view();
}

int32_t CPropertySet::Count() const {
    return SchemaCount() + (own_ ? static_cast<int32_t>(own_->appended.size()) : 0);
}

std::shared_ptr<IProperty> CPropertySet::Item(std::string_view name) {
    auto property = Find(name);
    if (!property) Fail(failures::BadIndex, "The property set has no property " + std::string(name));
    return property;
}

std::shared_ptr<IProperty> CPropertySet::Item(int32_t position) {
    const auto index = CheckPosition(position, static_cast<std::size_t>(Count()), "The property set");
    // Handles share ownership of the set through shared_from_this, so the set itself must already
    // be owned by a shared_ptr.
    return std::make_shared<CProperty>(shared_from_this(), static_cast<int32_t>(index));
}

std::shared_ptr<CProperty> CPropertySet::Find(std::string_view name) {
    const int32_t position = PositionOf(name);
    return position < 0 ? nullptr : std::make_shared<CProperty>(shared_from_this(), position);
}

std::shared_ptr<CProperty> CPropertySet::FindNumber(int32_t number) {
    const int32_t position = PositionOfNumber(number);
    return position < 0 ? nullptr : std::make_shared<CProperty>(shared_from_this(), position);
}

std::shared_ptr<CProperty> CPropertySet::Add(std::string name, int32_t number, Variant defaultValue) {
    const int32_t position = Append(std::move(name), number, std::move(defaultValue));
    return std::make_shared<CProperty>(shared_from_this(), position);
}

int32_t CPropertySet::PositionOf(std::string_view name) const {
    // Properties appended by number alone have an empty name, and without this check an empty
    // search would match the first of them.
    if (name.empty()) return -1;
    const int32_t schemaCount = SchemaCount();
    for (int32_t position = 0; position < schemaCount; ++position) {
        if (EqualsIgnoringAsciiCase(schema_->properties[position].name, name)) return position;
    }
    if (!own_) return -1;
    for (std::size_t index = 0; index < own_->appended.size(); ++index) {
        // Appended places continue after the schema's: with 10 schema properties, the third
        // appended one is at 12.
        if (EqualsIgnoringAsciiCase(own_->appended[index].name, name)) return schemaCount + static_cast<int32_t>(index);
    }
    return -1;
}

int32_t CPropertySet::PositionOfNumber(int32_t number) const {
    // Number 0 is shared by every property that has only a name, so it cannot identify one.
    if (number == 0) return -1;
    if (schema_) {
        if (const int32_t position = SchemaPositionOfNumber(*schema_, number); position >= 0) return position;
    }
    if (!own_) return -1;
    const int32_t schemaCount = SchemaCount();
    for (std::size_t index = 0; index < own_->appended.size(); ++index) {
        if (own_->appended[index].number == number) return schemaCount + static_cast<int32_t>(index);
    }
    return -1;
}

int32_t CPropertySet::Append(std::string name, int32_t number, Variant defaultValue) {
    // An empty name and number 0 are exempt from the duplicate check, so many properties may lack
    // one or the other.
    if ((!name.empty() && PositionOf(name) >= 0) || (number != 0 && PositionOfNumber(number) >= 0)) {
        Fail(failures::InvalidArgument, "The property set already has the property " + name);
    }
    auto& appended = OwnPart().appended;
    appended.push_back(Appended{std::move(name), number, std::move(defaultValue)});
    return SchemaCount() + static_cast<int32_t>(appended.size()) - 1;
}

int32_t CPropertySet::NumberedPosition(int32_t number) {
    const int32_t position = PositionOfNumber(number);
    return position >= 0 ? position : Append({}, number, Variant());
}

std::string_view CPropertySet::NameAt(int32_t position) const {
    return position < SchemaCount() ? schema_->properties[position].name : std::string_view(AppendedAt(position).name);
}

int32_t CPropertySet::NumberAt(int32_t position) const {
    return position < SchemaCount() ? schema_->properties[position].number : AppendedAt(position).number;
}

const Variant& CPropertySet::StoredAt(int32_t position) const {
    // One shared Empty value stands in for whatever is not held, so a reference can be returned in
    // either case. A reference to a held value is good only until values_ next changes.
    static const Variant none;
    const auto held = At(values_, position);
    return held != values_.end() && held->position == position ? held->value : none;
}

void CPropertySet::SetStoredAt(int32_t position, const Variant& value) {
    const auto held = At(values_, position);
    const bool found = held != values_.end() && held->position == position;
    // Empty is never stored: it removes the entry instead. ForEachKept and ValueCount rely on
    // this, since they take each entry as a real value.
    if (value.IsEmpty()) {
        if (found) values_.erase(held);
    } else if (found) {
        held->value = value;
    } else {
        // Inserting at the place the search found keeps the list sorted: place 6 goes between 5
        // and 9.
        values_.insert(held, Held{position, value});
    }
}

Variant CPropertySet::DefaultAt(int32_t position) const {
    if (position >= SchemaCount()) return AppendedAt(position).defaultValue;
    if (const Variant* changed = ChangedDefault(position)) return *changed;
    return schema_->properties[position].defaultValue.Value();
}

void CPropertySet::SetDefaultAt(int32_t position, Variant value) {
    if (position >= SchemaCount()) {
        OwnPart().appended[position - SchemaCount()].defaultValue = std::move(value);
        return;
    }
    auto& defaults = OwnPart().defaults;
    const auto changed = At(defaults, position);
    if (changed != defaults.end() && changed->position == position) {
        changed->value = std::move(value);
    } else {
        // The default is recorded even if it equals the schema's, and from then on StandardAt
        // answers false and the property counts as kept.
        defaults.insert(changed, Held{position, std::move(value)});
    }
}

bool CPropertySet::StandardAt(int32_t position) const {
    return position < SchemaCount() && !ChangedDefault(position);
}

std::size_t CPropertySet::KeptCount() const {
    std::size_t count = 0;
    // Counting through ForEachKept keeps this number equal to the number of properties a store
    // visits.
    ForEachKept([&](int32_t, const Variant&) { ++count; });
    return count;
}

void CPropertySet::CopyFrom(const CPropertySet& other) {
    for (int32_t from = 0; from < other.Count(); ++from) {
        const int32_t number = other.NumberAt(from);
        // Places are not comparable between sets, since the same property may be at 3 in one and
        // 12 in the other, so each is matched again by number or name.
        int32_t to = number != 0 ? PositionOfNumber(number) : PositionOf(other.NameAt(from));
        if (to < 0) to = Append(std::string(other.NameAt(from)), number, other.DefaultAt(from));
        // An Empty value in the other set resets the property here as well; properties the other
        // set lacks are left alone.
        SetStoredAt(to, other.StoredAt(from));
        if (!other.StandardAt(from)) SetDefaultAt(to, other.DefaultAt(from));
    }
}

void CPropertySet::HoldAsItStands() {
    InPlaceWrites::HoldOnce(heldEra_, [this] {
        // The own part is copied by value, so later changes to the set do not reach the kept
        // state.
        std::optional<Own> own;
        if (own_) own.emplace(*own_);
        // The take-back captures a shared pointer, which keeps the set alive for as long as it may
        // have to be restored.
        return InPlaceWrites::TakeBack([set = shared_from_this(), values = values_, own = std::move(own)] {
            set->values_ = values;
            // A set that had no own part goes back to having none, which also drops properties
            // appended since the hold.
            set->own_ = own ? std::make_unique<Own>(*own) : nullptr;
        });
    });
}

// A set without a schema counts zero here, so all its places belong to appended properties.
int32_t CPropertySet::SchemaCount() const { return schema_ ? static_cast<int32_t>(schema_->properties.size()) : 0; }

const CPropertySet::Appended& CPropertySet::AppendedAt(int32_t position) const {
    // The place must be at or beyond SchemaCount and already appended; neither that nor the own
    // part's existence is checked here.
    return own_->appended[position - SchemaCount()];
}

const Variant* CPropertySet::ChangedDefault(int32_t position) const {
    if (!own_) return nullptr;
    const auto changed = At(own_->defaults, position);
    return changed != own_->defaults.end() && changed->position == position ? &changed->value : nullptr;
}

CPropertySet::Own& CPropertySet::OwnPart() {
    // Created only when there is something to put in it, so code that reads own_ has to allow for
    // null.
    if (!own_) own_ = std::make_unique<Own>();
    return *own_;
}

}  // namespace rw::server
