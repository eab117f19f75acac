#include "tracking/EditBatch.h"

#include <optional>
#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/RWError.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

namespace {

constexpr const char* kClass = "EditBatch";

}  // namespace

// The manipulator as an edit asks for it: the first one cleans the definition up, before the step
// marks where the batch stands, so that a step taken back never takes the clean-up with it.
EditBatch::EditBatch(CRWDocument* document)
    : EditBatch(document ? document->DocumentManipulator(false) : nullptr) {}

EditBatch::EditBatch(std::shared_ptr<CRWDocumentManipulator> manipulator) : EditBatch(manipulator.get()) {
    kept_ = std::move(manipulator);
}

EditBatch::EditBatch(std::shared_ptr<CRWDocumentManipulator> manipulator, Host) : EditBatch(std::move(manipulator)) {
    if (!outer_) return;
    hostStep_ = true;
    wasQuiet_ = std::exchange(manipulator_->quiet_, false);
    wasReplaying_ = std::exchange(manipulator_->replaying_, 0);
    coveredFloor_ = std::exchange(manipulator_->coveredFloor_, manipulator_->SendsCovered());
    // The error reporter's edit is made inside the step that failed, whose take-back would undo
    // what it logs, and the edit the host makes while the library asks the user inside whatever
    // step asked: each is logged with the call instead, an edit of its own. An observer's follows
    // its edit's records.
    const bool ownEdit = outer_->held_ && (RWReporting() || AskingTheUser::Now());
    if (ownEdit) wasLogging_ = outer_->held_->LogHereAgain();
    // An observer's edit is part of the edit it heard of, one step with it once the call ends.
    if (const auto& document = manipulator_->document_) {
        if ((originLog_ = document->UndoLog())) wasOrigin_ = ownEdit ? originLog_->BeginEdit() : originLog_->BeginHandlersEdit();
    }
}

EditBatch::EditBatch(CRWDocumentManipulator* manipulator) : manipulator_(manipulator) {
    if (!manipulator_) return;
    outer_ = manipulator_->call_;
    mark_ = manipulator_->MarkBatch();
    unrolledAtStart_ = manipulator_->unrolled_;
    reliedUnloggedAtStart_ = manipulator_->reliedUnlogged_;
    replayedAtStart_ = manipulator_->replayedUnlogged_;
    if (outer_) return;
    manipulator_->call_ = this;
    manipulator_->hostSpans_.clear();
    joined_ = !manipulator_->PendingID().empty();
    if (const auto& document = manipulator_->document_) {
        if ((originLog_ = document->UndoLog())) {
            wasOrigin_ = originLog_->BeginEdit();
            held_.emplace(originLog_);
        }
    }
}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
// An unended call has no caller left to raise to: what it says, the reporter hears.
EditBatch::~EditBatch() {
    if (!manipulator_ || ended_) return;
    // A call left by a raise: each step that failed took its own back, and what stood stays.
    if (IsCall()) settled_ = true;
    TrapSilently(0, [&] {
        End(RWStatus::Failed);
        return 0;
    });
    if (manipulator_->call_ == this) manipulator_->call_ = nullptr;
}

void EditBatch::Keep() {
    if (outer_) {
        End(RWStatus::Done);
    } else {
        settled_ = true;
    }
}

RWStatus EditBatch::OpenNow(ErrorInfoPtr& errorInfo) {
    if (!manipulator_ || manipulator_->quiet_ || !manipulator_->PendingID().empty()) return RWStatus::Done;
    return manipulator_->OpenCallBatch(errorInfo);
}

// The model let go of the step: what it sent is no longer the model's, whether or not the server
// took it back (what stays is counted as left behind).
void EditBatch::RollBack() {
    if (!manipulator_ || !manipulator_->TookSince(mark_)) return;
    if (RemadeWithin()) {
        // A step inside took itself back, making anew what it had removed: what it sent stays with
        // its take-back. Anything else the step sent would have to go without them, which no
        // rollback does: it stays, left behind.
        const bool onlyTheTakenBack = mark_.sent == manipulator_->remadeFrom_ && manipulator_->sent_ == manipulator_->remade_;
        if (!onlyTheTakenBack) ++manipulator_->unrolled_;
        return;
    }
    if (RollBackToTheHostsEdit()) return;
    TrapSilently(false, [&] { return manipulator_->RollBackBatch(mark_, "RollBackBatch"); });
    manipulator_->reliedUnlogged_ = reliedUnloggedAtStart_;
    manipulator_->replayedUnlogged_ = replayedAtStart_;
}

// A step inside that took itself back by making anew what it had removed holds keys only the server
// gave: the batch's rollback stops short of it, so what this step changed goes back by sending too.
bool EditBatch::TakeBack(HeldRecords& held, const std::function<bool()>& unlogged) {
    const bool quietly = manipulator_ && held.UndoableQuietly() && !RemadeWithin();
    const bool back = TrapSilently(false, [&] {
        std::optional<CRWDocumentManipulator::Quiet> quiet;
        if (quietly) quiet.emplace(*manipulator_);
        const bool recordsBack = held.TakeBack();
        return (!unlogged || unlogged()) && recordsBack;
    });
    if (quietly) {
        RollBack();
    } else if (manipulator_) {
        manipulator_->remadeFrom_ = mark_.sent;
        manipulator_->remade_ = manipulator_->sent_;
    }
    settled_ = true;
    if (!back) ModelTakeBackFailed();
    return back;
}

void EditBatch::TakeBackQuietly(HeldRecords& held) {
    if (!manipulator_ || !held.UndoableQuietly()) return;
    TrapSilently(false, [&] {
        const CRWDocumentManipulator::Quiet quiet(*manipulator_);
        return held.TakeBack();
    });
}

// What a host's handler sent while the call it runs in was taken back quietly is the host's and
// stays in the model; the server is about to be given back its own, which drops it there.
// Otherwise what it sent is an edit of the host's own that the model keeps (each of its steps that
// failed took back its own): no rollback of a step it ran inside takes it from the server.
void EditBatch::EndHostStep() {
    manipulator_->quiet_ = wasQuiet_;
    manipulator_->replaying_ = wasReplaying_;
    manipulator_->coveredFloor_ = coveredFloor_;
    if (outer_->held_) outer_->held_->Resume(wasLogging_);
    if (originLog_) originLog_->EndEdit(wasOrigin_);
    if (manipulator_->sent_ == mark_.sent) return;
    if (wasQuiet_) ModelTakeBackFailed();
    auto& spans = manipulator_->hostSpans_;
    while (!spans.empty() && spans.back().from >= mark_.sent) spans.pop_back();
    spans.push_back({mark_.sent, manipulator_->MarkBatch(), manipulator_->reliedUnlogged_ - reliedUnloggedAtStart_,
                     manipulator_->replayedUnlogged_ - replayedAtStart_});
}

// The error reporter hearing of the step's refusal, or an observer of a change the step made on the
// way, edited the document as the host: the batch cannot take back what the step sent before that
// edit without the edit, so it stays, left behind for the call's end, which gives the server back
// its own and takes the model back with it, the host's edit included.
bool EditBatch::RollBackToTheHostsEdit() {
    const auto& spans = manipulator_->hostSpans_;
    if (spans.empty() || spans.back().from < mark_.sent) return false;
    // What the host's edits sent stays the model's; what the step sent is not, whether or not the
    // server takes it back.
    uint64_t hosts = 0;
    manipulator_->reliedUnlogged_ = reliedUnloggedAtStart_;
    manipulator_->replayedUnlogged_ = replayedAtStart_;
    for (auto it = spans.rbegin(); it != spans.rend() && it->from >= mark_.sent; ++it) {
        hosts += it->end.sent - it->from;
        manipulator_->reliedUnlogged_ += it->reliedUnlogged;
        manipulator_->replayedUnlogged_ += it->replayedUnlogged;
    }
    const CRWDocumentManipulator::BatchMark& last = spans.back().end;
    TrapSilently(false, [&] { return manipulator_->RollBackBatch(last, "RollBackBatch"); });
    if (last.sent - mark_.sent > hosts) ++manipulator_->unrolled_;
    return true;
}

bool EditBatch::RemadeWithin() const { return mark_.sent < manipulator_->remade_; }

// A record's own take-back inside the step that made anew what it removed left the model holding
// keys the server gave in this batch: those stay the model's.
void EditBatch::ReplayTakenBack() {
    if (manipulator_ && !RemadeWithin()) manipulator_->replayedUnlogged_ = replayedAtStart_;
}

void EditBatch::ModelTakeBackFailed() { (outer_ ? outer_ : this)->modelTakeBackFailed_ = true; }

void EditBatch::Refused(const ErrorInfoPtr& errorInfo) {
    if (!refusal_) refusal_ = errorInfo;
}

void EditBatch::PutBackOnFall(std::function<void()> putBack) {
    (outer_ ? outer_ : this)->putBacks_.push_back(std::move(putBack));
}

EditBatch::Ending EditBatch::End(RWStatus status, const ErrorInfoPtr& callError) {
    if (!manipulator_ || ended_) return {};
    ended_ = true;
    if (hostStep_) EndHostStep();
    if (status == RWStatus::Failed && !settled_) RollBack();
    if (outer_) return {};
    // Still the call while it ends: what its take-back does is part of it, not a call of its own.
    const Ending ending = TrapSilently(Ending{RWStatus::Failed, callError}, [&] { return EndCall(callError); });
    if (originLog_) originLog_->EndEdit(wasOrigin_);
    manipulator_->call_ = nullptr;
    manipulator_->hostSpans_.clear();
    // What a host's handler asked to undo or redo meanwhile waited for the call to end.
    if (const auto& document = manipulator_->document_) {
        if (const auto log = document->UndoLog()) log->RunWaiting();
    }
    return ending;
}

EditBatch::Ending EditBatch::EndHostCall(const ErrorInfoPtr& error) {
    settled_ = true;
    return End(error ? RWStatus::Failed : RWStatus::Done, error);
}

RWStatus EditBatch::End(ErrorInfoPtr& errorInfo, RWStatus& status) {
    const Ending ending = End(status, status == RWStatus::Failed ? errorInfo : nullptr);
    if (ending.status == RWStatus::Failed) {
        status = RWStatus::Failed;
        errorInfo = ending.error;
    }
    return status;
}

// What the batch holds is what the model keeps, unless a step left behind what it sent: each step
// that failed took its own changes back. So the call's own batch is committed whether the call
// stood or failed, and only a step's leftover or a refused commit makes the call fall.
EditBatch::Ending EditBatch::EndCall(const ErrorInfoPtr& callError) {
    ErrorInfoPtr commitError;
    if (manipulator_->unrolled_ == unrolledAtStart_) {
        if (OwnsOpenBatch()) commitError = Commit();
        if (!commitError) {
            if (held_) held_->KeepEdits();
            if (!modelTakeBackFailed_) return {};
            ErrorInfoPtr error = callError ? callError : refusal_;
            RWSayOutOfStep(error, kClass, "End");
            return {RWStatus::Failed, error};
        }
    }
    return FallBack(callError ? callError : refusal_ ? refusal_ : commitError);
}

EditBatch::Ending EditBatch::FallBack(ErrorInfoPtr error) {
    const bool modelBack = TakeBackModel();
    // The latest first; each one that fails is reported, and the others run. A model that keeps
    // what it holds keeps these changes with it.
    for (auto it = putBacks_.rbegin(); modelBack && it != putBacks_.rend(); ++it) {
        ReportAndSwallow(kClass, "End", 0, [&] {
            (*it)();
            return 0;
        });
    }
    const bool serverBack = GiveTheServerItsOwn();
    if (!error)
        error = ErrorInfo::From(RWError(errors::InvalidProcedureCall, "The server kept part of an edit that failed"));
    if (!modelBack || !serverBack) RWSayOutOfStep(error, kClass, "End");
    return {RWStatus::Failed, error};
}

// The records the call holds are undone while the manipulator is quiet: the server is given back
// its own next, which takes back what they sent. What the call changed that its edits did not say
// a record covers cannot be undone so, nor a record whose undoing makes something anew (a field
// removed comes back under a key only the server gives), nor a call whose log was cleared. The
// model then keeps what it holds, records and all, and only a reload shows the host where the two
// stand.
bool EditBatch::TakeBackModel() {
    bool back = manipulator_->reliedUnlogged_ == reliedUnloggedAtStart_ &&
                manipulator_->replayedUnlogged_ == replayedAtStart_;
    if (held_) {
        if (back && held_->UndoableQuietly()) {
            const CRWDocumentManipulator::Quiet quiet(*manipulator_);
            back = held_->TakeBack();
        } else {
            held_->KeepEdits();
            back = false;
        }
    }
    // Asked last: a take-back inside the call may have failed before, and a host's handler of this
    // take-back's events may change the model on its own.
    return back && !modelTakeBackFailed_;
}

bool EditBatch::GiveTheServerItsOwn() {
    if (joined_) return manipulator_->RollBackBatch(mark_, "CancelPendingManipulations");
    if (!OwnsOpenBatch()) return true;
    ErrorInfoPtr refused;
    RWStatus dropped = RWStatus::Failed;
    manipulator_->DropBatch(refused, dropped);
    return dropped == RWStatus::Done;
}

ErrorInfoPtr EditBatch::Commit() {
    const std::string id = manipulator_->PendingID();
    ErrorInfoPtr refused;
    RWStatus committed = RWStatus::Failed;
    manipulator_->AcceptPendingManipulations(id, refused, committed);
    // A refused commit has made nothing final: the batch is still open, and asked once more.
    if (committed == RWStatus::Failed && manipulator_->PendingID() == id) {
        ErrorInfoPtr again;
        manipulator_->AcceptPendingManipulations(id, again, committed);
    }
    return committed == RWStatus::Done ? nullptr : refused;
}

// The call opened no batch itself: the one open is the call's when it found none open.
bool EditBatch::OwnsOpenBatch() const { return !joined_ && !manipulator_->PendingID().empty(); }

}  // namespace rw
