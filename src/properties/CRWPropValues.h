#pragma once

#include <memory>

#include "reportwriting/IZEPRWPropValues.h"

namespace rw {

// An ordered list of (property id, value) pairs.
class CRWPropValues : public IZEPRWPropValues {
public:
    // Binds the list to the object that made it (the factory, a dialog, a document).
    void Initialize(const UnknownPtr& owner);
    int32_t Count() override;

private:
    std::weak_ptr<IUnknown> owner_;
};

}  // namespace rw
