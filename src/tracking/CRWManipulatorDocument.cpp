/*
 * Passes the session, definition and instance lookups straight on to the document, and refuses the
 * two members that would need its fields or references.
 */
#include "tracking/CRWManipulatorDocument.h"

#include "core/CRWDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {
}

// No null test is needed, as the constructor takes document_ from a reference.
std::shared_ptr<IServerSession> CRWManipulatorDocument::VKBSession() const { return document_->VKBSession(); }

std::shared_ptr<IDocumentDefinition> CRWManipulatorDocument::VKBDocumentDefinition() const {
    return document_->VKBDocumentDefinition();
}

std::shared_ptr<IDocumentInstance> CRWManipulatorDocument::VKBDocumentInstance() const {
    return document_->VKBDocumentInstance();
}

std::string CRWManipulatorDocument::FieldCOMKey(const std::string&) const {
    throw RWError(errors::NotSupported, "The manipulator's view of the document has no fields");
}

std::shared_ptr<IRWReference> CRWManipulatorDocument::NewSDP(const std::string&, const std::string&,
                                                             ErrorInfoPtr&, RWStatus& status) {
    // Unlike FieldCOMKey this does not throw, and errorInfo stays untouched, so the caller must
    // test status.
    status = RWStatus::Failed;
    return nullptr;
}

}  // namespace rw
