#pragma once

#include <memory>

#include "core/IRWServerDocument.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

class CRWUndoStack;

// The document as its manipulator reads it: the server session, instance and definition that the
// document's load keeps, and what the server lookups take; and the undo log, through which a
// batch the host cancels takes back the model's steps. Nothing else of the model is reached.
class IRWManipulatorDocument : public virtual IRWServerDocument {
public:
    // Null before the document is loaded.
    virtual std::shared_ptr<IDocumentInstance> VKBDocumentInstance() const = 0;
    // Null for a document without one: its host's batches take nothing of the model back.
    virtual std::shared_ptr<CRWUndoStack> UndoLog() const { return nullptr; }
};

}  // namespace rw
