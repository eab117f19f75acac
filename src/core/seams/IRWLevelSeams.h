#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

// What ranking subsections by the level of their sections reads of the layout tree.

namespace rw {

class IRWLevelGroupSeam;

// The group levels of one layout, outermost first (pre-order).
class IRWLevelGroupsIteratorSeam : public virtual IUnknown {
public:
    virtual bool MoveNext() = 0;
    virtual std::shared_ptr<IRWLevelGroupSeam> Current() = 0;
};

class IRWLevelLayoutSeam : public virtual IUnknown {
public:
    // The layout's Groups().GetIterator: status Failed, with the error information, when the
    // iterator cannot be made.
    virtual void GetGroupsIterator(std::shared_ptr<IRWLevelGroupsIteratorSeam>& iterator,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

class IRWLevelGroupSeam : public virtual IUnknown {
public:
    virtual std::string ID() = 0;
    virtual std::shared_ptr<IRWLevelLayoutSeam> Layout() = 0;
};

class IRWLevelSectionSeam : public virtual IUnknown {
public:
    virtual int32_t SectionType() = 0;
    // The group level that owns a group header or footer; null for every other section.
    virtual std::shared_ptr<IRWLevelGroupSeam> Group() = 0;
};

class IRWLevelSubsectionSeam : public virtual IUnknown {
public:
    virtual std::shared_ptr<IRWLevelSectionSeam> Section() = 0;
};

}  // namespace rw
