#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "reportwriting/RWSectionType.h"

namespace rw {

// A section, its strips and a strip hand one another out: their headers include one another, so
// each declares ahead the one it hands out.
class IZEPRWSubsections;

// A band of a layout (or one of the document's own page sections) as the host sees it. Every
// member raises a ComError when it fails, also once the document is gone.
class IZEPRWSection : public virtual IUnknown {
public:
    virtual bool Expanded() = 0;
    virtual void SetExpanded(bool value) = 0;
    // The ID of the group-by level that owns the section; empty outside a level.
    virtual std::string GroupID() = 0;
    virtual std::string ID() = 0;
    // True for the document's own page header and footer.
    virtual bool IsShared() = 0;
    // The owning layout's host face; null while there is none.
    virtual UnknownPtr Layout() = 0;
    virtual std::string Name() = 0;
    // An RWSectionType as its number: 0 detail footer … 8 report header. It compares with an
    // RWSectionType as it is: `SectionType() == RWSectionType::Detail`.
    virtual int32_t SectionType() = 0;
    virtual std::shared_ptr<IZEPRWSubsections> Subsections() = 0;
};

}  // namespace rw
