#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/server/CPropertySet.h"
#include "reportwriting/server/IPropertySets.h"

namespace rw::server {

// The property sets of one object. A set the object's kind defines comes into being the first
// time it is asked for; numbered access also keeps values of sets and numbers nobody defined.
class CPropertySets : public IPropertySets, public IPropertyDefaults {
public:
    // `holder`: the SchemaHolder kind whose sets the object has by name.
    explicit CPropertySets(int32_t holder);

    std::shared_ptr<IPropertySet> Item(std::string_view setName) override;
    Variant PropertyValue(std::string_view setId, int32_t number) const override;
    void SetPropertyValue(std::string_view setId, int32_t number, const Variant& value) override;

    // Sets in the order they came into being.
    const std::vector<std::shared_ptr<CPropertySet>>& Sets() const { return sets_; }
    // The set of that name; null when the object has none yet and its kind defines none.
    std::shared_ptr<CPropertySet> Named(std::string_view name);
    // The set of that id, made when there is none yet.
    std::shared_ptr<CPropertySet> WithId(std::string_view id);
    // Takes a set over as it is; fails with InvalidArgument when its name or id is taken.
    void Adopt(std::shared_ptr<CPropertySet> set);
    // Gives these sets every value (and changed default) of the other object's sets, but those of
    // the set named `skipped` (compared without regard to case; empty skips none).
    void CopyFrom(const CPropertySets& other, std::string_view skipped = {});
    // Makes these sets, but the one named `kept`, hold exactly the other object's values: every
    // value of them is reset first, then the other's are copied.
    void ReplaceFrom(const CPropertySets& other, std::string_view kept);

private:
    static void CheckNumberedAccess(std::string_view setId, int32_t number);

    int32_t holder_;
    std::vector<std::shared_ptr<CPropertySet>> sets_;
    std::unordered_map<std::string, std::shared_ptr<CPropertySet>> byName_;
    std::unordered_map<std::string, std::shared_ptr<CPropertySet>> byId_;
};

}  // namespace rw::server
