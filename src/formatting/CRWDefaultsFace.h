#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IZEPRWDefaults.h"

namespace rw {

class CRWDocument;

// The document's defaults as the host sees them. It holds the document weakly and finds the
// document's defaults on every call, so a face kept after the document is gone or torn down
// raises 91. Every failure reaches the host as a ComError.
class CRWDefaultsFace : public IZEPRWDefaults {
public:
    explicit CRWDefaultsFace(std::weak_ptr<CRWDocument> document);

    std::shared_ptr<IFormatObject> GetFieldDefaults(int32_t fieldType) override;
    std::shared_ptr<IFormatObject> GetSubsectionDefaults() override;

private:
    std::weak_ptr<CRWDocument> document_;
};

}  // namespace rw
