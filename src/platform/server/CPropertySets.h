#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/server/CPropertySet.h"
#include "reportwriting/server/IPropertySets.h"

namespace rw::server {

// The property sets of one object. A set the object's kind defines comes into being the first
// time it is asked for; numbered access also keeps values of sets and numbers nobody defined.
// An object has a few sets, so they are found by walking them: a set by id is four word
// compares each (`FoldedSetId`), with no text folded or hashed per value read or written, and
// the walk starts at the set found last.
class CPropertySets : public IPropertySets,
                      public IPropertyDefaults,
                      public std::enable_shared_from_this<CPropertySets> {
public:
    // `holder`: the SchemaHolder kind whose sets the object has by name.
    explicit CPropertySets(int32_t holder);

    std::shared_ptr<IPropertySet> Item(std::string_view setName) override;
    Variant PropertyValue(std::string_view setId, int32_t number) const override;
    void SetPropertyValue(std::string_view setId, int32_t number, const Variant& value) override;

    // Sets in the order they came into being.
    const std::vector<std::shared_ptr<CPropertySet>>& Sets() const { return sets_; }
    // Room for `count` sets in all, so that a load that knows how many an object holds takes it
    // once (a format of each of a hundred thousand fields holds a few).
    void Reserve(std::size_t count) { sets_.reserve(count); }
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
    // How many properties of the sets differ from the schema (values set, properties the server
    // made up, defaults changed): what a store writes of them.
    std::size_t KeptCount() const;
    // How many values of their own the sets' properties hold.
    std::size_t ValueCount() const;

private:
    // The id of a numbered access; fails with InvalidArgument for a malformed id or number.
    static FoldedSetId CheckedId(std::string_view setId, int32_t number);
    const std::shared_ptr<CPropertySet>* FindNamed(std::string_view name) const;
    const std::shared_ptr<CPropertySet>* FindWithId(std::string_view id) const;
    const std::shared_ptr<CPropertySet>* FindWithId(const FoldedSetId& id) const;
    // A new set of that id, which the caller found none of: the schema's, else one the server makes
    // up with the id as written.
    std::shared_ptr<CPropertySet> MakeWithId(std::string_view id);

    int32_t holder_;
    std::vector<std::shared_ptr<CPropertySet>> sets_;
    // Where the last set found by id stands: a format is read and written a set at a time, so
    // most lookups find the set the one before them found.
    mutable std::size_t lastFound_ = 0;
};

}  // namespace rw::server
