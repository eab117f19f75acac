#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/server/CProperty.h"
#include "reportwriting/server/IPropertySets.h"

namespace rw::server {

struct SchemaSet;

// A property set: properties in the order they were made, found by name (case-insensitive) and
// by number. A set may have a name, a 32-hex-digit id, or both.
class CPropertySet : public IPropertySet {
public:
    CPropertySet(std::string name, std::string id);
    // A set with every property of its definition, at its default.
    static std::shared_ptr<CPropertySet> FromSchema(const SchemaSet& schema, std::string id);

    std::string Name() const override { return name_; }
    int32_t Count() const override { return static_cast<int32_t>(properties_.size()); }
    std::shared_ptr<IProperty> Item(std::string_view name) override;
    std::shared_ptr<IProperty> Item(int32_t position) override;

    // The id as it was first written; empty for a set reached by name only.
    const std::string& Id() const { return id_; }
    // The schema the set was made from; null for a set the server made up on demand.
    const SchemaSet* Schema() const { return schema_; }
    std::shared_ptr<CProperty> Find(std::string_view name) const;
    std::shared_ptr<CProperty> FindNumber(int32_t number) const;
    // The property of that number, made (with an Empty default) when the set has none.
    std::shared_ptr<CProperty> NumberedProperty(int32_t number);
    // Appends a property; fails with InvalidArgument when its name or number is taken.
    std::shared_ptr<CProperty> Add(std::string name, int32_t number, Variant defaultValue,
                                   bool fromSchema = false);
    const std::vector<std::shared_ptr<CProperty>>& Properties() const { return properties_; }

private:
    std::string name_;
    std::string id_;
    const SchemaSet* schema_ = nullptr;
    std::vector<std::shared_ptr<CProperty>> properties_;
    std::unordered_map<std::string, std::shared_ptr<CProperty>> byName_;
    std::unordered_map<int32_t, std::shared_ptr<CProperty>> byNumber_;
};

}  // namespace rw::server
