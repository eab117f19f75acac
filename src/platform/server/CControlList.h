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
                  IControlContainerNode {
    std::string Key() const override { return key; }
    std::shared_ptr<IFormatObject> FormatByIndex(int32_t index) const override;
    void SetFormatByIndex(int32_t index, const std::shared_ptr<IFormatObject>& value) override;
    int32_t ActionCode() const override { return kind; }
    void SetActionCode(int32_t code) override { kind = code; }
    std::string AliasForAll() const override { return aliasForAll; }
    void SetAliasForAll(const std::string& text) override { aliasForAll = text; }
    std::shared_ptr<IServerObject> Source() const override { return target; }
    void SetSource(const std::shared_ptr<IServerObject>& source) override { target = source; }
    void SetElementMode(int32_t mode) override { elementMode = mode; }
    void SetName(const std::string& text) override { name = text; }
    void SetTop(double value) override { top = value; }
    void SetLeft(double value) override { left = value; }
    void SetHeight(double value) override { height = value; }
    void SetWidth(double value) override { width = value; }
    int32_t ElementMode() const override { return elementMode; }
    int32_t TargetCount() const override { return static_cast<int32_t>(targetKeys.size()); }
    std::string TargetKey(int32_t position) const override;
    void ClearTargets() override { targetKeys.clear(); }
    void AddTarget(const std::string& nodeKey) override { targetKeys.push_back(nodeKey); }
    int32_t CurrentElementCount() const override { return static_cast<int32_t>(currentElements.size()); }
    std::string CurrentElementKey(int32_t position) const override;
    const std::string& OwnKey() const { return key; }
    std::shared_ptr<IServerObject> Unit() const override { return target; }
    bool ShowAll() const override { return showAll; }
    void SetShowAll(bool value) override { showAll = value; }
    int32_t DesiredElementMode() const override { return elementMode; }
    void SetDesiredElementMode(int32_t mode) override { elementMode = mode; }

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
};

// The controls of a control node or a template node in order, found by key in constant time.
class CControlList : public KeyedOrderedList<CControl>, public IControlList {
public:
    int32_t Count() const override { return static_cast<int32_t>(Size()); }
    void Clear() override { KeyedOrderedList<CControl>::Clear(); }
};

}  // namespace rw::server
