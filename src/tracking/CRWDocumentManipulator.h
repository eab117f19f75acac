#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/IRWServerDocument.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/IRWManipulatorDocument.h"
#include "tracking/UndoHistoryMark.h"

namespace rw {

class EditBatch;

// The one road by which the model changes the document instance on the server. Each Manip*
// member converts its arguments and makes one server call into the batch open: the host's, or the
// one its host call (EditBatch) opened at its first change; a member called outside any is a host
// call of its own. Every member with error information and
// status answers 1 when done and 3 with the reported error otherwise; none raises. Node keys are
// looked up in the trees 1, 2, 3 of the definition of the document given as first argument, or of
// the manipulator's own document; a key no tree holds is sent with tree type 0 and the server's
// answer decides.
class CRWDocumentManipulator {
public:
    CRWDocumentManipulator() = default;
    CRWDocumentManipulator(const CRWDocumentManipulator&) = delete;
    CRWDocumentManipulator& operator=(const CRWDocumentManipulator&) = delete;
    ~CRWDocumentManipulator();

    // ---- Batches ----
    // Commits the open batch when `id` is its id (compared exactly) and ends it; any other id
    // commits nothing and answers 1. A failed commit answers 3 and leaves the batch open. A batch
    // that holds nothing is ended without a commit.
    void AcceptPendingManipulations(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Ends the open batch so that model and server agree. An edit's batch, or any batch of a
    // document without an undo log, is dropped: the server takes back what it holds; when it
    // refuses while holding changes, 3 with the server's error and the out-of-step message. The host's batch gives the undo log back as it stood when the batch opened
    // (the model's steps made in it taken back, those the host undid in it made again, the redo
    // list as it was), whose replays send into the batch what gives the server the model's state
    // back, and commits the batch; edits that log nothing stay on both sides. With nothing open it
    // ends the batch all the same. When the log cannot be given back whole it answers 3 with an
    // error saying what stays and leaves the batch open; what was taken back stays taken back on
    // both sides, and a later cancel goes on from there.
    void CancelPendingManipulations(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Ends whatever is open (a host's batch as CancelPendingManipulations does; when that fails, 3
    // and it stays open) and opens a batch under a new id. When no server manipulator can be
    // opened, 3: the batch stands without one and every manipulation in it fails.
    void EnableManipulator(std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The id of the open batch; empty when none is open.
    const std::string& PendingID() const { return pendingId_; }
    // Whether a host call runs on it (EditBatch).
    bool CallRunning() const { return call_ != nullptr; }
    // Told of a change the model makes that no record logs and no server hears (a layout widened
    // to hold what a paste placed): should the host call under way fall and its model be taken
    // back, `putBack` puts the change back after its records. Nothing outside a host call, where
    // the change stands.
    void OnCallFalls(std::function<void()> putBack);

    // A place in the open batch, and the count of changes told by then.
    struct BatchMark {
        std::string batch;  // empty when no batch was open (or its server cannot take changes back)
        std::size_t place = 0;
        uint64_t sent = 0;
    };
    // The place the open batch has reached. Raises nothing.
    BatchMark MarkBatch() const;
    // Takes back what was sent since the mark, into the batch open: true then, and when nothing was
    // sent since. False when it cannot (a server without marks, the mark's batch ended) or the
    // server refused (reported under `procedure`): what was sent then stays in the batch, and the
    // count of such steps grows. A mark taken before the host call's batch opened reaches back to
    // where that batch began.
    bool RollBackBatch(const BatchMark& mark, const char* procedure);

    // Runs `forget` should the batch open take back what was just sent (a rollback past it, or a
    // cancel): for a key the model keeps of a node made on the way (a strip's field group), which
    // goes with the change that made it. Dropped once the batch is committed; nothing outside a
    // batch. `forget` must not raise.
    void ForgetOnTakeBack(std::function<void()> forget);

    // ---- Layouts and group-by levels (content tree) ----
    // A new level grouping by the units at a position among the layout's levels; `node` gets
    // the level node with one subsection added in its group header and group footer. On a
    // failure after the level was made its batch takes the level back. `layoutKey` names the
    // layout node whose chain gets the level (empty: the first layout's).
    void ManipAddGroupBySection(const std::shared_ptr<IServerObjectList>& units, int32_t position,
                                std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo,
                                RWStatus& status, const std::string& layoutKey = {});
    // A new layout at a position (0 appends); `node` gets its node, with its border styles reset
    // to 0. On a failure after the layout was made its batch takes the layout node back.
    void ManipAddLayout(int32_t position, std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    void ManipHideDocumentThresholds(bool hide, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipImportLayout(const std::shared_ptr<IServerObject>& sourceDocument, int32_t position,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    // `position` is text; text that is no whole number fails before anything is sent.
    void ManipMoveGroupBySection(const std::string& key, const std::string& position,
                                 ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves a layout node among the content root's children; `position` as above.
    void ManipMoveLayout(const std::string& key, const std::string& position, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    void ManipRemoveGroupBySection(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipRemoveLayout(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipSetCurrentGroupByElement(const std::string& key, const std::string& element,
                                       ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipSetDefaultDataset(const std::shared_ptr<IServerObject>& dataset, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    void ManipSetPageByStyle(const std::string& key, int32_t style, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    void ManipAddUnitToGroup(const std::shared_ptr<IServerObject>& object, const std::string& key,
                             ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Subsections, fields and panels ----
    // A field type without a server control type (grid/graph, HTML, panel, panel stack) fails
    // before anything is sent; `newKey` is set only on success.
    void ManipAddField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                       int32_t fieldType, std::string& newKey, ErrorInfoPtr& errorInfo,
                       const Variant& value, RWStatus& status);
    void ManipAddFieldGroup(const IRWServerDocument& document, const std::string& containerKey,
                            std::string& newKey, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipAddPanelNode(const std::string& stackKey, std::string& newKey, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    void ManipAddPanelStackNode(const std::string& containerKey, std::string& newKey,
                                ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipAddPanelToPanelStack(const std::string& stackKey, int32_t position, std::string& newKey,
                                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // Position -1 (none) is sent as 0.
    void ManipAddSubsectionNode(const IRWServerDocument& document, const std::string& sectionKey,
                                std::string& newKey, ErrorInfoPtr& errorInfo, int32_t position,
                                RWStatus& status);
    void ManipEditField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                        const std::string& fieldKey, int32_t fieldType, const Variant& value,
                        const std::string& fieldName, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipFormatField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                          const std::string& fieldKey, const std::shared_ptr<IServerObject>& format,
                          ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipFormatSubsection(const IRWServerDocument& document, const std::string& subsectionKey,
                               const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                               RWStatus& status);
    // The panel's key decides the tree; `position` is text as for ManipMoveGroupBySection.
    void ManipMovePanel(const std::string& stackKey, const std::string& panelKey,
                        const std::string& position, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipRemoveField(const IRWServerDocument& document, const std::string& fieldGroupKey,
                          const std::string& fieldKey, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes whatever node the key names.
    void ManipRemoveSubsection(const IRWServerDocument& document, const std::string& key,
                               ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Templates of grid/graph fields ----
    void ManipAddTemplateNode(const IRWServerDocument& document, const std::string& containerKey,
                              const UnknownPtr& templateObject, ErrorInfoPtr& errorInfo,
                              std::string& newKey, RWStatus& status);
    void ManipAddLinkedTemplate(const std::shared_ptr<IServerObject>& source,
                                const std::string& containerKey, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    void ManipAddCopyTemplateNodeFromDataset(const IRWServerDocument& document,
                                             const std::shared_ptr<IServerObject>& source,
                                             const std::string& containerKey, const Variant& reserved,
                                             ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipCopyTemplate(const IRWServerDocument& document, const std::string& sourceKey,
                           const std::string& containerKey, const Variant& reserved,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipPopulateTemplateNodeFromDataset(const std::string& templateKey, int32_t mode,
                                              const std::shared_ptr<IServerObject>& dataSource,
                                              ErrorInfoPtr& errorInfo, RWStatus& status);
    // Origin 2 when linked, 1 when not; always in tree 1.
    void ManipChangeTemplateNodeOrigin(const std::string& templateKey, bool linked,
                                       ErrorInfoPtr& errorInfo, RWStatus& status);
    // Gives the template node's template (the one the field shows) the data source (null: none).
    void ManipEditDataSource(const IRWServerDocument& document, const std::string& templateKey,
                             const std::shared_ptr<IServerObject>& templateObject,
                             const std::shared_ptr<IServerObject>& dataSource,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipSetGridDisplayMode(const IRWServerDocument& document, const std::string& templateKey,
                                 int32_t displayMode, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipFormatTemplate(const IRWServerDocument& document, const std::string& templateKey,
                             const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    void ManipFormatTemplateTitle(const IRWServerDocument& document, const std::string& templateKey,
                                  const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                                  RWStatus& status);
    void ManipSetViewFilter(const IRWServerDocument& document, const std::string& templateKey,
                            const std::shared_ptr<IServerObject>& filter, ErrorInfoPtr& errorInfo,
                            RWStatus& status);
    // Adds the metric whose server object has that ID; a failure before the server call (the
    // definition, its format factory, the unit) sends nothing.
    void ManipAddDerivedMetricsToGridGraph(const IRWServerDocument& document, const std::string& templateKey,
                                           const std::string& metricId, ErrorInfoPtr& errorInfo,
                                           RWStatus& status);
    void ManipRemoveTemplate(const IRWServerDocument& document, const std::string& templateKey,
                             ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Selector controls ----
    void ManipAddControlNode(const std::string& containerKey, std::string& newKey, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Sends the control key's text and overwrites it with the key the server answers; on
    // failure it keeps its text.
    void ManipAddControl(const std::string& controlNodeKey, int32_t kind, int32_t index,
                         const std::shared_ptr<IServerObject>& target, const Variant& value,
                         const std::string& name, std::string& controlKey, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    // A selector control acting on the target nodes (`action` 1-3, `unit` null for none); on
    // success `controlKey` gets its key, on failure it keeps its text.
    void ManipAddControl(const std::string& controlNodeKey, int32_t action, bool multiselect,
                         const std::shared_ptr<IServerObject>& unit, const std::vector<std::string>& targetKeys,
                         const std::string& text, std::string& controlKey, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    void ManipAddControlGroupBySection(const std::string& controlNodeKey, int32_t kind,
                                       const std::shared_ptr<IServerObject>& target, UnknownPtr& result,
                                       ErrorInfoPtr& errorInfo, RWStatus& status);
    // Addresses the node's one control; `controlKey` is not sent.
    void ManipFormatControl(const IRWServerDocument& document, const std::string& controlNodeKey,
                            const std::string& controlKey, const std::shared_ptr<IServerObject>& format,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipRemoveControl(const std::string& controlNodeKey, const std::string& controlKey,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    void ManipRemoveControlGroupBySection(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Datasets and derived metrics ----
    void ManipAddDataset(const std::shared_ptr<IServerObject>& report, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    void ManipRemoveDataset(const std::shared_ptr<IServerObject>& report, ErrorInfoPtr& errorInfo,
                            RWStatus& status);
    // `summary` is passed on as it is (the callers use 0 and -1).
    void ManipAddDerivedMetric(const std::shared_ptr<IServerObject>& dataset, const std::string& formula,
                               const std::string& name, int32_t summary, ErrorInfoPtr& errorInfo,
                               RWStatus& status);
    void ManipUpdateDerivedMetricOnDataset(const std::shared_ptr<IServerObject>& dataset,
                                           const std::shared_ptr<IServerObject>& metric,
                                           const std::string& formula, ErrorInfoPtr& errorInfo,
                                           const std::string& name, RWStatus& status);
    void ManipRemoveDerivedMetricFromDataset(const std::shared_ptr<IServerObject>& dataset,
                                             const std::shared_ptr<IServerObject>& metric,
                                             ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Life ----
    // Keeps the document (status 1; a null document answers 3).
    void Initialize(std::shared_ptr<IRWManipulatorDocument> document, ErrorInfoPtr& errorInfo,
                    RWStatus& status);
    // Cancels whatever is open (an open batch is never committed) and releases the document.
    // Never raises; may run again.
    void Terminate(TerminateMode mode);

    // Said for a scope whose changes leave the server as it was (a level moved to where it
    // stands): they are sent as any, and a failed call has nothing of them to take back.
    class Unchanging {
    public:
        explicit Unchanging(CRWDocumentManipulator& manipulator) : manipulator_(manipulator) {
            ++manipulator_.unchanging_;
        }
        ~Unchanging() { --manipulator_.unchanging_; }
        Unchanging(const Unchanging&) = delete;
        Unchanging& operator=(const Unchanging&) = delete;

    private:
        CRWDocumentManipulator& manipulator_;
    };

    // Said for a scope in which a logged record is replayed: what it sends is the step's it is part
    // of, which the undo manager keeps or takes back (EditBatch::ReplayTakenBack). A host's handler
    // inside it sends on its own. Nothing without a manipulator.
    class Replaying {
    public:
        explicit Replaying(std::shared_ptr<CRWDocumentManipulator> manipulator) : manipulator_(std::move(manipulator)) {
            if (manipulator_) ++manipulator_->replaying_;
        }
        ~Replaying() {
            if (manipulator_) --manipulator_->replaying_;
        }
        Replaying(const Replaying&) = delete;
        Replaying& operator=(const Replaying&) = delete;

    private:
        std::shared_ptr<CRWDocumentManipulator> manipulator_;
    };

    // Said for a scope in which the model is taken back while the server is about to be given back
    // its own: every manipulation is answered without a word to the server. What is taken back so
    // must make nothing anew, which only the server could key. Nested scopes restore the outer state.
    class Quiet {
    public:
        explicit Quiet(CRWDocumentManipulator& manipulator)
            : manipulator_(manipulator), previous_(std::exchange(manipulator.quiet_, true)) {}
        ~Quiet() { manipulator_.quiet_ = previous_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        CRWDocumentManipulator& manipulator_;
        bool previous_;
    };

private:
    friend class EditBatch;

    // Drops what the server manipulator holds and ends the batch; the model is left as it is. Ends
    // the batch also when the server refuses; then, when it held changes, status 3 with the
    // server's error.
    void DropBatch(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether the server manipulator holds changes told since it was made (or since the place its
    // marks answered then): what a refused cancel may leave on the server.
    bool Holding() const;
    // The server manipulator's marks; null without one, or for one that cannot tell its place.
    std::shared_ptr<IManipulatorMarks> Marks() const;
    // Where the open batch stood at a mark: its marks and the place, when the mark lies in it
    // (`same`) or before it opened (where it began); no marks otherwise.
    struct MarkInBatch {
        std::shared_ptr<IManipulatorMarks> marks;
        std::size_t place = 0;
        bool same = false;
    };
    MarkInBatch InOpenBatch(const BatchMark& mark) const;
    // Whether the batch took anything since `mark` (standing at `at` in it): a change told, or a
    // write into the server in place, which a server with marks holds among its changes.
    bool TookSince(const BatchMark& mark, const MarkInBatch& at) const;
    bool TookSince(const BatchMark& mark) const { return TookSince(mark, InOpenBatch(mark)); }
    // Gives the undo log back as it stood when the host's batch opened; raises what the return
    // raises, saying what stays.
    void TakeBackModelSteps();
    // No batch is open from now on.
    void EndBatch();
    // The model forgets what it kept of the changes told after `sent` (all: 0), the latest first.
    void Forget(uint64_t sent);
    void CreateManipulator(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Who opens a batch. The host's batch (EnableManipulator called by the host) is one the host
    // may cancel after the model has made edits in it; a host call opens its own (EditBatch), whose
    // end decides how model and server stand.
    enum class BatchOwner { Host, Edit };
    // Ends whatever is open (a host's batch as its cancel does) and opens the batch `id`.
    RWStatus OpenBatch(const std::string& id, BatchOwner owner, ErrorInfoPtr& errorInfo);
    // The batch of the host call open, made at its first change.
    RWStatus OpenCallBatch(ErrorInfoPtr& errorInfo);
    // Commits the server manipulator and lets it go; raises what the commit raises.
    void Commit();
    void DestroyManipulator();
    // The same, answering false with `errorInfo` when the server refused to drop changes it held.
    bool DestroyManipulator(ErrorInfoPtr& errorInfo);
    // Whether an undo record covers a change told now: the edit telling it says so (LoggedSends),
    // and it is not a host's handler's own edit inside that one.
    bool Logged() const;
    // How many edits under way say so.
    int32_t SendsCovered() const;
    // A manipulation that failed: the call open hears of the server's first refusal in it.
    void Refused(const ErrorInfoPtr& errorInfo);

    // The shape of every manipulation: convert and make the one server call (`call`, which may
    // answer Failed for a conversion that reported itself) into the batch open, or the host
    // call's, opened for it. Raises what `call` raises. While quiet, it answers 1 and tells the
    // server nothing.
    template <class Call>
    RWStatus Manipulate(ErrorInfoPtr& errorInfo, Call&& call);
    // The same as a whole member: a step of the host call (a call of its own when none is open),
    // traced, trapped, status out.
    template <class Call>
    void Traced(const char* procedure, ErrorInfoPtr& errorInfo, RWStatus& status, Call&& call);
    void AddPanel(const char* procedure, const std::string& stackKey, int32_t position, std::string& newKey,
                  ErrorInfoPtr& errorInfo, RWStatus& status);
    // The tree of a node key; 0 when no tree holds it. Raises when the lookup fails.
    static int32_t TreeOf(const IRWServerDocument& document, const std::string& key);
    const IRWManipulatorDocument& Document() const;
    std::shared_ptr<IDocumentDefinition> Definition() const;
    IDocumentManipulatorDispatch& Dispatch() const;

    std::shared_ptr<IRWManipulatorDocument> document_;
    std::shared_ptr<IDocumentManipulator4> server_;
    std::string pendingId_;
    bool hostBatch_ = false;  // the open batch is the host's
    std::shared_ptr<UndoHistoryMark> batchStart_;  // where the undo log stood when the host's batch opened
    BatchMark batchStartMark_;  // and where the batch stood
    EditBatch* call_ = nullptr;  // the host call open, if any
    uint64_t callBatches_ = 0;   // the batches host calls opened
    bool quiet_ = false;         // the model is taken back while the server is about to be given its own
    int32_t coveredFloor_ = 0;   // the edits under way that cover the host's handler running, if any
    uint64_t sent_ = 0;          // changes told over the manipulator's life
    uint64_t unrolled_ = 0;      // failed steps whose changes stayed in a batch
    // Of the changes told, those the model keeps (a step taken back lets go of what it sent) that
    // no record covers: told while no edit said that a record it logs takes them back.
    uint64_t reliedUnlogged_ = 0;
    // The same told by a replayed record, which its step covers while the undo manager keeps it.
    uint64_t replayedUnlogged_ = 0;
    int32_t replaying_ = 0;  // records being replayed, outside a host's handler
    int32_t unchanging_ = 0;  // scopes whose changes leave the server as it was
    // The changes told from the start of the latest step whose take-back made anew what it had
    // removed, to the end of that take-back: the model holds the keys the server gave, so no
    // rollback reaches back past it.
    uint64_t remadeFrom_ = 0;
    uint64_t remade_ = 0;
    // What the model forgets should the batch take back the changes told before each was noted.
    std::vector<std::pair<uint64_t, std::function<void()>>> forgets_;
    // What a host's handler sent inside the call open and the model keeps: from the count of
    // changes told as it began to where the batch stood as it ended, the earliest first.
    struct HostSpan {
        uint64_t from = 0;
        BatchMark end;
        uint64_t reliedUnlogged = 0;    // of its changes, those no record covers
        uint64_t replayedUnlogged = 0;  // and those replayed records told
    };
    std::vector<HostSpan> hostSpans_;
    bool told_ = false;          // a change was told to the server manipulator since it was made
    std::size_t heldFrom_ = 0;   // its marks' place when it was made
};

}  // namespace rw
