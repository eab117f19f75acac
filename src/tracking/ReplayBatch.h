#pragma once

#include <memory>
#include <optional>

#include "reportwriting/ErrorInfo.h"
#include "tracking/CRWManipulatorBatch.h"

namespace rw {

class CRWDocumentManipulator;

// The server side of one step the undo manager replays. What the step's records send goes into
// one batch (or joins the batch open), so that the server takes the step whole or not at all: when
// the step moved, or stayed with what it replayed taken back whole, the batch is committed (a
// refused commit tried once more); otherwise, or when the server refused the commit twice, the
// server is given back its own, as it stood before the step. The model then holds other than the
// server, and the host is to be told to reload: what a failed undo of a move took out of its strip
// is still on the server, where the reload finds it, instead of gone from both sides.
class ReplayBatch {
public:
    // Opens the batch, or joins the one open; without a manipulator (a document never loaded)
    // there is nothing to end.
    explicit ReplayBatch(std::shared_ptr<CRWDocumentManipulator> manipulator);
    ReplayBatch(const ReplayBatch&) = delete;
    ReplayBatch& operator=(const ReplayBatch&) = delete;

    // Ends the batch: committed when the model holds the step `whole` or not at all, else the
    // server given back its own. False when the server may now hold other than the model. Never
    // raises; once only.
    bool End(bool whole);

private:
    std::shared_ptr<CRWDocumentManipulator> manipulator_;  // kept while an observer may end the document
    ErrorInfoPtr errorInfo_;                                // outlives the batch, which writes there
    std::optional<CRWManipulatorBatch> batch_;
    bool opened_ = false;  // a server manipulator was made for it, or it joined the batch open
};

}  // namespace rw
