/*
 * Sends a document's edits to the server as manipulations, grouped in batches that are committed,
 * cancelled or rolled back as one. The Manip calls go through Traced, or repeat its steps by hand
 * for a group-by level, and reach Manipulate, which opens a batch when none is open, runs the call
 * on server_ and counts it in sent_. The open batch is named by pendingId_ and belongs to the host
 * or to a single edit. Places told by the server, together with sent_, let a caller return to an
 * earlier point, and the entries in forgets_ then correct the model. Initialize must come first,
 * because the calls need document_.
 */
#include "tracking/CRWDocumentManipulator.h"

#include <type_traits>
#include <utility>

#include "platform/com/ServiceCall.h"
#include "core/RWExactCast.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IIdGenerator.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/EditBatch.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocumentManipulator";

// Layouts and group-by levels lie in the content tree only.
constexpr int32_t kContent = server::kTreeContent;
// The one control of a control node, and the part of it that is formatted.
const Variant kFirstControl{int16_t{1}};
// What SetCurrentGroupByElement is told the element is.
constexpr int32_t kElementKind = 3;
// Names looked up in a layout's FormattingBorder set. ManipAddLayout requires each of them, so a
// name the set does not hold fails the whole step and not just that side.
constexpr const char* kBorderSides[] = {"BottomStyle", "LeftStyle", "RightStyle", "TopStyle"};

// A position the model keeps as text, as the server takes it; text that is no number raises 13.
int32_t PositionNumber(const std::string& position) { return Variant(position).ToLong(); }

// The server's control type of a field type; Failed (reported) for a type that has none.
RWStatus ControlType(int32_t fieldType, int32_t& controlType, ErrorInfoPtr& errorInfo) {
    return RWGetCOMFieldTypeFromGUIFieldType(fieldType, controlType, errorInfo);
}

// The server section type of a node, read from what the node holds.
int32_t SectionTypeOf(const std::shared_ptr<IDefinitionNode>& node) {
    // The type is asked of the definition the node holds. A null node raises as a missing object
    // and a node holding something else raises NotSupported; inside ManipAddGroupBySection either
    // one fails the step, so the level is not handed to the model.
    auto section = QueryInterface<ISectionNode>(RWRequire(node, "definition node")->Definition());
    if (!section) throw RWError(errors::NotSupported, "Object doesn't support this property or method: SectionType");
    return section->SectionType();
}

}  // namespace

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
CRWDocumentManipulator::~CRWDocumentManipulator() {
    TrapSilently(0, [&] {
        Terminate(TerminateMode::WholeDocument);
        return 0;
    });
}

// ---- Batches ----

void CRWDocumentManipulator::AcceptPendingManipulations(const std::string& id, ErrorInfoPtr& errorInfo,
                                                        RWStatus& status) {
    RunTraced(kClass, "AcceptPendingManipulations", errorInfo, status, [&] {
        // An id that names no open batch is answered with Done and changes nothing, so a late
        // accept cannot commit a batch opened since.
        if (id != pendingId_) return RWStatus::Done;
        // A batch that holds nothing (all it was told taken back) is let go with nothing to ask
        // of a server that may be refusing everything.
        if (server_ && !Holding()) {
            server_.reset();
        } else {
            // If the commit raises, the lines below are skipped: server_, the batch's id and its
            // forget entries stay, so the batch is still open and can still be cancelled.
            Commit();
        }
        forgets_.clear();
        // Compared again because the commit may have run host code that opened another batch; that
        // one's id and history mark must survive.
        if (pendingId_ == id) EndBatch();
        return RWStatus::Done;
    });
}

// The server cannot simply drop the host's batch: the model keeps the keys of what the batch made
// (a field group, a field an undo made again under a new key), and edits that log nothing stay in
// the model. Taking the model's steps back through the log and committing what that sends keeps
// both sides as one, as an undo outside a batch does.
void CRWDocumentManipulator::CancelPendingManipulations(ErrorInfoPtr& errorInfo, RWStatus& status) {
    // An edit's own batch, or a manipulator without a document or undo log, offers no host history
    // to return to, so the server's batch is simply dropped. The same branch serves a cancel with
    // no batch open: DropBatch then finds no server and answers Done.
    if (!hostBatch_ || !document_ || !document_->UndoLog()) {
        DropBatch(errorInfo, status);
        // The batch ends here: what the server may keep is the host's to know.
        if (status == RWStatus::Failed) RWSayOutOfStep(errorInfo, kClass, "CancelPendingManipulations");
        return;
    }
    RunTraced(kClass, "CancelPendingManipulations", errorInfo, status, [&] {
        // Must come before the mark and the commit. The undo steps send their own manipulations
        // through this object into the same batch, so what the server holds is known only once
        // they are through.
        TakeBackModelSteps();
        // A batch left holding nothing (what was sent was rolled back) has nothing to commit.
        const BatchMark reached = MarkBatch();
        // An empty batch name means the server could not tell its place, so the batch is committed
        // to be on the safe side. Otherwise the places decide: a batch begun at place 2 that now
        // stands at 5 holds changes and is committed, while one back at 2 skips the commit and is
        // cancelled on the next line.
        if (server_ && (reached.batch.empty() || reached.place != batchStartMark_.place)) Commit();
        if (server_) server_->Cancel();
        server_.reset();
        // Dropped without being run: the model has been put back through the undo log, and what
        // that sent has been committed, so there is nothing left to correct.
        forgets_.clear();
        EndBatch();
        return RWStatus::Done;
    });
}

// Releases the server manipulator itself, so that an owner cancelling its batch directly leaves
// nothing for a later manipulation or batch to cancel a second time. A server that refuses the
// cancel is let go all the same, so that no later edit joins a batch nobody can end; what it
// held it may keep or drop, which the library cannot tell: status 3 then, with its error.
void CRWDocumentManipulator::DropBatch(ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Read before server_ is emptied in the block below, since Holding answers false without a
    // server.
    const bool holding = Holding();
    RunTraced(kClass, "CancelPendingManipulations", errorInfo, status, [&] {
        const std::shared_ptr<IDocumentManipulator4> server = std::exchange(server_, nullptr);
        EndBatch();
        // Runs the entries noted after the first send, newest first, so that the model lets go of
        // what the server is about to lose. It comes before the cancel, so the model is corrected
        // even when the server refuses.
        Forget(0);
        try {
            if (server) server->Cancel();
        } catch (...) {
            // A refused cancel matters only if the server held something. With nothing held the
            // error is swallowed and the batch counts as dropped.
            if (holding) throw;
        }
        return RWStatus::Done;
    });
}

// Whether the server manipulator has taken changes that are neither committed nor taken back. With
// marks, the present place is compared with the one it began at, and a server that fails to answer
// counts as holding, the cautious choice for callers that would otherwise discard it unasked.
// Without marks, told_ decides, which stays true from the first completed send until the next
// manipulator is created.
bool CRWDocumentManipulator::Holding() const {
    if (!server_) return false;
    const auto marks = Marks();
    return marks ? TrapSilently(true, [&] { return marks->Mark() != heldFrom_; }) : told_;
}

// Asked at every step of a batch that may be taken back (each field a batch makes, say): the
// cast through the server manipulator's bases is learnt once for its class.
std::shared_ptr<IManipulatorMarks> CRWDocumentManipulator::Marks() const {
    return QueryInterfaceByClass<IManipulatorMarks>(server_);
}

// Clears the batch's name, owner and history mark, and nothing else. server_ and forgets_ are the
// caller's to deal with, and batchStartMark_ keeps its old value, which InOpenBatch does not use
// while pendingId_ is empty.
void CRWDocumentManipulator::EndBatch() {
    pendingId_.clear();
    hostBatch_ = false;
    batchStart_.reset();
}

// Returns the undo history to the mark OpenBatch took. batchStart_ is null when there was no undo
// log at that time, and then nothing is taken back.
void CRWDocumentManipulator::TakeBackModelSteps() {
    const auto log = Document().UndoLog();
    if (log && batchStart_) log->ReturnTo(*batchStart_);
}

void CRWDocumentManipulator::EnableManipulator(std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "EnableManipulator", errorInfo, status, [&] {
        // The id is handed out before the batch is opened, so the caller has one even when the
        // status is Failed; the status has to be checked before the id is used.
        id = ServiceCall::Run(service::IdGenerator,
                              [] { return CreateComponent<IIdGenerator>(clsid::IdGenerator)->NewId(); });
        return OpenBatch(id, BatchOwner::Host, errorInfo);
    });
}

// Opens a batch under the given id after ending what was there. The steps depend on their order:
// an earlier host batch is cancelled, a leftover server manipulator is let go, the new batch is
// named, the manipulator is created, and the starting place is read last.
RWStatus CRWDocumentManipulator::OpenBatch(const std::string& id, BatchOwner owner, ErrorInfoPtr& errorInfo) {
    if (hostBatch_) {
        RWStatus ended = RWStatus::Failed;
        CancelPendingManipulations(errorInfo, ended);
        // Nothing of the new batch has been set up at this point, so a host batch that could not
        // be cancelled stays as the failed cancel left it.
        if (ended == RWStatus::Failed) return ended;
    }
    // Has to precede the assignments below: letting a manipulator go runs EndBatch, which would
    // clear the new id, owner and history mark.
    DestroyManipulator();
    const auto log = owner == BatchOwner::Host && document_ ? document_->UndoLog() : nullptr;
    // Taken for host batches alone, as CancelPendingManipulations uses the history to take back
    // just those. An edit's batch gets null.
    batchStart_ = log ? log->MarkHistory() : nullptr;
    pendingId_ = id;
    hostBatch_ = owner == BatchOwner::Host;
    RWStatus created = RWStatus::Failed;
    CreateManipulator(errorInfo, created);
    // Needs both the id and the new manipulator, so it follows them. Later marks are measured
    // against this one: its place is where the batch began and its sent count separates earlier
    // changes from the batch's own.
    batchStartMark_ = MarkBatch();
    return created;
}

// The call's first change opens its batch: a call that changes nothing asks the server nothing,
// and one whose server makes no manipulator leaves no batch open for the next change to meet. Its
// id names it to the manipulator alone, so it is a count, not one the id generator makes.
RWStatus CRWDocumentManipulator::OpenCallBatch(ErrorInfoPtr& errorInfo) {
    const std::string id = "call " + std::to_string(++callBatches_);
    const RWStatus opened = Trapped(kClass, "EnableManipulator", errorInfo,
                                    [&] { return OpenBatch(id, BatchOwner::Edit, errorInfo); });
    // The id is compared because OpenBatch can fail before it names the new batch; whatever is
    // open then belongs to somebody else and must not be ended here.
    if (opened == RWStatus::Failed && pendingId_ == id) EndBatch();
    return opened;
}

// A server that cannot tell its place is one that cannot take changes back.
CRWDocumentManipulator::BatchMark CRWDocumentManipulator::MarkBatch() const {
    const auto marks = pendingId_.empty() ? nullptr : Marks();
    if (!marks) return {{}, 0, sent_};
    // The fallback has an empty batch name and place 0 but a true sent count, so InOpenBatch can
    // still tell whether the mark is older than the open batch.
    return TrapSilently(BatchMark{{}, 0, sent_}, [&] { return BatchMark{pendingId_, marks->Mark(), sent_}; });
}

// Finds where a mark lies in the batch now open, and whether it can be returned to. A mark of the
// same batch uses its own place; one from before the batch uses the batch's start. For example, an
// unnamed mark with sent 4 lies before a batch opened at sent 4, since 4 <= 4. One with sent 7
// does not, so marks comes back null and the change cannot be rolled back.
CRWDocumentManipulator::MarkInBatch CRWDocumentManipulator::InOpenBatch(const BatchMark& mark) const {
    // A mark taken before the host call's batch opened: everything in that batch came after it.
    const bool sameBatch = !mark.batch.empty() && mark.batch == pendingId_;
    const bool beforeTheBatch = mark.batch.empty() && !pendingId_.empty() && !batchStartMark_.batch.empty() &&
                                mark.sent <= batchStartMark_.sent;
    return {sameBatch || beforeTheBatch ? Marks() : nullptr, sameBatch ? mark.place : batchStartMark_.place,
            sameBatch};
}

// Manipulate raises sent_ after a call returns, so a difference proves that something was sent.
// With equal counts a call may still have raised partway through, so the server's place is
// compared too. Without marks, or when the server does not answer, the count alone decides.
bool CRWDocumentManipulator::TookSince(const BatchMark& mark, const MarkInBatch& at) const {
    if (mark.sent != sent_) return true;
    return at.marks && TrapSilently(false, [&] { return at.marks->Mark() != at.place; });
}

// Takes the batch back to the mark. Answers true when nothing was taken since, without asking for
// a rollback, and false when the server has no marks for it or refuses; a refusal is reported
// under the procedure's name. sent_ does not go down on a rollback, so a second return to the same
// mark passes the first test and relies on the comparison of places to ask nothing.
bool CRWDocumentManipulator::RollBackBatch(const BatchMark& mark, const char* procedure) {
    const MarkInBatch at = InOpenBatch(mark);
    if (!TookSince(mark, at)) return true;
    const auto& marks = at.marks;
    const std::size_t place = at.place;
    const bool rolledBack = marks && ReportAndSwallow(kClass, procedure, false, [&] {
                                // Nothing sent since the mark: nothing to ask of a server that
                                // may be refusing everything.
                                if (marks->Mark() != place) marks->RollBack(place);
                                // Back to where the manipulator began, it holds nothing, whatever
                                // place the server goes on from.
                                if (place <= heldFrom_) heldFrom_ = marks->Mark();
                                return true;
                            });
    // Counts the takebacks that did not succeed, which means the server may hold changes that the
    // caller believes gone.
    if (!rolledBack) ++unrolled_;
    // The model follows only after the server has rolled back; otherwise it would forget things
    // the server still holds. For a mark older than the batch the limit is the batch's own start,
    // so the entries of the batch's sends are run.
    if (rolledBack) Forget(at.same ? mark.sent : batchStartMark_.sent);
    return rolledBack;
}

// Notes what the model must undo if the change just sent is taken back. Call it after the send:
// the entry carries the current sent_, so one noted after the fourth send is run by a return to
// count 3 but kept by a return to count 4. Outside a batch, or with an empty function, nothing is
// noted.
void CRWDocumentManipulator::ForgetOnTakeBack(std::function<void()> forget) {
    if (!pendingId_.empty() && forget) forgets_.emplace_back(sent_, std::move(forget));
}

// Runs and removes the entries noted after the given count, newest first, so that later
// corrections come before the ones they build on. sent_ never goes down, so the entries lie in
// ascending order and the loop can stop at the first one that is old enough.
void CRWDocumentManipulator::Forget(uint64_t sent) {
    while (!forgets_.empty() && forgets_.back().first > sent) {
        // Moved out and removed before it runs, so that a function which notes or takes back
        // something itself does not meet its own entry again. A failing function is swallowed and
        // the remaining ones still run.
        const auto forget = std::move(forgets_.back().second);
        forgets_.pop_back();
        TrapSilently(0, [&] {
            forget();
            return 0;
        });
    }
}

// ---- Life ----

void CRWDocumentManipulator::Initialize(std::shared_ptr<IRWManipulatorDocument> document,
                                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = RWRequire(document, "document");
        return RWStatus::Done;
    });
}

// Lets go of the server manipulator and then the document; the mode makes no difference here. The
// forget entries must be emptied first, because DestroyManipulator goes through DropBatch, which
// would otherwise run them. After this, calls that need the document raise until Initialize is
// called again.
void CRWDocumentManipulator::Terminate(TerminateMode) {
    forgets_.clear();  // the model goes with the document
    DestroyManipulator();
    document_.reset();
}

void CRWDocumentManipulator::CreateManipulator(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CreateManipulator", errorInfo, status, [&] {
        // OpenBatch has already let the old manipulator go, so this returns at once and leaves the
        // new batch's id in place. It does real work when server_ is still set on entry.
        DestroyManipulator();
        const auto& document = Document();
        auto factory = QueryInterface<IManipulatorFactory>(
            RWRequire(document.VKBSession(), "server session")->GetService(server::kManipulatorFactory));
        auto instance = QueryInterface<IManipulableInstance>(document.VKBDocumentInstance());
        server_ = RWRequire(RWRequire(factory, "manipulator factory")
                                ->CreateManipulator(RWRequire(instance, "document instance"), 1, nullptr),
                            "server manipulator");
        // Both ways of telling whether something is held start afresh with the new manipulator.
        // heldFrom_ is read from the server because a place need not begin at 0; Holding compares
        // with this value and not with zero.
        told_ = false;
        const auto marks = Marks();
        heldFrom_ = marks ? marks->Mark() : 0;
        return RWStatus::Done;
    });
}

// A commit may run host code that drops this manipulator and opens another (a new batch, say):
// the one committed lives until its commit returns, and only it is let go.
void CRWDocumentManipulator::Commit() {
    const std::shared_ptr<IDocumentManipulator4> server = RWRequire(server_, "server manipulator");
    server->Commit();
    if (server_ == server) server_.reset();
}

void CRWDocumentManipulator::DestroyManipulator() {
    // The error is dropped: DropBatch has emptied server_ even when the server refuses the cancel,
    // so the caller can go on to open a new batch.
    ErrorInfoPtr errorInfo;
    DestroyManipulator(errorInfo);
}

bool CRWDocumentManipulator::DestroyManipulator(ErrorInfoPtr& errorInfo) {
    // Without a manipulator this touches nothing, not even the batch's id. CreateManipulator
    // relies on that when OpenBatch has just named the batch.
    if (!server_) return true;
    RWStatus status = RWStatus::Failed;
    DropBatch(errorInfo, status);
    return status == RWStatus::Done;
}

// Hands the function to the host call in progress, to be run should that call fall. Outside such a
// call the function is dropped, so the caller cannot count on it being run.
void CRWDocumentManipulator::OnCallFalls(std::function<void()> putBack) {
    if (call_) call_->PutBackOnFall(std::move(putBack));
}

// Whether the undo log covers the manipulation being sent. The comparison is strict: with a floor
// of 1, a count of 1 is not covered and a count of 2 is.
bool CRWDocumentManipulator::Logged() const { return SendsCovered() > coveredFloor_; }

// Without a document or an undo log the count is 0, the same as for a log that covers nothing.
int32_t CRWDocumentManipulator::SendsCovered() const {
    const auto log = document_ ? document_->UndoLog() : nullptr;
    return log ? log->SendsCovered() : 0;
}

void CRWDocumentManipulator::Refused(const ErrorInfoPtr& errorInfo) {
    if (call_) call_->Refused(errorInfo);
}

// Runs one server call inside the open batch and records that it was sent. The callable returns
// either nothing, where raising is its one way to fail, or a status, for failures already written
// to errorInfo. While quiet_ is set the callable is not run and the answer is Done, so a key the
// caller meant to collect stays empty.
template <class Call>
RWStatus CRWDocumentManipulator::Manipulate(ErrorInfoPtr& errorInfo, Call&& call) {
    // The server is about to be given back its own: what is taken back quietly makes nothing anew
    // (HeldRecords::UndoableQuietly), which only the server could key.
    if (quiet_) return RWStatus::Done;
    // A host batch or an edit's batch that is already open is joined; only without one is a batch
    // made for this call.
    if (pendingId_.empty() && OpenCallBatch(errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    // Held for the call: host code the server runs (a foreign report's ID) may end the batch.
    const std::shared_ptr<IDocumentManipulator4> held = RWRequire(server_, "server manipulator");
    auto& server = *held;
    if constexpr (std::is_same_v<decltype(call(server)), RWStatus>) {
        // Returns before the counters below, so a call that stopped itself does not count as sent.
        if (call(server) == RWStatus::Failed) return RWStatus::Failed;
    } else {
        call(server);
    }
    // Reached once the call has succeeded. A call that raised is not counted, which is why
    // TookSince also asks the server for its place.
    told_ = true;
    ++sent_;
    // Counts changes that no undo record covers, separately for those made during a replay and the
    // others. Sends made while unchanging_ is set are left out of both counts.
    if (unchanging_ == 0 && !Logged()) ++(replaying_ > 0 ? replayedUnlogged_ : reliedUnlogged_);
    // Comparing pointers is enough: held keeps the old manipulator alive, so a new one cannot
    // appear at the same address and be taken for it.
    if (server_ != held) {
        // The batch the change went into was ended meanwhile: nothing would commit the change.
        held->Cancel();
        throw RWError(errors::InvalidProcedureCall, "The batch ended while the manipulation was sent");
    }
    return RWStatus::Done;
}

// The common frame of the manipulations. Exceptions from Manipulate, the callable or TreeOf become
// a Failed status in RunTraced, a failure is then told to the host call, and last the step is
// closed with the outcome. Results must be collected in locals and handed out after this returns,
// once the step has been closed.
template <class Call>
void CRWDocumentManipulator::Traced(const char* procedure, ErrorInfoPtr& errorInfo, RWStatus& status, Call&& call) {
    // Created outside RunTraced so that it spans the whole manipulation, including a batch that
    // Manipulate opens, and can be ended with the final status.
    EditBatch step(this);
    RunTraced(kClass, procedure, errorInfo, status, [&] { return Manipulate(errorInfo, call); });
    if (status == RWStatus::Failed) Refused(errorInfo);
    step.End(errorInfo, status);
}

// Finds the tree a node key lies in, as most server calls need both. The lookup's own error is
// discarded and one naming the key is raised in its place. In the manipulations it runs inside the
// callable, so a key that cannot be looked up fails before the server is asked to change anything,
// though a batch may have been opened already.
int32_t CRWDocumentManipulator::TreeOf(const IRWServerDocument& document, const std::string& key) {
    int32_t tree = 0;
    ErrorInfoPtr unused;
    if (RWGetCOMTreeTypeFromNodeKey(document, key, tree, unused) == RWStatus::Failed) {
        throw RWError(errors::InvalidProcedureCall, "The trees of the definition could not be searched for '" + key + "'");
    }
    return tree;
}

// Raises when the manipulator has not been initialized or has been terminated, so callers need no
// null check.
const IRWManipulatorDocument& CRWDocumentManipulator::Document() const {
    return *RWRequire(document_, "document");
}

std::shared_ptr<IDocumentDefinition> CRWDocumentManipulator::Definition() const {
    return RWRequire(Document().VKBDocumentDefinition(), "document definition");
}

// For the calls made through the dispatch interface and not through IDocumentManipulator4. The
// reference keeps nothing alive: it is good as long as the server manipulator lives, which
// Manipulate ensures by holding it during the call. Do not keep it beyond that.
IDocumentManipulatorDispatch& CRWDocumentManipulator::Dispatch() const {
    auto dispatch = QueryInterface<IDocumentManipulatorDispatch>(RWRequire(server_, "server manipulator"));
    if (!dispatch) throw RWError(errors::NotSupported, "Object doesn't support this property or method");
    return *dispatch;
}

// ---- Layouts and group-by levels ----

// The level and the strips of its header and footer are one step: the model never learns of a
// level it was not handed whole, and the step's batch takes back what it sent. One server call a
// manipulation, so that the step knows what was sent when one is refused.
void CRWDocumentManipulator::ManipAddGroupBySection(const std::shared_ptr<IServerObjectList>& units,
                                                    int32_t position, std::shared_ptr<IDefinitionNode>& node,
                                                    ErrorInfoPtr& errorInfo, RWStatus& status,
                                                    const std::string& layoutKey) {
    // Written out and not passed to Traced because it makes several server calls in one step. A
    // level with one header and one footer takes three: the insertion and a subsection for each,
    // so sent_ rises by 3. If the last is refused it has risen by 2, and the step has those two to
    // take back.
    EditBatch step(this);
    RunTraced(kClass, "ManipAddGroupBySection", errorInfo, status, [&] {
        std::string key;
        RWStatus sent = Manipulate(errorInfo, [&](IDocumentManipulator4& server) {
            key = RWRequire(server.InsertGroupBy(kContent, units, 0, position, layoutKey), "group-by node")->NodeKey();
        });
        // The insertion answers a node, but the children are read from the definition, looked up
        // again by key. A level that cannot be found there fails the step.
        const auto level = sent == RWStatus::Done ? Definition()->FindNode(kContent, key) : nullptr;
        if (sent == RWStatus::Done) RWRequire(level, "group-by node");
        // Stops at the first strip that is not added; the strips after it would be taken back with
        // the step anyway.
        for (auto child = level ? level->FirstChild() : nullptr; child && sent == RWStatus::Done;
             child = child->NextSibling()) {
            const int32_t type = SectionTypeOf(child);
            // Other kinds of children get no subsection from here.
            if (type != server::kSectionGroupFooter && type != server::kSectionGroupHeader) continue;
            sent = Manipulate(errorInfo, [&](IDocumentManipulator4& server) {
                server.AddNode(kContent, server::kNodeSection, server::kSectionSubsection, child->NodeKey(), 0, 0,
                               nullptr);
            });
        }
        // Looked up afresh after the strips were added, and only on success, so a failed step
        // leaves the caller's node as it was.
        if (sent == RWStatus::Done) node = Definition()->FindNode(kContent, key);
        return sent;
    });
    if (status == RWStatus::Failed) Refused(errorInfo);
    step.End(errorInfo, status);
}

// The model never learns of a layout it was not handed whole: the step's batch takes back what it
// sent.
void CRWDocumentManipulator::ManipAddLayout(int32_t position, std::shared_ptr<IDefinitionNode>& node,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipAddLayout", errorInfo, status, [&](IDocumentManipulator4&) {
        // The key is the one thing taken from the server's answer; the node handed to the caller
        // comes from the definition.
        const std::string key = RWRequire(Dispatch().AddLayout(position), "layout node")->NodeKey();
        node = RWRequire(Definition()->FindNode(kContent, key), "layout node");
        // Straight into the definition: a format is no manipulation.
        if (auto border = RWGetPropertySet(RWGetNodeFormat(Document(), node), "FormattingBorder")) {
            for (const char* side : kBorderSides) {
                RWRequire(border->Item(side), "border style")->SetValue(Variant(int32_t{0}));
            }
        }
    });
}

void CRWDocumentManipulator::ManipHideDocumentThresholds(bool hide, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipHideDocumentThresholds", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.HideThresholds(0, hide); });
}

void CRWDocumentManipulator::ManipImportLayout(const std::shared_ptr<IServerObject>& sourceDocument,
                                               int32_t position, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipImportLayout", errorInfo, status,
           [&](IDocumentManipulator4&) { Dispatch().ImportDocument(sourceDocument, position); });
}

void CRWDocumentManipulator::ManipMoveGroupBySection(const std::string& key, const std::string& position,
                                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipMoveGroupBySection", errorInfo, status, [&](IDocumentManipulator4& server) {
        // The position is converted before the server is called: "3" is sent as 3, while a text
        // that is no number raises 13 and the level does not move.
        server.MoveGroupBy(kContent, key, PositionNumber(position));
    });
}

void CRWDocumentManipulator::ManipMoveLayout(const std::string& key, const std::string& position,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipMoveLayout", errorInfo, status, [&](IDocumentManipulator4& server) {
        const int32_t number = PositionNumber(position);
        // The new parent is the root of the content tree, so a layout changes its place among the
        // layouts and cannot land below another node.
        server.MoveNode(kContent, key, Definition()->GetTree(kContent)->NodeKey(), number);
    });
}

void CRWDocumentManipulator::ManipRemoveGroupBySection(const std::string& key, ErrorInfoPtr& errorInfo,
                                                       RWStatus& status) {
    Traced("ManipRemoveGroupBySection", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.RemoveGroupBy(kContent, key); });
}

void CRWDocumentManipulator::ManipRemoveLayout(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipRemoveLayout", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.RemoveNode(kContent, key); });
}

void CRWDocumentManipulator::ManipSetCurrentGroupByElement(const std::string& key, const std::string& element,
                                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipSetCurrentGroupByElement", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.SetCurrentGroupByElement(kContent, key, kFirstControl, kElementKind, element);
    });
}

void CRWDocumentManipulator::ManipSetDefaultDataset(const std::shared_ptr<IServerObject>& dataset,
                                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipSetDefaultDataset", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.SetDefaultDataset(dataset); });
}

void CRWDocumentManipulator::ManipSetPageByStyle(const std::string& key, int32_t style, ErrorInfoPtr& errorInfo,
                                                 RWStatus& status) {
    Traced("ManipSetPageByStyle", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.SetPageByStyle(kContent, key, style); });
}

void CRWDocumentManipulator::ManipAddUnitToGroup(const std::shared_ptr<IServerObject>& object,
                                                 const std::string& key, ErrorInfoPtr& errorInfo,
                                                 RWStatus& status) {
    Traced("ManipAddUnitToGroup", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.AddGroupByUnit(kContent, key, object); });
}

// ---- Subsections, fields and panels ----

void CRWDocumentManipulator::ManipAddField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                                           int32_t fieldType, std::string& newKey, ErrorInfoPtr& errorInfo,
                                           const Variant& value, RWStatus& status) {
    // The adding calls keep the server's key in a local and copy it out once Traced has returned
    // Done. If the add fails, or the step does, the caller's variable keeps its former value and
    // does not name a node that was taken back.
    std::string key;
    Traced("ManipAddField", errorInfo, status, [&](IDocumentManipulator4& server) {
        const int32_t tree = TreeOf(document, fieldGroupKey);
        int32_t controlType = 0;
        // The failure has already been reported into errorInfo, so it is passed on as a status and
        // not raised. The server is not asked.
        if (ControlType(fieldType, controlType, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        key = server.AddField(tree, fieldGroupKey, controlType, value, 0, 0, 0);
        return RWStatus::Done;
    });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipAddFieldGroup(const IRWServerDocument& document, const std::string& containerKey,
                                                std::string& newKey, ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced("ManipAddFieldGroup", errorInfo, status, [&](IDocumentManipulator4& server) {
        key = server.AddNode(TreeOf(document, containerKey), server::kNodeFieldGroup, 0, containerKey, 0, 0, nullptr);
    });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipAddPanelNode(const std::string& stackKey, std::string& newKey,
                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Sends position 0; ManipAddPanelToPanelStack is the same call with a position chosen by the
    // caller.
    AddPanel("ManipAddPanelNode", stackKey, 0, newKey, errorInfo, status);
}

void CRWDocumentManipulator::ManipAddPanelStackNode(const std::string& containerKey, std::string& newKey,
                                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced("ManipAddPanelStackNode", errorInfo, status, [&](IDocumentManipulator4& server) {
        key = server.AddNode(TreeOf(Document(), containerKey), server::kNodeSection, server::kSectionPanelStack,
                             containerKey, 0, 0, nullptr);
    });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipAddPanelToPanelStack(const std::string& stackKey, int32_t position,
                                                       std::string& newKey, ErrorInfoPtr& errorInfo,
                                                       RWStatus& status) {
    AddPanel("ManipAddPanelToPanelStack", stackKey, position, newKey, errorInfo, status);
}

void CRWDocumentManipulator::AddPanel(const char* procedure, const std::string& stackKey, int32_t position,
                                      std::string& newKey, ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced(procedure, errorInfo, status,
           [&](IDocumentManipulator4& server) {
               key = server.AddNode(TreeOf(Document(), stackKey), server::kNodeSection, server::kSectionPanel,
                                    stackKey, position, 0, nullptr);
           });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipAddSubsectionNode(const IRWServerDocument& document, const std::string& sectionKey,
                                                    std::string& newKey, ErrorInfoPtr& errorInfo, int32_t position,
                                                    RWStatus& status) {
    std::string key;
    Traced("ManipAddSubsectionNode", errorInfo, status, [&](IDocumentManipulator4& server) {
        // A position of -1 is sent as 0, the value the adds without a position also send. Other
        // values go through unchanged: 2 is sent as 2.
        key = server.AddNode(TreeOf(document, sectionKey), server::kNodeSection, server::kSectionSubsection,
                             sectionKey, position == -1 ? 0 : position, 0, nullptr);
    });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipEditField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                                            const std::string& fieldKey, int32_t fieldType, const Variant& value,
                                            const std::string& fieldName, ErrorInfoPtr& errorInfo,
                                            RWStatus& status) {
    Traced("ManipEditField", errorInfo, status, [&](IDocumentManipulator4& server) {
        const int32_t tree = TreeOf(document, fieldGroupKey);
        int32_t controlType = 0;
        if (ControlType(fieldType, controlType, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        server.EditField(tree, fieldGroupKey, fieldKey, controlType, value, fieldName);
        return RWStatus::Done;
    });
}

void CRWDocumentManipulator::ManipFormatField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                                              const std::string& fieldKey,
                                              const std::shared_ptr<IServerObject>& format,
                                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipFormatField", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.FormatField(TreeOf(document, fieldGroupKey), fieldGroupKey, fieldKey, format);
    });
}

void CRWDocumentManipulator::ManipFormatSubsection(const IRWServerDocument& document,
                                                   const std::string& subsectionKey,
                                                   const std::shared_ptr<IServerObject>& format,
                                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipFormatSubsection", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.FormatNode(TreeOf(document, subsectionKey), subsectionKey, format);
    });
}

void CRWDocumentManipulator::ManipMovePanel(const std::string& stackKey, const std::string& panelKey,
                                            const std::string& position, ErrorInfoPtr& errorInfo,
                                            RWStatus& status) {
    Traced("ManipMovePanel", errorInfo, status, [&](IDocumentManipulator4& server) {
        // The tree is found from the panel alone and sent once, so the stack is expected to lie in
        // the same tree as the panel.
        const int32_t tree = TreeOf(Document(), panelKey);
        server.MoveNode(tree, panelKey, stackKey, PositionNumber(position));
    });
}

void CRWDocumentManipulator::ManipRemoveField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                                              const std::string& fieldKey, ErrorInfoPtr& errorInfo,
                                              RWStatus& status) {
    Traced("ManipRemoveField", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.RemoveField(TreeOf(document, fieldGroupKey), fieldGroupKey, fieldKey);
    });
}

void CRWDocumentManipulator::ManipRemoveSubsection(const IRWServerDocument& document, const std::string& key,
                                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipRemoveSubsection", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.RemoveNode(TreeOf(document, key), key); });
}

// ---- Templates of grid/graph fields ----

void CRWDocumentManipulator::ManipAddTemplateNode(const IRWServerDocument& document, const std::string& containerKey,
                                                  const UnknownPtr& templateObject, ErrorInfoPtr& errorInfo,
                                                  std::string& newKey, RWStatus& status) {
    std::string key;
    Traced("ManipAddTemplateNode", errorInfo, status, [&](IDocumentManipulator4& server) {
        key = server.AddNode(TreeOf(document, containerKey), server::kNodeTemplate, 0, containerKey, 0, 0,
                             templateObject);
    });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipAddLinkedTemplate(const std::shared_ptr<IServerObject>& source,
                                                    const std::string& containerKey, ErrorInfoPtr& errorInfo,
                                                    RWStatus& status) {
    Traced("ManipAddLinkedTemplate", errorInfo, status, [&](IDocumentManipulator4&) {
        const int32_t tree = TreeOf(Document(), containerKey);
        // The server may put another object in its place; the caller does not get it.
        auto linked = source;
        Dispatch().AddLinkTemplateNodeToDataset(tree, containerKey, Variant::Missing(), Variant::Missing(), linked);
    });
}

void CRWDocumentManipulator::ManipAddCopyTemplateNodeFromDataset(const IRWServerDocument& document,
                                                                 const std::shared_ptr<IServerObject>& source,
                                                                 const std::string& containerKey,
                                                                 const Variant& reserved, ErrorInfoPtr& errorInfo,
                                                                 RWStatus& status) {
    Traced("ManipAddCopyTemplateNodeFromDataset", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.AddTemplateNodeFromDataset(TreeOf(document, containerKey), containerKey, reserved, 0, nullptr, source);
    });
}

void CRWDocumentManipulator::ManipCopyTemplate(const IRWServerDocument& document, const std::string& sourceKey,
                                               const std::string& containerKey, const Variant& reserved,
                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipCopyTemplate", errorInfo, status, [&](IDocumentManipulator4& server) {
        // The two keys are looked up separately because source and target may lie in different
        // trees. Either lookup failing stops the copy before the server is called.
        const int32_t sourceTree = TreeOf(document, sourceKey);
        const int32_t targetTree = TreeOf(document, containerKey);
        server.CopyTemplate(sourceTree, sourceKey, targetTree, containerKey, reserved, 0);
    });
}

void CRWDocumentManipulator::ManipPopulateTemplateNodeFromDataset(const std::string& templateKey, int32_t mode,
                                                                  const std::shared_ptr<IServerObject>& dataSource,
                                                                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipPopulateTemplateNodeFromDataset", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.PopulateTemplateNodeFromDataset(TreeOf(Document(), templateKey), templateKey, mode, dataSource);
    });
}

void CRWDocumentManipulator::ManipChangeTemplateNodeOrigin(const std::string& templateKey, bool linked,
                                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipChangeTemplateNodeOrigin", errorInfo, status, [&](IDocumentManipulator4&) {
        // Takes the content tree without a search, unlike the other template calls; a template in
        // another tree is not reached from here.
        Dispatch().ChangeTemplateNodeOrigin(kContent, templateKey,
                                            linked ? server::kTemplateLinked : server::kTemplateOwn);
    });
}

void CRWDocumentManipulator::ManipEditDataSource(const IRWServerDocument& document, const std::string& templateKey,
                                                 const std::shared_ptr<IServerObject>& templateObject,
                                                 const std::shared_ptr<IServerObject>& dataSource,
                                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipEditDataSource", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.EditDataSource(TreeOf(document, templateKey), templateKey, templateObject, dataSource);
    });
}

void CRWDocumentManipulator::ManipSetGridDisplayMode(const IRWServerDocument& document,
                                                     const std::string& templateKey, int32_t displayMode,
                                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipSetGridDisplayMode", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.SetGridDisplayMode(TreeOf(document, templateKey), templateKey, displayMode);
    });
}

void CRWDocumentManipulator::ManipFormatTemplate(const IRWServerDocument& document, const std::string& templateKey,
                                                 const std::shared_ptr<IServerObject>& format,
                                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipFormatTemplate", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.FormatTemplate(TreeOf(document, templateKey), templateKey, 1, format);
    });
}

void CRWDocumentManipulator::ManipFormatTemplateTitle(const IRWServerDocument& document,
                                                      const std::string& templateKey,
                                                      const std::shared_ptr<IServerObject>& format,
                                                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipFormatTemplateTitle", errorInfo, status, [&](IDocumentManipulator4& server) {
        // The same server call as in ManipFormatTemplate. The 2 in place of 1 is what directs the
        // format to the title, so the two numbers must not be swapped.
        server.FormatTemplate(TreeOf(document, templateKey), templateKey, 2, format);
    });
}

void CRWDocumentManipulator::ManipSetViewFilter(const IRWServerDocument& document, const std::string& templateKey,
                                                const std::shared_ptr<IServerObject>& filter,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipSetViewFilter", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.SetViewFilter(TreeOf(document, templateKey), templateKey, filter, 0);
    });
}

void CRWDocumentManipulator::ManipAddDerivedMetricsToGridGraph(const IRWServerDocument& document,
                                                               const std::string& templateKey,
                                                               const std::string& metricId,
                                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipAddDerivedMetricsToGridGraph", errorInfo, status, [&](IDocumentManipulator4& server) {
        const int32_t tree = TreeOf(document, templateKey);
        // The server takes a template unit and not a bare id, so one is made from the metric's id
        // by the format factory of the definition's server object. Each link of that chain is
        // required: a missing one raises and the template stays unchanged.
        auto source = QueryInterface<IDefinitionSource>(document.VKBDocumentDefinition());
        auto object = RWRequire(RWRequire(source, "definition source")->ServerObject(), "definition object");
        auto unit = RWRequire(RWRequire(object->FormatFactory(), "format factory")->CreateUnit(Variant(metricId)),
                              "template unit");
        // The name comes from the unit's own object, so an id that yields a unit without an object
        // fails here, before anything is sent.
        const std::string name = RWRequire(unit->Object(), "metric")->Name();
        server.AddDerivedMetricsToTemplate(tree, templateKey, unit, 0, name, 0);
    });
}

void CRWDocumentManipulator::ManipRemoveTemplate(const IRWServerDocument& document, const std::string& templateKey,
                                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipRemoveTemplate", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.RemoveNode(TreeOf(document, templateKey), templateKey);
    });
}

// ---- Selector controls ----

void CRWDocumentManipulator::ManipAddControlNode(const std::string& containerKey, std::string& newKey,
                                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced("ManipAddControlNode", errorInfo, status, [&](IDocumentManipulator4& server) {
        key = server.AddNode(TreeOf(Document(), containerKey), server::kNodeControl, 0, containerKey, 0, 0, nullptr);
    });
    if (status == RWStatus::Done) newKey = key;
}

void CRWDocumentManipulator::ManipAddControl(const std::string& controlNodeKey, int32_t kind, int32_t index,
                                             const std::shared_ptr<IServerObject>& target, const Variant& value,
                                             const std::string& name, std::string& controlKey,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced("ManipAddControl", errorInfo, status, [&](IDocumentManipulator4& server) {
        // controlKey is read as well as written: its incoming value goes to the server, and the
        // key the server answers replaces it on success. A caller must therefore set it before the
        // call, if only to an empty text.
        key = server.AddControl(TreeOf(Document(), controlNodeKey), controlNodeKey, kind, index, target, value,
                                controlKey, name, 0);
    });
    if (status == RWStatus::Done) controlKey = key;
}

void CRWDocumentManipulator::ManipAddControl(const std::string& controlNodeKey, int32_t action, bool multiselect,
                                             const std::shared_ptr<IServerObject>& unit,
                                             const std::vector<std::string>& targetKeys, const std::string& text,
                                             std::string& controlKey, ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced("ManipAddControl", errorInfo, status, [&](IDocumentManipulator4& server) {
        // This form of the call lies on an interface of its own that a server manipulator need not
        // have. Without it the call raises NotSupported and sends nothing. Unlike in the overload
        // above, controlKey is purely a result here.
        auto* selectors = dynamic_cast<ISelectorControlManipulator*>(&server);
        if (!selectors) throw RWError(errors::NotSupported, "Object doesn't support this property or method");
        key = selectors->AddSelectorControl(TreeOf(Document(), controlNodeKey), controlNodeKey, action, multiselect,
                                            unit, targetKeys, text);
    });
    if (status == RWStatus::Done) controlKey = key;
}

void CRWDocumentManipulator::ManipAddControlGroupBySection(const std::string& controlNodeKey, int32_t kind,
                                                           const std::shared_ptr<IServerObject>& target,
                                                           UnknownPtr& result, ErrorInfoPtr& errorInfo,
                                                           RWStatus& status) {
    // Held back like the keys of the other adds: the caller's result changes only when the step
    // has ended well.
    UnknownPtr made;
    Traced("ManipAddControlGroupBySection", errorInfo, status, [&](IDocumentManipulator4& server) {
        made = server.AddControlGroupBySection(TreeOf(Document(), controlNodeKey), controlNodeKey, kind, target, 0);
    });
    if (status == RWStatus::Done) result = made;
}

// The control's key is accepted but left unnamed, since the server is given the fixed index
// kFirstControl. Passing a different control key therefore changes nothing.
void CRWDocumentManipulator::ManipFormatControl(const IRWServerDocument& document, const std::string& controlNodeKey,
                                                const std::string&, const std::shared_ptr<IServerObject>& format,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipFormatControl", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.FormatControl(TreeOf(document, controlNodeKey), controlNodeKey, kFirstControl, 1, format);
    });
}

void CRWDocumentManipulator::ManipRemoveControl(const std::string& controlNodeKey, const std::string& controlKey,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipRemoveControl", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.RemoveControl(TreeOf(Document(), controlNodeKey), controlNodeKey, Variant(controlKey));
    });
}

void CRWDocumentManipulator::ManipRemoveControlGroupBySection(const std::string& key, ErrorInfoPtr& errorInfo,
                                                              RWStatus& status) {
    Traced("ManipRemoveControlGroupBySection", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.RemoveControlGroupBySection(TreeOf(Document(), key), key);
    });
}

// ---- Datasets and derived metrics ----

void CRWDocumentManipulator::ManipAddDataset(const std::shared_ptr<IServerObject>& report, ErrorInfoPtr& errorInfo,
                                             RWStatus& status) {
    Traced("ManipAddDataset", errorInfo, status, [&](IDocumentManipulator4& server) { server.AddDataset(report, 0); });
}

void CRWDocumentManipulator::ManipRemoveDataset(const std::shared_ptr<IServerObject>& report,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipRemoveDataset", errorInfo, status,
           [&](IDocumentManipulator4& server) { server.RemoveDataset(report); });
}

void CRWDocumentManipulator::ManipAddDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                                   const std::string& formula, const std::string& name,
                                                   int32_t summary, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipAddDerivedMetric", errorInfo, status, [&](IDocumentManipulator4& server) {
        // The formula is wrapped in a variant holding its text, while the name goes as a plain
        // string; the update call below does the same.
        server.AddDerivedMetric(dataset, Variant(formula), name, summary);
    });
}

void CRWDocumentManipulator::ManipUpdateDerivedMetricOnDataset(const std::shared_ptr<IServerObject>& dataset,
                                                               const std::shared_ptr<IServerObject>& metric,
                                                               const std::string& formula, ErrorInfoPtr& errorInfo,
                                                               const std::string& name, RWStatus& status) {
    Traced("ManipUpdateDerivedMetricOnDataset", errorInfo, status, [&](IDocumentManipulator4& server) {
        server.UpdateDerivedMetric(dataset, metric, Variant(formula), name);
    });
}

void CRWDocumentManipulator::ManipRemoveDerivedMetricFromDataset(const std::shared_ptr<IServerObject>& dataset,
                                                                 const std::shared_ptr<IServerObject>& metric,
                                                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipRemoveDerivedMetricFromDataset", errorInfo, status, [&](IDocumentManipulator4& server) {
        // The server may leave something else in the variant; nothing here keeps it.
        Variant held{UnknownPtr(metric)};
        server.RemoveDerivedMetric(dataset, held);
    });
}

}  // namespace rw
