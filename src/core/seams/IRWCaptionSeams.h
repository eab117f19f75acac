#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"

// What the captions of edits on selected fields read of a layout's selection.

namespace rw {

class IRWCaptionSelectedFieldsSeam : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // The field type all selected fields share; 0 when their kinds differ.
    virtual int32_t FieldTypes() = 0;
};

class IRWCaptionSelectionSeam : public virtual IUnknown {
public:
    // 0 nothing, 1 document, 2 fields, 3 layout, 4 subsection selected.
    virtual int32_t Mode() = 0;
    virtual std::shared_ptr<IRWCaptionSelectedFieldsSeam> SelectedFields() = 0;
};

class IRWCaptionLayoutSeam : public virtual IUnknown {
public:
    virtual std::shared_ptr<IRWCaptionSelectionSeam> Selection() = 0;
};

}  // namespace rw
