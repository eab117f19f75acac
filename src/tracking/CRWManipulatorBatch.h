#pragma once

#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocumentManipulator;

// The batch of one compound edit. The guard opens it; its owner accepts it when the model kept
// what the batch sent, or cancels it when the model rolled back. A batch still open under the
// guard's id when the guard goes (a failure left the scope, or an accept failed) is cancelled,
// so that no batch outlives the edit that opened it and the server never keeps what the model
// dropped.
//
// A guard made while a batch is already open joins it: it opens nothing and accepts or cancels
// nothing, so an edit run inside another's edit never ends the batch around it. The outermost
// guard ends the batch; an inner owner that fails reports it to the outer one, which fails as a
// whole.
class CRWManipulatorBatch {
public:
    // Opens the batch, or joins the one already open (status 1); status 3 with the error
    // information when no server manipulator could be opened for it (the guard still ends it).
    CRWManipulatorBatch(CRWDocumentManipulator& manipulator, ErrorInfoPtr& errorInfo, RWStatus& status);
    CRWManipulatorBatch(const CRWManipulatorBatch&) = delete;
    CRWManipulatorBatch& operator=(const CRWManipulatorBatch&) = delete;
    ~CRWManipulatorBatch();

    // Commits the batch; a failed commit answers 3 and leaves it to be cancelled. A batch that
    // never opened answers 3 and commits nothing; a joined one answers 1 and commits nothing.
    void Accept(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Drops the batch, unless another batch has taken its place meanwhile or the guard joined it.
    void Cancel(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether the guard joined a batch that another guard opened.
    bool Joined() const { return joined_; }
    const std::string& ID() const { return id_; }

private:
    bool Open() const;

    CRWDocumentManipulator& manipulator_;
    std::string id_;
    bool joined_ = false;
};

}  // namespace rw
