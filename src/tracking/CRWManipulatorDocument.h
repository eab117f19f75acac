#pragma once

#include <memory>
#include <string>

#include "tracking/IRWManipulatorDocument.h"

namespace rw {

class CRWDocument;

// The server side of a document, read afresh on every call, for the document's own manipulator.
// The manipulator's lookups read only the session and the definition: the widget catalogue and
// the references answer null, FieldCOMKey raises 438 and NewSDP answers status 3.
class CRWManipulatorDocument : public IRWManipulatorDocument {
public:
    // The document owns the manipulator that owns this view, so a plain pointer is enough.
    explicit CRWManipulatorDocument(const CRWDocument& document) : document_(&document) {}

    std::shared_ptr<IServerSession> VKBSession() const override;
    std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() const override;
    std::shared_ptr<IDocumentInstance> VKBDocumentInstance() const override;
    std::shared_ptr<IRWWidgets> Widgets() const override { return nullptr; }
    std::shared_ptr<IRWReferences> References() const override { return nullptr; }
    std::string FieldCOMKey(const std::string& objectID) const override;
    std::shared_ptr<IRWReference> NewSDP(const std::string& referringID, const std::string& targetNodeKey,
                                         ErrorInfoPtr& errorInfo, RWStatus& status) override;

private:
    const CRWDocument* document_;
};

}  // namespace rw
