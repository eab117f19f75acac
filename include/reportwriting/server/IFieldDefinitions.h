#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A control of a control node as the definition of a selector.
class ISelectorDefinition : public virtual IUnknown {
public:
    virtual std::string Key() const = 0;
    // 1 the control's own format; null until one is set. Fails with BadIndex for another index.
    virtual std::shared_ptr<IFormatObject> FormatByIndex(int32_t index) const = 0;
    // 3 when the selector shows the element the user desired, 2 otherwise.
    virtual int32_t ElementMode() const = 0;
};

// The selector's own values on its control: read when the selector loads, written when it saves.
// The action code is the control's kind (1-3); the source is the unit whose elements it offers.
class ISelectorControlValues : public virtual IUnknown {
public:
    virtual int32_t ActionCode() const = 0;
    virtual void SetActionCode(int32_t code) = 0;
    virtual std::string AliasForAll() const = 0;
    virtual void SetAliasForAll(const std::string& text) = 0;
    virtual bool ShowAll() const = 0;
    virtual void SetShowAll(bool value) = 0;
    // Null for none.
    virtual std::shared_ptr<IServerObject> Source() const = 0;
    virtual void SetSource(const std::shared_ptr<IServerObject>& source) = 0;
    virtual void SetElementMode(int32_t mode) = 0;
    virtual void SetName(const std::string& name) = 0;
    // In inches.
    virtual void SetTop(double value) = 0;
    virtual void SetLeft(double value) = 0;
    virtual void SetHeight(double value) = 0;
    virtual void SetWidth(double value) = 0;
};

// The node keys of the fields a selector control acts on, in order.
class ISelectorTargetDefinition : public virtual IUnknown {
public:
    virtual int32_t TargetCount() const = 0;
    // Fails with BadIndex outside 1..TargetCount.
    virtual std::string TargetKey(int32_t position) const = 0;
};

// A selector control as its targets' writer edits it in place: its target keys and the elements
// it shows as current. Every control of a control node answers it.
class ISelectorControl : public virtual ISelectorTargetDefinition {
public:
    virtual void ClearTargets() = 0;
    virtual void AddTarget(const std::string& nodeKey) = 0;
    virtual int32_t CurrentElementCount() const = 0;
    // The key of the current element at a 1-based position; fails with BadIndex outside the count.
    virtual std::string CurrentElementKey(int32_t position) const = 0;
};

// The controls of a control node, in definition order. Fails with NotSupported on a node that is
// not a control node.
class IControlNodeControls : public virtual IUnknown {
public:
    virtual int32_t ControlCount() = 0;
    // Fails with BadIndex outside 1..ControlCount.
    virtual std::shared_ptr<ISelectorDefinition> ControlItem(int32_t position) = 0;
    // Drops every control of the node, at once (not through a manipulator).
    virtual void ClearControls() = 0;
};

// A control definition of a template node: one unit of the grid/graph that acts as a selector,
// how it acts, and the nodes of the fields it acts on.
class ITemplateControlDefinition : public virtual IUnknown {
public:
    virtual std::string Key() const = 0;
    // The unit's server object (attribute, custom group or consolidation); null for the metrics.
    virtual std::shared_ptr<IServerObject> Unit() const = 0;
    virtual bool ShowAll() const = 0;
    virtual void SetShowAll(bool value) = 0;
    // 3 when the control uses the desired element, 2 otherwise.
    virtual int32_t DesiredElementMode() const = 0;
    virtual void SetDesiredElementMode(int32_t mode) = 0;
    virtual int32_t TargetCount() const = 0;
    // Fails with BadIndex outside 1..TargetCount.
    virtual std::string TargetKey(int32_t position) const = 0;
};

// The control definitions of a template node, in definition order. Fails with NotSupported on a
// node that is not a template node.
class ITemplateControlDefinitions : public virtual IUnknown {
public:
    virtual int32_t ControlDefinitionCount() = 0;
    // Fails with BadIndex outside 1..ControlDefinitionCount.
    virtual std::shared_ptr<ITemplateControlDefinition> ControlDefinition(int32_t position) = 0;
};

// What holds a template node's template; its one operation brings the template up to date with
// the node before the node is read.
class ITemplateHolder : public virtual IUnknown {
public:
    virtual void Synchronize() = 0;
};

// What a template node shows: its data source and its view mode. Fails with NotSupported on a
// node that is not a template node.
class ITemplateNodeView : public virtual IUnknown {
public:
    // The data source (a report) of the node's template; null when it has none.
    virtual std::shared_ptr<IServerObject> TemplateDataSource() = 0;
    // 1 grid, 2 graph, 7 grid and graph.
    virtual int32_t TemplateViewMode() = 0;
    // True while the node's template is taken from the template it links to.
    virtual bool TemplateLinked() = 0;
    virtual std::shared_ptr<ITemplateHolder> TemplateHolder() = 0;
};

}  // namespace rw
