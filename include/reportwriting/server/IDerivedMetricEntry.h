#pragma once

#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// The formula of a derived metric as its dataset keeps it.
class IExpression : public virtual IUnknown {
public:
    // The formula as text; `withNames` writes objects by name.
    virtual std::string Text(bool withNames) = 0;
};

// A metric defined by a formula: its text property holds the formula. A new metric made by the
// definition's object factory starts with an empty one.
class IFormulaObject : public virtual IUnknown {
public:
    virtual std::string FormulaText() const = 0;
    virtual void SetFormulaText(const std::string& text) = 0;
};

// One derived metric of a dataset entry, with the operations of a template unit.
class IDerivedMetricEntry : public virtual ITemplateUnit {
public:
    virtual std::shared_ptr<IExpression> Expression() = 0;
    // Whether the metric aggregates from the dataset's base level, as summary metrics do.
    virtual bool AggregateFromBase() = 0;
};

}  // namespace rw
