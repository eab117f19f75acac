#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWDerivedMetrics.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// One dataset of a document as the host sees it: a server report used as a source of data.
class IZEPRWDataset : public virtual IUnknown {
public:
    // The dataset's derived metrics.
    virtual std::shared_ptr<IZEPRWDerivedMetrics> DerivedMetrics() = 0;
    // Whether the object belongs to the dataset's working set or derived metrics; a failure is
    // reported and answers false.
    virtual bool Exists(const std::shared_ptr<IServerObject>& object) = 0;
    // The name the dataset shows the object under; "" for an object it does not know.
    virtual std::string GetAlias(const std::shared_ptr<IServerObject>& object) = 0;
    // The text by which a host refers to the object: its alias, with `braced` between braces
    // and, for a metric whose alias another metric of the document shares, led by the report's
    // name. A failure is reported and answers the object's name (or "").
    virtual std::string GetText(const std::shared_ptr<IServerObject>& object, bool braced) = 0;
    // The report's server object ID.
    virtual std::string ID() = 0;
    // Always 0; a value set is ignored.
    virtual int32_t JoinBehavior() = 0;
    virtual void SetJoinBehavior(int32_t value) = 0;
    // The report; null once the document let the dataset go.
    virtual std::shared_ptr<IServerObject> Object() = 0;
};

}  // namespace rw
