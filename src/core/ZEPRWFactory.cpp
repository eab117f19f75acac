#include "reportwriting/ZEPRWFactory.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "properties/CRWPropValues.h"

namespace rw {

ZEPRWFactory::ZEPRWFactory() : runtime_(RWRuntime::Current()) {}

std::shared_ptr<ZEPRWFactory> ZEPRWFactory::Create() {
    return std::shared_ptr<ZEPRWFactory>(new ZEPRWFactory());
}

std::shared_ptr<IZEPRWDocument> ZEPRWFactory::NewZEPRWDocument() {
    return HostPlain([&]() -> std::shared_ptr<IZEPRWDocument> {
        // A factory is used from the thread that made it, as what it makes is.
        runtime_->Door().Pass();
        auto document = CRWDocument::Create();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        // The host always receives the document; a part that failed leaves itself and the later
        // parts null, which the document's accessors answer.
        document->Construct(shared_from_this(), errorInfo, status);
        return document->Face();
    });
}

std::shared_ptr<IZEPRWPropValues> ZEPRWFactory::NewZEPRWPropValues() {
    return HostPlain([&]() -> std::shared_ptr<IZEPRWPropValues> {
        runtime_->Door().Pass();
        auto values = std::make_shared<CRWPropValues>();
        values->Initialize(shared_from_this());
        return values;
    });
}

}  // namespace rw
