#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/server/CFormatObject.h"
#include "platform/server/CServerObject.h"
#include "platform/server/CThresholdSetList.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// A field of a field group: key, control type, name, content and format object.
class CFieldNode : public IFieldNode, public IFormatOwnerNode, public IThresholdSetOwner, public OrderedSlot {
public:
    CFieldNode(std::string_view key, int32_t controlType);
    // A field as a file describes it. The name is copied and the value made in the node from
    // whatever a `Variant` is made from (a file's text as a `std::string_view`, say), so that it is
    // not moved on the way: a load makes fields by the hundred thousand.
    template <class Value>
    CFieldNode(std::string_view key, int32_t controlType, std::string_view name, Value&& value)
        : controlType_(controlType), name_(name), value_(std::forward<Value>(value)) {
        SetOwnKey(key);
    }

    std::string Key() const override { return std::string(OwnKey()); }
    int32_t ControlType() const override { return controlType_; }
    std::string Name() const override { return name_; }
    std::string Text() const override { return value_.ToString(); }
    std::string ImageSource() const override { return value_.ToString(); }
    std::shared_ptr<IFormatObject> Format() const override { return format_; }
    // Fails with NoInterface for a format object that is not the server's own.
    void SetFormat(const std::shared_ptr<IFormatObject>& format) override;
    std::shared_ptr<IThresholdSetList> ThresholdSets() override { return thresholds_.Get(); }
    void SetThresholdSets(const std::shared_ptr<IThresholdSetList>& list) override { thresholds_.Set(list); }
    // The list when it holds a set; null otherwise (none is made).
    std::shared_ptr<IThresholdSetList> ThresholdSetsIfAny() const { return thresholds_.IfAny(); }

    std::string_view OwnKey() const { return longKey_.empty() ? std::string_view(key_, keySize_) : longKey_; }
    const std::string& OwnName() const { return name_; }
    const Variant& Value() const { return value_; }
    void SetControlType(int32_t controlType) { controlType_ = controlType; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetValue(Variant value) { value_ = std::move(value); }
    const std::shared_ptr<CFormatObject>& OwnFormat() const { return format_; }
    void SetOwnFormat(std::shared_ptr<CFormatObject> format) { format_ = std::move(format); }

private:
    void SetOwnKey(std::string_view key);

    // A key of the server's own length is kept in the node, not in an allocation of its own: a
    // group may hold fields by the hundred thousand. A longer one is kept in longKey_.
    static constexpr std::size_t kKeyRoom = 32;
    char key_[kKeyRoom];
    uint8_t keySize_ = 0;
    std::string longKey_;
    int32_t controlType_;
    std::string name_;
    Variant value_;
    std::shared_ptr<CFormatObject> format_;
    CThresholdSetSlot thresholds_;
};

}  // namespace rw::server
