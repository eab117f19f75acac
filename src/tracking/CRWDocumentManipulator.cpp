#include "tracking/CRWDocumentManipulator.h"

#include <type_traits>
#include <utility>

#include "core/RWExactCast.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IIdGenerator.h"
#include "reportwriting/server/ServerConstants.h"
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
constexpr const char* kBorderSides[] = {"BottomStyle", "LeftStyle", "RightStyle", "TopStyle"};

// A position the model keeps as text, as the server takes it; text that is no number raises 13.
int32_t PositionNumber(const std::string& position) { return Variant(position).ToLong(); }

// The server's control type of a field type; Failed (reported) for a type that has none.
RWStatus ControlType(int32_t fieldType, int32_t& controlType, ErrorInfoPtr& errorInfo) {
    return RWGetCOMFieldTypeFromGUIFieldType(fieldType, controlType, errorInfo);
}

// The server section type of a node, read from what the node holds.
int32_t SectionTypeOf(const std::shared_ptr<IDefinitionNode>& node) {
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
        if (id != pendingId_) return RWStatus::Done;
        // A batch that holds nothing (all it was told taken back) is let go with nothing to ask
        // of a server that may be refusing everything.
        if (server_ && !Holding()) {
            server_.reset();
        } else {
            Commit();
        }
        if (pendingId_ == id) EndBatch();
        return RWStatus::Done;
    });
}

// The server cannot simply drop the host's batch: the model keeps the keys of what the batch made
// (a field group, a field an undo made again under a new key), and edits that log nothing stay in
// the model. Taking the model's steps back through the log and committing what that sends keeps
// both sides as one, as an undo outside a batch does.
void CRWDocumentManipulator::CancelPendingManipulations(ErrorInfoPtr& errorInfo, RWStatus& status) {
    if (!hostBatch_ || !document_ || !document_->UndoLog()) {
        DropBatch(errorInfo, status);
        return;
    }
    RunTraced(kClass, "CancelPendingManipulations", errorInfo, status, [&] {
        TakeBackModelSteps();
        // A batch left holding nothing (what was sent was rolled back) has nothing to commit.
        const BatchMark reached = MarkBatch();
        if (server_ && (reached.batch.empty() || reached.place != batchStartMark_.place)) Commit();
        if (server_) server_->Cancel();
        server_.reset();
        EndBatch();
        return RWStatus::Done;
    });
}

// Releases the server manipulator itself, so that an owner cancelling its batch directly leaves
// nothing for a later manipulation or batch to cancel a second time. A server that refuses the
// cancel is let go all the same, so that no later edit joins a batch nobody can end; what it
// held it may keep or drop, which the library cannot tell.
void CRWDocumentManipulator::DropBatch(ErrorInfoPtr& errorInfo, RWStatus& status) {
    const bool holding = Holding();
    RunTraced(kClass, "CancelPendingManipulations", errorInfo, status, [&] {
        const std::shared_ptr<IDocumentManipulator4> server = std::exchange(server_, nullptr);
        EndBatch();
        try {
            if (server) server->Cancel();
        } catch (...) {
            if (holding) throw;
        }
        return RWStatus::Done;
    });
    if (status == RWStatus::Failed) RWSayOutOfStep(errorInfo, kClass, "CancelPendingManipulations");
}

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

void CRWDocumentManipulator::EndBatch() {
    pendingId_.clear();
    hostBatch_ = false;
    batchStart_.reset();
}

void CRWDocumentManipulator::TakeBackModelSteps() {
    const auto log = Document().UndoLog();
    if (log && batchStart_) log->ReturnTo(*batchStart_);
}

void CRWDocumentManipulator::EnableManipulator(std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status,
                                               BatchOwner owner) {
    RunTraced(kClass, "EnableManipulator", errorInfo, status, [&] {
        id = CreateComponent<IIdGenerator>(clsid::IdGenerator)->NewId();
        if (hostBatch_) {
            RWStatus ended = RWStatus::Failed;
            CancelPendingManipulations(errorInfo, ended);
            if (ended == RWStatus::Failed) return ended;
        }
        DestroyManipulator();
        const auto log = owner == BatchOwner::Host && document_ ? document_->UndoLog() : nullptr;
        batchStart_ = log ? log->MarkHistory() : nullptr;
        pendingId_ = id;
        hostBatch_ = owner == BatchOwner::Host;
        RWStatus created = RWStatus::Failed;
        CreateManipulator(errorInfo, true, created);
        batchStartMark_ = MarkBatch();
        return created;
    });
}

// A server that cannot tell its place is one that cannot take changes back.
CRWDocumentManipulator::BatchMark CRWDocumentManipulator::MarkBatch() const {
    const auto marks = pendingId_.empty() ? nullptr : Marks();
    if (!marks) return {};
    return TrapSilently(BatchMark{}, [&] { return BatchMark{pendingId_, marks->Mark()}; });
}

bool CRWDocumentManipulator::RollBackBatch(const BatchMark& mark, const char* procedure) {
    if (mark.batch.empty() || mark.batch != pendingId_) return false;
    const auto marks = Marks();
    if (!marks) return false;
    // Nothing sent since the mark: nothing to ask of a server that may be refusing everything.
    const bool rolledBack = ReportAndSwallow(kClass, procedure, false, [&] {
        if (marks->Mark() != mark.place) marks->RollBack(mark.place);
        return true;
    });
    if (!rolledBack) ++refusedRollBacks_;
    return rolledBack;
}

// ---- Life ----

void CRWDocumentManipulator::Initialize(std::shared_ptr<IRWManipulatorDocument> document,
                                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = RWRequire(document, "document");
        return RWStatus::Done;
    });
}

void CRWDocumentManipulator::Terminate(TerminateMode) {
    DestroyManipulator();
    document_.reset();
}

void CRWDocumentManipulator::AcceptManipulation(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AcceptManipulation", errorInfo, status, [&] {
        if (!pendingId_.empty()) return RWStatus::Done;
        Commit();
        return RWStatus::Done;
    });
}

void CRWDocumentManipulator::CreateManipulator(ErrorInfoPtr& errorInfo, bool force, RWStatus& status) {
    RunTraced(kClass, "CreateManipulator", errorInfo, status, [&] {
        if (!force && !pendingId_.empty()) return RWStatus::Done;
        DestroyManipulator();
        const auto& document = Document();
        auto factory = QueryInterface<IManipulatorFactory>(
            RWRequire(document.VKBSession(), "server session")->GetService(server::kManipulatorFactory));
        auto instance = QueryInterface<IManipulableInstance>(document.VKBDocumentInstance());
        server_ = RWRequire(RWRequire(factory, "manipulator factory")
                                ->CreateManipulator(RWRequire(instance, "document instance"), 1, nullptr),
                            "server manipulator");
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
    ErrorInfoPtr errorInfo;
    DestroyManipulator(errorInfo);
}

bool CRWDocumentManipulator::DestroyManipulator(ErrorInfoPtr& errorInfo) {
    if (!server_) return true;
    RWStatus status = RWStatus::Failed;
    DropBatch(errorInfo, status);
    return status == RWStatus::Done;
}

template <class Call>
RWStatus CRWDocumentManipulator::Manipulate(ErrorInfoPtr& errorInfo, Call&& call) {
    RWStatus status = RWStatus::Failed;
    CreateManipulator(errorInfo, false, status);
    if (status == RWStatus::Failed) return status;
    // Outside a batch the server has made what the call told: a manipulation that fails, in its
    // call or its commit, has it taken back at once, so the server is as it was. A server that
    // refuses that too may keep what it was told: `errorInfo` then says so.
    struct TakenBackUnlessDone {
        CRWDocumentManipulator& manipulator;
        const std::shared_ptr<IDocumentManipulator4> single;  // null inside a batch
        ErrorInfoPtr& errorInfo;
        bool done = false;
        ~TakenBackUnlessDone() {
            if (done || !single || manipulator.server_ != single || !manipulator.pendingId_.empty()) return;
            ErrorInfoPtr refused;
            if (!manipulator.DestroyManipulator(refused)) errorInfo = refused;
        }
    } takenBack{*this, pendingId_.empty() ? server_ : nullptr, errorInfo};
    // Held for the call: host code the server runs (a foreign report's ID) may end the batch.
    const std::shared_ptr<IDocumentManipulator4> held = RWRequire(server_, "server manipulator");
    auto& server = *held;
    if constexpr (std::is_same_v<decltype(call(server)), RWStatus>) {
        if (call(server) == RWStatus::Failed) return RWStatus::Failed;
    } else {
        call(server);
    }
    told_ = true;
    if (server_ != held) {
        // The batch the change went into was ended meanwhile: nothing would commit the change.
        held->Cancel();
        throw RWError(errors::InvalidProcedureCall, "The batch ended while the manipulation was sent");
    }
    AcceptManipulation(errorInfo, status);
    takenBack.done = status == RWStatus::Done;
    return status;
}

template <class Call>
void CRWDocumentManipulator::Traced(const char* procedure, ErrorInfoPtr& errorInfo, RWStatus& status,
                                    Call&& call) {
    newControlNode_.clear();
    RunTraced(kClass, procedure, errorInfo, status, [&] { return Manipulate(errorInfo, call); });
}

void CRWDocumentManipulator::TakeBack(const char* procedure, const BatchMark& mark,
                                      const std::function<void(IDocumentManipulator4&)>& removal,
                                      ErrorInfoPtr& errorInfo) {
    // Inside a batch nothing is committed yet: dropping what was sent leaves no trace at all,
    // where a removal would leave what the addition did beside the node (the first layout's split).
    if (RollBackBatch(mark, procedure)) return;
    const bool removed = ReportAndSwallow(kClass, procedure, false, [&] {
        ErrorInfoPtr refused;
        return Manipulate(refused, removal) == RWStatus::Done;
    });
    if (!removed) RWSayOutOfStep(errorInfo, kClass, procedure);
}

int32_t CRWDocumentManipulator::TreeOf(const IRWServerDocument& document, const std::string& key) {
    int32_t tree = 0;
    ErrorInfoPtr unused;
    if (RWGetCOMTreeTypeFromNodeKey(document, key, tree, unused) == RWStatus::Failed) {
        throw RWError(errors::InvalidProcedureCall, "The trees of the definition could not be searched for '" + key + "'");
    }
    return tree;
}

const IRWManipulatorDocument& CRWDocumentManipulator::Document() const {
    return *RWRequire(document_, "document");
}

std::shared_ptr<IDocumentDefinition> CRWDocumentManipulator::Definition() const {
    return RWRequire(Document().VKBDocumentDefinition(), "document definition");
}

IDocumentManipulatorDispatch& CRWDocumentManipulator::Dispatch() const {
    auto dispatch = QueryInterface<IDocumentManipulatorDispatch>(RWRequire(server_, "server manipulator"));
    if (!dispatch) throw RWError(errors::NotSupported, "Object doesn't support this property or method");
    return *dispatch;
}

// ---- Layouts and group-by levels ----

void CRWDocumentManipulator::ManipAddGroupBySection(const std::shared_ptr<IServerObjectList>& units,
                                                    int32_t position, std::shared_ptr<IDefinitionNode>& node,
                                                    ErrorInfoPtr& errorInfo, RWStatus& status,
                                                    const std::string& layoutKey) {
    constexpr const char* kProcedure = "ManipAddGroupBySection";
    newControlNode_.clear();
    RunTraced(kClass, kProcedure, errorInfo, status, [&] {
        const BatchMark mark = MarkBatch();
        std::string key;
        const RWStatus inserted = Manipulate(errorInfo, [&](IDocumentManipulator4& server) {
            node = RWRequire(server.InsertGroupBy(kContent, units, 0, position, layoutKey), "group-by node");
            key = node->NodeKey();
        });
        if (inserted == RWStatus::Failed) return inserted;
        const RWStatus completed = Trapped(kClass, kProcedure, errorInfo, [&] {
            node = RWRequire(Definition()->FindNode(kContent, key), "group-by node");
            const RWStatus added = Manipulate(errorInfo, [&](IDocumentManipulator4& server) {
                for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
                    const int32_t type = SectionTypeOf(child);
                    if (type == server::kSectionGroupFooter || type == server::kSectionGroupHeader) {
                        server.AddNode(kContent, server::kNodeSection, server::kSectionSubsection,
                                       child->NodeKey(), 0, 0, nullptr);
                    }
                }
            });
            if (added == RWStatus::Failed) return added;
            node = Definition()->FindNode(kContent, key);
            return RWStatus::Done;
        });
        // The model never learns of a level it was not handed whole.
        if (completed == RWStatus::Failed) {
            TakeBack(kProcedure, mark, [&](IDocumentManipulator4& server) { server.RemoveGroupBy(kContent, key); },
                     errorInfo);
        }
        return completed;
    });
}

void CRWDocumentManipulator::ManipAddLayout(int32_t position, std::shared_ptr<IDefinitionNode>& node,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    constexpr const char* kProcedure = "ManipAddLayout";
    newControlNode_.clear();
    RunTraced(kClass, kProcedure, errorInfo, status, [&] {
        const BatchMark mark = MarkBatch();
        std::string key;
        const RWStatus added = Manipulate(errorInfo, [&](IDocumentManipulator4&) {
            node = RWRequire(Dispatch().AddLayout(position), "layout node");
            key = node->NodeKey();
        });
        if (added == RWStatus::Failed) return added;
        const RWStatus completed = Trapped(kClass, kProcedure, errorInfo, [&] {
            node = RWRequire(Definition()->FindNode(kContent, key), "layout node");
            // Straight into the definition: a format is no manipulation.
            if (auto border = RWGetPropertySet(RWGetNodeFormat(Document(), node), "FormattingBorder")) {
                for (const char* side : kBorderSides) {
                    RWRequire(border->Item(side), "border style")->SetValue(Variant(int32_t{0}));
                }
            }
            return RWStatus::Done;
        });
        // The model never learns of a layout it was not handed whole.
        if (completed == RWStatus::Failed) {
            TakeBack(kProcedure, mark, [&](IDocumentManipulator4& server) { server.RemoveNode(kContent, key); },
                     errorInfo);
        }
        return completed;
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
        server.MoveGroupBy(kContent, key, PositionNumber(position));
    });
}

void CRWDocumentManipulator::ManipMoveLayout(const std::string& key, const std::string& position,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Traced("ManipMoveLayout", errorInfo, status, [&](IDocumentManipulator4& server) {
        const int32_t number = PositionNumber(position);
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
    std::string key;
    Traced("ManipAddField", errorInfo, status, [&](IDocumentManipulator4& server) {
        const int32_t tree = TreeOf(document, fieldGroupKey);
        int32_t controlType = 0;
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
        auto source = QueryInterface<IDefinitionSource>(document.VKBDocumentDefinition());
        auto object = RWRequire(RWRequire(source, "definition source")->ServerObject(), "definition object");
        auto unit = RWRequire(RWRequire(object->FormatFactory(), "format factory")->CreateUnit(Variant(metricId)),
                              "template unit");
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
    int32_t tree = 0;
    const BatchMark mark = MarkBatch();
    Traced("ManipAddControlNode", errorInfo, status, [&](IDocumentManipulator4& server) {
        tree = TreeOf(Document(), containerKey);
        key = server.AddNode(tree, server::kNodeControl, 0, containerKey, 0, 0, nullptr);
    });
    if (status != RWStatus::Done) return;
    newKey = key;
    newControlNode_ = key;
    newControlNodeTree_ = tree;
    newControlNodeMark_ = mark;
}

void CRWDocumentManipulator::ManipAddControl(const std::string& controlNodeKey, int32_t kind, int32_t index,
                                             const std::shared_ptr<IServerObject>& target, const Variant& value,
                                             const std::string& name, std::string& controlKey,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    constexpr const char* kProcedure = "ManipAddControl";
    const bool nodeIsNew = !controlNodeKey.empty() && std::exchange(newControlNode_, {}) == controlNodeKey;
    const int32_t nodeTree = newControlNodeTree_;
    const BatchMark nodeMark = nodeIsNew ? newControlNodeMark_ : BatchMark{};
    RunTraced(kClass, kProcedure, errorInfo, status, [&] {
        std::string key;
        const RWStatus added = Trapped(kClass, kProcedure, errorInfo, [&] {
            return Manipulate(errorInfo, [&](IDocumentManipulator4& server) {
                key = server.AddControl(TreeOf(Document(), controlNodeKey), controlNodeKey, kind, index, target,
                                        value, controlKey, name, 0);
            });
        });
        if (added == RWStatus::Done) {
            controlKey = key;
        } else if (nodeIsNew) {
            // A control node without its control is one the model never learns of.
            TakeBack(kProcedure, nodeMark,
                     [&](IDocumentManipulator4& server) { server.RemoveNode(nodeTree, controlNodeKey); }, errorInfo);
        }
        return added;
    });
}

void CRWDocumentManipulator::ManipAddControl(const std::string& controlNodeKey, int32_t action, bool multiselect,
                                             const std::shared_ptr<IServerObject>& unit,
                                             const std::vector<std::string>& targetKeys, const std::string& text,
                                             std::string& controlKey, ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::string key;
    Traced("ManipAddControl", errorInfo, status, [&](IDocumentManipulator4& server) {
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
    UnknownPtr made;
    Traced("ManipAddControlGroupBySection", errorInfo, status, [&](IDocumentManipulator4& server) {
        made = server.AddControlGroupBySection(TreeOf(Document(), controlNodeKey), controlNodeKey, kind, target, 0);
    });
    if (status == RWStatus::Done) result = made;
}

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
