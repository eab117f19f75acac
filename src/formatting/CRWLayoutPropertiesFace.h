#pragma once

#include <memory>
#include <string>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWLayoutProperties.h"

namespace rw {

class CRWLayoutProperties;

// A layout's properties as the host sees them. It holds them weakly, so a face kept after the
// layout is gone raises 91. Every failure reaches the host as a ComError.
class CRWLayoutPropertiesFace : public IZEPRWLayoutProperties, private RWDoorway<CRWLayoutProperties> {
public:
    explicit CRWLayoutPropertiesFace(std::weak_ptr<CRWLayoutProperties> properties);

#define RW_LAYOUT_FACE_PAIR(Type, Name) \
    Type Name() override;               \
    void Set##Name(Type value) override;
    RW_ZEPRW_LAYOUT_PROPERTIES(RW_LAYOUT_FACE_PAIR)
#undef RW_LAYOUT_FACE_PAIR

    int32_t MinHorizontalPages() override;
    double PrintableWidth() override;
    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) override;
    void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) override;

private:
    // Runs `call` on the properties, which stay alive for the call.
    template <class Call>
    auto Forward(Call&& call);
};

}  // namespace rw
