#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// The kind of a registered model object, one code per model class in alphabetical order of the
// class names; every field class answers Field.
enum class RWObjectType : int32_t {
    Body = 1,
    Document = 2,
    Field = 3,
    Fields = 4,
    Group = 5,
    Groups = 6,
    GroupUnit = 7,
    GroupUnits = 8,
    Layout = 9,
    Layouts = 10,
    Panels = 11,
    Section = 12,
    SelectorItem = 13,
    Sort = 14,
    Sorts = 15,
    Subsection = 16,
    Subsections = 17
};

// What every object the registry holds answers about itself.
class IRWObject : public virtual IUnknown {
public:
    // Its ID, which is its key in the registry.
    virtual std::string ID() = 0;
    // True for subsections, panels and panel stacks.
    virtual bool IsFieldContainer() = 0;
    virtual RWObjectType ObjectType() = 0;
};

}  // namespace rw
