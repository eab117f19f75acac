#pragma once

#include <memory>
#include <string>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWDocumentProperties.h"

namespace rw {

class CRWDocument;
class CRWDocumentProperties;

// The document's properties as the host sees them. It holds the document weakly and finds the
// document's properties on every call, so a face kept after the document is gone or torn down
// raises 91. Every failure reaches the host as a ComError.
class CRWDocumentPropertiesFace : public IZEPRWDocumentProperties, private RWDoorway<CRWDocument> {
public:
    explicit CRWDocumentPropertiesFace(std::weak_ptr<CRWDocument> document);

#define RW_DOCUMENT_FACE_PAIR(Type, Name) \
    Type Name() override;                 \
    void Set##Name(Type value) override;
    RW_ZEPRW_DOCUMENT_PROPERTIES(RW_DOCUMENT_FACE_PAIR)
#undef RW_DOCUMENT_FACE_PAIR

    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) override;
    void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                           const std::string& caption) override;
    std::shared_ptr<IServerObject> DefaultGridStyle() override;
    void SetDefaultGridStyle(const std::shared_ptr<IServerObject>& style) override;
    std::string DefaultGridStyleID() override;

private:
    // Runs `call` on the document's properties, which stay alive for the call.
    template <class Call>
    auto Forward(Call&& call);
};

}  // namespace rw
