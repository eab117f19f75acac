#pragma once

#include <cstdint>
#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWDefaults.h"

namespace rw {

class CRWDocument;

// The document's defaults as the host sees them. It holds the document weakly and finds the
// document's defaults on every call, so a face kept after the document is gone or torn down
// raises 91. Every failure reaches the host as a ComError.
class CRWDefaultsFace : public IZEPRWDefaults, private RWDoorway<CRWDocument> {
public:
    explicit CRWDefaultsFace(std::weak_ptr<CRWDocument> document);

    std::shared_ptr<IFormatObject> GetFieldDefaults(int32_t fieldType) override;
    std::shared_ptr<IFormatObject> GetSubsectionDefaults() override;

private:
    // Runs `call` on the document's defaults, which stay alive for the call, as one host call, and
    // raises a status 3 to the host.
    template <class Call>
    std::shared_ptr<IFormatObject> Forward(Call&& call);
};

}  // namespace rw
