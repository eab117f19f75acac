#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// The base form a simple attribute form is built on.
class IBaseForm : public virtual IUnknown {
public:
    virtual int32_t Number() const = 0;
};

// One form of an attribute. A simple form has a base form; a compound form has none and is made
// of sub-forms.
class ISortCriterion : public virtual IUnknown {
public:
    // The form's own server object (type 21); its ID identifies the form.
    virtual std::shared_ptr<IServerObject> Object() const = 0;
    // Null for a compound form.
    virtual std::shared_ptr<IBaseForm> BaseForm() const = 0;
    // The sub-forms of a compound form in order; empty for a simple form.
    virtual std::vector<std::shared_ptr<ISortCriterion>> SubForms() const = 0;
};

// An ordered collection of forms keyed by the IDs of their server objects.
class IElementSource : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // A number is a 1-based position, a text the ID of a form's server object (case-insensitive);
    // fails with BadIndex when there is no such form.
    virtual std::shared_ptr<ISortCriterion> Item(const Variant& index) const = 0;
};

// An attribute of the project's schema.
class IAttribute : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Info() = 0;
    virtual std::shared_ptr<IElementSource> Forms() = 0;
    // The forms the attribute takes from outside data sources.
    virtual std::shared_ptr<IElementSource> XDAForms() = 0;
};

class IDimension : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Info() = 0;
};

class ICustomGroup : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Info() = 0;
};

class IConsolidation : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Info() = 0;
};

// The forms of each attribute that a report's working set uses.
class IAttributeForms : public virtual IUnknown {
public:
    // An empty collection when the working set uses no form of the attribute; fails with
    // InvalidArgument for a missing attribute.
    virtual std::shared_ptr<IElementSource> FormsOf(const std::shared_ptr<IAttribute>& attribute) = 0;
};

// One unit of a grid/graph template: 1 attribute, 2 dimension, 3 metrics, 4 custom group,
// 5 consolidation. Its details answer the face of its kind (ITemplateAttributeUnit and so on).
class ITemplateUnitEntry : public virtual IUnknown {
public:
    virtual int32_t UnitType() const = 0;
    virtual UnknownPtr Details() = 0;
};

class ITemplateAttributeUnit : public virtual IUnknown {
public:
    virtual std::shared_ptr<IAttribute> Attribute() = 0;
};

class ITemplateDimensionUnit : public virtual IUnknown {
public:
    virtual std::shared_ptr<IDimension> Dimension() = 0;
};

class ITemplateCustomGroupUnit : public virtual IUnknown {
public:
    virtual std::shared_ptr<ICustomGroup> CustomGroup() = 0;
};

class ITemplateConsolidationUnit : public virtual IUnknown {
public:
    virtual std::shared_ptr<IConsolidation> Consolidation() = 0;
};

// The metrics unit of a template: the template's metrics in order.
class ITemplateMetricsUnit : public virtual IUnknown {
public:
    virtual std::vector<std::shared_ptr<IServerObject>> TemplateMetrics() = 0;
};

// The template a report is built on: its units in order.
class IReportTemplate : public virtual IUnknown {
public:
    virtual std::vector<std::shared_ptr<ITemplateUnitEntry>> Units() = 0;
};

// A report as a source of data: the template it is built on, the report itself and the view it
// opens in. Each fails with ObjectNotFound once the report was deleted.
class IDataSourceHandle : public virtual IUnknown {
public:
    virtual std::shared_ptr<IReportTemplate> Template() = 0;
    // The report behind the data source.
    virtual std::shared_ptr<IServerObject> ServerObject() = 0;
    // The report's view: 1 grid, 2 graph, 7 both; other codes are the server's own.
    virtual int32_t ViewMode() = 0;
};

// ---- Building and reading a template's units ----

// What may make a template unit (or one metric of the metrics unit) a prompted one.
class IUnitPrompt : public virtual IUnknown {
public:
    // The server object the prompt stands for while it is active.
    virtual std::shared_ptr<IServerObject> Origin() = 0;
};

// One place of a template unit: the object it shows, the prompt that may stand in for it and the
// alias it shows under. An attribute, dimension, custom group or consolidation unit is one place;
// the metrics unit has one per metric.
class ITemplateUnitItem : public virtual IUnknown {
public:
    // Null until an object is set.
    virtual std::shared_ptr<IServerObject> ItemObject() = 0;
    // Fails with InvalidArgument for a missing object or one whose type does not fit the unit.
    virtual void SetItemObject(const std::shared_ptr<IServerObject>& object) = 0;
    // Null when no prompt stands in for the object.
    virtual UnknownPtr Prompt() = 0;
    virtual std::string Alias() = 0;
    virtual void SetAlias(const std::string& alias) = 0;
};

// The metrics of a metrics unit, in order.
class ITemplateUnitBase : public virtual IUnknown {
public:
    // Appends a metric; fails with InvalidArgument for a missing object or one that is no metric.
    virtual void Add(const std::shared_ptr<IServerObject>& metric) = 0;
    virtual int32_t Count() = 0;
    // 1-based; fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<ITemplateUnitItem> Item(int32_t position) = 0;
};

// One axis of a grid/graph template.
class ITemplateAxis : public virtual IUnknown {
public:
    // Appends an empty unit of the kind and answers it; the reserved number is 0. Fails with
    // InvalidArgument for a kind the axis does not hold (the metrics axis holds 3, the unit axis
    // 1, 2, 4 and 5).
    virtual std::shared_ptr<ITemplateUnitEntry> AddUnit(int32_t kind, int32_t reserved) = 0;
};

// The axes of a grid/graph template. Its units are read as those of an IReportTemplate.
class ITemplateAxes : public virtual IUnknown {
public:
    virtual std::shared_ptr<ITemplateAxis> UnitAxis() = 0;
    virtual std::shared_ptr<ITemplateAxis> MetricsAxis() = 0;
};

// A report's working set as the template builder reads it.
class IWorkingSetTemplate : public virtual IUnknown {
public:
    // The template the report is built on.
    virtual std::shared_ptr<IReportTemplate> WorkingSetTemplate() = 0;
    // True when the working set keeps the metric out of lists of units; false for other objects.
    virtual bool MetricFlag(const std::shared_ptr<IServerObject>& object) = 0;
};

// How a data source shows its data by default: its display type code (2 a grid, 7 a graph, other
// codes other views).
class IDataSourceDisplay : public virtual IUnknown {
public:
    virtual int32_t DisplayType() = 0;
};

}  // namespace rw
