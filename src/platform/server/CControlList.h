#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/server/CFormatObject.h"
#include "platform/server/CServerObject.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFieldDefinitions.h"

namespace rw::server {

// One control of a control node: the selector itself (the first) or one of its targets; or a
// control definition of a template node. Its key is set before it joins a list and kept while it
// is there (the list indexes it).
struct CControl : OrderedSlot,
                  ISelectorDefinition,
                  ISelectorControl,
                  ISelectorControlValues,
                  ITemplateControlDefinition,
                  IControlContainerNode,
                  std::enable_shared_from_this<CControl> {
    std::string Key() const override { return key; }
    std::shared_ptr<IFormatObject> FormatByIndex(int32_t index) const override;
    void SetFormatByIndex(int32_t index, const std::shared_ptr<IFormatObject>& value) override;
    int32_t ActionCode() const override { return kind; }
    void SetActionCode(int32_t code) override { Write(kind, code); }
    std::string AliasForAll() const override { return aliasForAll; }
    void SetAliasForAll(const std::string& text) override { Write(aliasForAll, text); }
    std::shared_ptr<IServerObject> Source() const override { return target; }
    void SetSource(const std::shared_ptr<IServerObject>& source) override { Write(target, source); }
    void SetElementMode(int32_t mode) override { Write(elementMode, mode); }
    void SetName(const std::string& text) override { Write(name, text); }
    void SetTop(double value) override { Write(top, value); }
    void SetLeft(double value) override { Write(left, value); }
    void SetHeight(double value) override { Write(height, value); }
    void SetWidth(double value) override { Write(width, value); }
    int32_t ElementMode() const override { return elementMode; }
    int32_t TargetCount() const override { return static_cast<int32_t>(targetKeys.size()); }
    std::string TargetKey(int32_t position) const override;
    void ClearTargets() override {
        HoldAsItStands();
        targetKeys.clear();
    }
    void AddTarget(const std::string& nodeKey) override {
        HoldAsItStands();
        targetKeys.push_back(nodeKey);
    }
    int32_t CurrentElementCount() const override { return static_cast<int32_t>(currentElements.size()); }
    std::string CurrentElementKey(int32_t position) const override;
    const std::string& OwnKey() const { return key; }
    std::shared_ptr<IServerObject> Unit() const override { return target; }
    bool ShowAll() const override { return showAll; }
    void SetShowAll(bool value) override { Write(showAll, value); }
    int32_t DesiredElementMode() const override { return elementMode; }
    void SetDesiredElementMode(int32_t mode) override { Write(elementMode, mode); }

    // Told before a write in place through a member above: the manipulator that holds such writes
    // now keeps the control as it stands, once an era (InPlaceWrites).
    void HoldAsItStands();
    template <class Member, class Value>
    void Write(Member& member, const Value& value) {
        HoldAsItStands();
        member = value;
    }

    std::string key;
    int32_t kind = 1;
    int32_t index = -1;
    std::shared_ptr<IServerObject> target;
    Variant value;
    std::string name;
    std::shared_ptr<CFormatObject> format;
    int32_t elementMode = 2;
    bool showAll = false;
    bool multiselect = false;
    std::vector<std::string> targetKeys;  // the nodes a selector or a template node's control acts on
    std::vector<std::string> currentElements;
    std::string aliasForAll;
    double top = 0;
    double left = 0;
    double height = 0;
    double width = 0;
    uint64_t heldEra = 0;  // the era it was last held in
};

// The controls of a control node or a template node in order, found by key in constant time.
class CControlList : public KeyedOrderedList<CControl>, public IControlList {
public:
    int32_t Count() const override { return static_cast<int32_t>(Size()); }
    void Clear() override { KeyedOrderedList<CControl>::Clear(); }
};

}  // namespace rw::server
