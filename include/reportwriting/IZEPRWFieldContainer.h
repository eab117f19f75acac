#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSubsection.h"

namespace rw {

// What holds fields, as the host sees it; read only. Every member raises a ComError when it
// fails, also once the document is gone.
class IZEPRWFieldContainer : public virtual IUnknown {
public:
    virtual int32_t BackColor() = 0;
    virtual int32_t BackStyle() = 0;
    // The container's field collection.
    virtual UnknownPtr Fields() = 0;
    // A walk over every field of the container, those inside its panels included. A field of a kind
    // kept as a record comes as the walk's one object for its kind, which describes the next field
    // of that kind once Current hands it out (IZEPIterator): keep the ID, not the object.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    virtual int32_t GradientColor() = 0;
    virtual int32_t GradientVariant() = 0;
    virtual double Height() = 0;
    virtual std::string ID() = 0;
    virtual double Left() = 0;
    // 5 for a subsection.
    virtual int32_t ObjectType() = 0;
    virtual std::shared_ptr<IZEPRWSection> Section() = 0;
    virtual std::shared_ptr<IZEPRWSubsection> Subsection() = 0;
    virtual double Top() = 0;
    virtual double Width() = 0;
};

}  // namespace rw
