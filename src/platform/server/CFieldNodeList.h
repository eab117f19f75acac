#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/server/CFieldNode.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// The fields of a field group in definition order, found by key in constant time.
class CFieldNodeList : public IFieldNodeList {
public:
    int32_t Count() const override { return static_cast<int32_t>(fields_.Size()); }
    std::shared_ptr<IFieldNode> Item(const Variant& index) const override;
    std::shared_ptr<IThresholdSetList> ThresholdSetsOf(std::string_view key) const override;

    // Null when there is none.
    std::shared_ptr<CFieldNode> Find(const std::string& key) const { return fields_.Find(key); }
    // Inserts before a 0-based index (appends past the end); fails with InvalidArgument when
    // the key is taken.
    void Insert(std::size_t index, std::shared_ptr<CFieldNode> field) { fields_.Insert(index, std::move(field)); }
    // Appends a field whose key the caller claimed in its definition (keys are unique there, so
    // not in this list); it is found by key from the next lookup on.
    void AppendNew(std::shared_ptr<CFieldNode> field) { fields_.AppendNew(std::move(field)); }
    // The index the field had; nothing when the list does not hold the key.
    std::optional<std::size_t> Remove(const std::string& key) { return fields_.Remove(key); }
    const OrderedChildren<CFieldNode>& Fields() const { return fields_.Items(); }
    // Makes room for `count` more fields.
    void Reserve(std::size_t count) { fields_.Reserve(count); }

private:
    KeyedOrderedList<CFieldNode> fields_;
};

}  // namespace rw::server
