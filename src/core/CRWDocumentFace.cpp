#include "core/CRWDocumentFace.h"

#include "core/CRWDocument.h"

namespace rw {

CRWDocumentFace::CRWDocumentFace(std::shared_ptr<CRWDocument> document)
    : document_(std::move(document)) {}

std::string CRWDocumentFace::ID() { return document_->ID(); }

void CRWDocumentFace::Terminate() { document_->Terminate(); }

}  // namespace rw
