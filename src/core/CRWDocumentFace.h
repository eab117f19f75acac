#pragma once

#include <memory>

#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWObject.h"

namespace rw {

class CRWDocument;

// The document as the host sees it. The host's reference to this face is its reference to the
// document, so the face owns the document.
class CRWDocumentFace : public IZEPRWDocument, public IZEPRWObject {
public:
    explicit CRWDocumentFace(std::shared_ptr<CRWDocument> document);

    std::string ID() override;
    ZEPRWObjectType Type() override { return ZEPRWObjectType::Document; }
    void Terminate() override;

    // The model object this face stands for.
    const std::shared_ptr<CRWDocument>& Document() const { return document_; }

private:
    std::shared_ptr<CRWDocument> document_;
};

}  // namespace rw
