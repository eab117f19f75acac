#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/server/CProperty.h"
#include "platform/server/FoldedSetId.h"
#include "reportwriting/server/IPropertySets.h"

namespace rw::server {

struct SchemaSet;

// A property set: the properties its definition in the server's schema names, in the schema's
// order, then those added to it, in the order they were added; found by name (case-insensitive)
// and by number. A set may have a name, a 32-hex-digit id, or both.
//
// The set keeps only what differs from its definition: the values set, the properties added and
// the defaults changed. A property of the definition that holds no value answers from the schema
// and takes no room, so the sets a save writes into every field's format hold what it wrote and
// not every property the server knows. Properties are reached by their 0-based place, which never
// changes (properties are only ever appended); a handle (`CProperty`) is a set and a place.
class CPropertySet : public IPropertySet, public std::enable_shared_from_this<CPropertySet> {
public:
    // A set the server makes up, with the name and id it is given.
    CPropertySet(std::string name, std::string id);
    // A set of the schema, with its name and id.
    explicit CPropertySet(const SchemaSet& schema);

    std::string Name() const override;
    int32_t Count() const override;
    std::shared_ptr<IProperty> Item(std::string_view name) override;
    std::shared_ptr<IProperty> Item(int32_t position) override;

    // Name() without a copy.
    std::string_view NameView() const;
    // The id as it was first written; empty for a set reached by name only.
    std::string_view Id() const;
    // The id as ids are compared; empty for none and for one that is not 32 hexadecimal digits.
    const FoldedSetId& FoldedId() const { return foldedId_; }
    // The schema the set was made from; null for a set the server made up.
    const SchemaSet* Schema() const { return schema_; }

    // A handle on the property of that name or number; null when the set has none.
    std::shared_ptr<CProperty> Find(std::string_view name);
    std::shared_ptr<CProperty> FindNumber(int32_t number);
    // Appends a property and answers a handle on it; fails with InvalidArgument when its name or
    // number is taken.
    std::shared_ptr<CProperty> Add(std::string name, int32_t number, Variant defaultValue);

    // The place of the property of that name or number; -1 when the set has none (and for an
    // empty name or number 0, which name no property).
    int32_t PositionOf(std::string_view name) const;
    int32_t PositionOfNumber(int32_t number) const;
    // Appends a property and answers its place; fails like Add.
    int32_t Append(std::string name, int32_t number, Variant defaultValue);
    // The place of the property of that number, appended (with an Empty default) when missing.
    int32_t NumberedPosition(int32_t number);

    // The property at a place the set has.
    std::string_view NameAt(int32_t position) const;
    int32_t NumberAt(int32_t position) const;
    // Empty while the property takes its default.
    const Variant& StoredAt(int32_t position) const;
    // Writing Empty resets the property to its default.
    void SetStoredAt(int32_t position, const Variant& value);
    Variant DefaultAt(int32_t position) const;
    void SetDefaultAt(int32_t position, Variant value);
    // False for a property the schema does not name, or one whose default was changed: it is
    // kept, and stored, even while it takes its default.
    bool StandardAt(int32_t position) const;

    // Calls `visit(position, stored)` for each property that differs from the schema (a value of
    // its own, or not standard), in order: what a store writes of the set.
    template <class Visit>
    void ForEachKept(Visit&& visit) const;
    // How many properties differ from the schema.
    std::size_t KeptCount() const;
    // Whether any does: a set of the schema that keeps nothing need not be stored.
    bool KeepsAnything() const {
        return !values_.empty() || (own_ && (!own_->appended.empty() || !own_->defaults.empty()));
    }
    // How many values of their own the properties hold (every other answers its default).
    std::size_t ValueCount() const { return values_.size(); }
    // Gives every property of the other set, by number (by name when it has none), its stored
    // value and a changed default, appending what this set lacks.
    void CopyFrom(const CPropertySet& other);
    // Resets every value; properties appended and defaults changed stay.
    void ResetValues() { values_.clear(); }
    // Told before a write in place: the manipulator that holds such writes now keeps the set as it
    // stands, once an era (InPlaceWrites), to put its values and what it adds to its schema back.
    void HoldAsItStands();

private:
    // A value a property holds, by place.
    struct Held {
        int32_t position;
        Variant value;
    };
    struct Appended {
        std::string name;
        int32_t number;
        Variant defaultValue;
    };
    // What a set the schema does not wholly describe adds to it. Most sets have none.
    struct Own {
        std::string name;
        std::string id;
        std::vector<Appended> appended;  // at the places after the schema's
        std::vector<Held> defaults;      // the schema's properties given another default
    };

    int32_t SchemaCount() const;
    const Appended& AppendedAt(int32_t position) const;
    const Variant* ChangedDefault(int32_t position) const;
    Own& OwnPart();

    const SchemaSet* schema_ = nullptr;
    FoldedSetId foldedId_;
    std::vector<Held> values_;  // by place
    std::unique_ptr<Own> own_;
    uint64_t heldEra_ = 0;  // the era it was last held in
};

template <class Visit>
void CPropertySet::ForEachKept(Visit&& visit) const {
    const int32_t schemaCount = SchemaCount();
    if (own_ && !own_->defaults.empty()) {
        // Rare: a changed default keeps a property that holds no value.
        for (int32_t position = 0; position < schemaCount; ++position) {
            if (!StandardAt(position) || !StoredAt(position).IsEmpty()) visit(position, StoredAt(position));
        }
    } else {
        for (const Held& held : values_) {
            if (held.position >= schemaCount) break;
            visit(held.position, held.value);
        }
    }
    for (int32_t position = schemaCount; position < Count(); ++position) visit(position, StoredAt(position));
}

}  // namespace rw::server
