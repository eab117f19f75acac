#pragma once

#include <memory>

#include "core/IRWServerDocument.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

// The document as its manipulator reads it: the server session, instance and definition that the
// document's load keeps, and what the server lookups take. Nothing else of the model is read.
class IRWManipulatorDocument : public virtual IRWServerDocument {
public:
    // Null before the document is loaded.
    virtual std::shared_ptr<IDocumentInstance> VKBDocumentInstance() const = 0;
};

}  // namespace rw
