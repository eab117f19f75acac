#pragma once

#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

// The batch of one compound edit. The guard opens it; its owner accepts it when the model kept
// what the batch sent, or cancels it when the model rolled back. A batch still open under the
// guard's id when the guard goes (a failure left the scope, or an accept failed) is ended as its
// owner said when it made the guard: cancelled, for an edit that takes its model change back on
// failure; accepted, for one whose model keeps each step as it makes it. So no batch outlives the
// edit that opened it, and the server keeps exactly what the model kept.
//
// A guard made while a batch is already open joins it: it opens nothing and accepts or cancels
// nothing of the batch, so an edit run inside another's edit never ends the batch around it. Its
// cancel takes back only what was sent since it joined (when the server can take changes back),
// and so does its end unless it was accepted or its owner keeps each step. The outermost guard ends
// the batch; an inner owner that fails reports it to the outer one.
//
// A server that refuses to drop what the guard's batch holds (its cancel, or a joined guard's
// rollback) may keep it while the model does not: the cancel then answers 3 saying that the
// document and the server may differ, and the guard's end says so in the error information it
// was made with.
class CRWManipulatorBatch {
public:
    // What the guard does with a batch its owner left open.
    enum class Ending { Cancel, Accept };

    // Opens the batch, or joins the one already open (status 1); status 3 with the error
    // information when no server manipulator could be opened for it (the guard still ends it).
    // `errorInfo` must outlive the guard: its end writes there what a refused cancel says.
    CRWManipulatorBatch(CRWDocumentManipulator& manipulator, ErrorInfoPtr& errorInfo, RWStatus& status,
                        Ending ending = Ending::Cancel);
    CRWManipulatorBatch(const CRWManipulatorBatch&) = delete;
    CRWManipulatorBatch& operator=(const CRWManipulatorBatch&) = delete;
    ~CRWManipulatorBatch();

    // Commits the batch; a failed commit answers 3 and leaves it to the guard's end (an edit that
    // keeps each step tries the commit once more first). A batch that
    // never opened answers 3 and commits nothing; a joined one answers 1, commits nothing and keeps
    // what it sent.
    void Accept(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Drops the batch, unless another batch has taken its place meanwhile; a joined guard drops
    // what was sent since it joined, unless it was accepted. Status 3 when the server refused that
    // while holding changes (see above).
    void Cancel(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether the guard joined a batch that another guard opened.
    bool Joined() const { return joined_; }
    const std::string& ID() const { return id_; }

private:
    bool Open() const;

    CRWDocumentManipulator& manipulator_;
    ErrorInfoPtr& errorInfo_;
    std::string id_;
    bool joined_ = false;
    Ending ending_;
    CRWDocumentManipulator::BatchMark joinedAt_;  // empty unless joined
    bool accepted_ = false;
};

}  // namespace rw
