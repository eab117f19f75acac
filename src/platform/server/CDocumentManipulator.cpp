#include "platform/server/CDocumentManipulator.h"

#include <algorithm>

#include "core/RWExactCast.h"
#include "platform/server/CDatasetDefinition.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CFilterExpression.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CFormatObject.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CReport.h"
#include "platform/server/CReportTemplate.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// Runs both parts of an undo, the second even when the first fails; the first's failure is the
// one raised.
template <class First, class Second>
void InTurn(const First& first, const Second& second) {
    try {
        first();
    } catch (...) {
        try {
            second();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the first failure is rethrown
        }
        throw;
    }
    second();
}

void CheckNodeType(int32_t nodeType) {
    if (nodeType != kNodeSection && nodeType != kNodeTemplate && nodeType != kNodeFieldGroup &&
        nodeType != kNodeControl) {
        Fail(failures::InvalidArgument, "There is no node type " + std::to_string(nodeType));
    }
}

void CheckControlType(int32_t controlType) {
    if (controlType != kControlShape && controlType != kControlImage &&
        controlType != kControlText && controlType != kControlLine) {
        Fail(failures::InvalidArgument, "There is no control type " + std::to_string(controlType));
    }
}

void CheckRange(int32_t value, int32_t low, int32_t high, const char* what) {
    if (value < low || value > high) {
        Fail(failures::InvalidArgument, std::string("There is no ") + what + " " + std::to_string(value));
    }
}

template <class T>
const std::shared_ptr<T>& Given(const std::shared_ptr<T>& object, const char* what) {
    if (!object) Fail(failures::InvalidArgument, std::string("No ") + what + " was given");
    return object;
}

std::shared_ptr<CTemplate> TemplateOf(const CDefinitionNode& node) {
    auto templateObject = std::dynamic_pointer_cast<CTemplate>(node.Content());
    if (!templateObject) Fail(failures::InvalidArgument, "The node '" + node.NodeKey() + "' holds no template");
    return templateObject;
}

// The metric a variant holds: the object itself or a template unit of it.
std::shared_ptr<IServerObject> MetricIn(const Variant& metric) {
    const auto object = metric.ToObject();
    if (auto unit = QueryInterface<ITemplateUnit>(object)) return unit->Object();
    return Given(QueryInterface<IServerObject>(object), "metric");
}

std::size_t MetricIndex(const CDatasetDefinition& dataset, const std::shared_ptr<IServerObject>& metric) {
    const auto& metrics = dataset.Metrics();
    const auto found = std::find_if(metrics.begin(), metrics.end(),
                                    [&](const auto& own) { return own->ID() == metric->ID(); });
    if (found == metrics.end()) Fail(failures::InvalidArgument, "The dataset has no metric " + metric->ID());
    return static_cast<std::size_t>(found - metrics.begin());
}

// Retires from the repository the templates that the template nodes of the subtree hold: a
// template belongs to its node, and the store should not keep it once the node has gone. Undo, or a
// paste that names it, can still find it.
std::vector<std::shared_ptr<CServerObject>> RetireTemplates(CObjectSource& objects, const CDefinitionNode& top) {
    std::vector<std::shared_ptr<CServerObject>> retired;
    if (top.NodeType() != kNodeTemplate && top.Children().Size() == 0) return retired;
    std::vector<const CDefinitionNode*> pending{&top};
    while (!pending.empty()) {
        const CDefinitionNode& node = *pending.back();
        pending.pop_back();
        if (const auto held = std::dynamic_pointer_cast<CTemplate>(node.Content());
            held && node.NodeType() == kNodeTemplate && objects.Find(held->ID()) == held) {
            held->SetHeldByNode(false);
            retired.push_back(objects.Retire(held->ID()));
        }
        for (const auto& child : node.Children().Items()) pending.push_back(child.get());
    }
    return retired;
}

// Empties `taken`, whose entries may run host code as they go; `own` gets its room back unless
// that code told something into it.
template <class List>
void EmptyKeepingRoom(List& taken, List& own) {
    taken.clear();
    if (own.empty()) own.swap(taken);
}

}  // namespace

CDocumentManipulator::CDocumentManipulator(std::shared_ptr<CDocumentDefinition> definition)
    : definition_(std::move(definition)) {}

void CDocumentManipulator::Commit() {
    // A step may run host code (a report object's ID, say) that commits this manipulator again:
    // that commit would apply the steps under way a second time and its end would empty the held
    // lists under this one, so it fails before it touches anything.
    RefuseWhileCommitting();
    committing_ = true;
    struct Ended {
        bool& committing;
        ~Ended() { committing = false; }
    } ended{committing_};
    JoinLateSteps();  // those told while the last commit ran, when it failed
    // The list is the last commit's, emptied, with its room; it goes back empty however the
    // commit ends.
    std::vector<Undo> applied = std::move(spareUndos_);
    applied.clear();
    try {
        std::size_t next = 0;
        do {
            applied.reserve(steps_.size());  // so that no step's undo is lost to a list that grows
            RunSteps(next, applied);
            next = steps_.size();
        } while (JoinLateSteps());
    } catch (...) {
        TakeBack(applied);
        applied.clear();
        spareUndos_ = std::move(applied);
        throw;
    }
    HeldLists done = TakeHeld();
    Release(applied, done.removals);
    spareUndos_ = std::move(applied);
    KeepRoom(done);
}

void CDocumentManipulator::RunSteps(std::size_t first, std::vector<Undo>& applied) {
    for (std::size_t i = first; i < steps_.size(); ++i) {
        applied.push_back(steps_[i].apply());
    }
}

void CDocumentManipulator::RefuseWhileCommitting() const {
    if (committing_) Fail(failures::InvalidArgument, "A commit of this manipulator is under way");
}

void CDocumentManipulator::HoldAside(Step&& step) {
    // The step list never grows under a running step: host code that step calls may tell more
    // changes, which would move the list and so the step's own function while it runs.
    if (committing_) {
        lateSteps_.push_back(std::move(step));
        return;
    }
    // Those told while a commit that failed ran are held before anything told after it.
    JoinLateSteps();
    steps_.push_back(std::move(step));
}

bool CDocumentManipulator::JoinLateSteps() {
    if (lateSteps_.empty()) return false;
    steps_.insert(steps_.end(), std::make_move_iterator(lateSteps_.begin()),
                  std::make_move_iterator(lateSteps_.end()));
    lateSteps_.clear();
    return true;
}

void CDocumentManipulator::TakeBack(std::vector<Undo>& applied) {
    // Every applied step goes back even when one's undo fails: stopping there would leave the
    // steps before it made. The caller is owed the step's failure, not an undo's, so an undo's
    // is let go.
    for (auto undo = applied.rbegin(); undo != applied.rend(); ++undo) {
        try {
            (*undo)();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the step's failure is rethrown
        }
    }
}

void CDocumentManipulator::Release(std::vector<Undo>& applied, std::vector<HeldRemoval>& removals) {
    // The last removals' nodes are the likeliest still in the caches, so they go first.
    for (std::size_t i = removals.size(); i-- > 0;) {
        removals[i].node = nullptr;
        removals[i].parent = nullptr;
    }
    applied.clear();  // the other undos, in any order
}

void CDocumentManipulator::RollBack(std::size_t place) {
    // Dropping steps under a running step would free the step and what it names.
    RefuseWhileCommitting();
    if (place < firstHeld_) return;
    JoinLateSteps();  // those told while a commit that failed ran come before anything later
    const std::size_t keep = place - firstHeld_;
    if (keep >= steps_.size()) return;
    ForgetKnown(keep);
    // What the dropped changes held is taken out of the lists before it is let go of: a destructor
    // may run host code that tells a new change, which is then held after the ones kept.
    std::vector<Step> steps(std::make_move_iterator(steps_.begin() + static_cast<std::ptrdiff_t>(keep)),
                            std::make_move_iterator(steps_.end()));
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(keep), steps_.end());
    std::vector<PendingDataset> datasets;
    while (!pendingDatasets_.empty() && pendingDatasets_.back().step >= keep) {
        datasets.push_back(std::move(pendingDatasets_.back()));
        pendingDatasets_.pop_back();
    }
    std::vector<HeldDatasetRemoval> datasetRemovals;
    while (!datasetRemovals_.empty() && datasetRemovals_.back().step >= keep) {
        datasetRemovals.push_back(std::move(datasetRemovals_.back()));
        datasetRemovals_.pop_back();
    }
    // A held removal holds nothing of the host's before its commit.
    while (!removals_.empty() && removals_.back().step >= keep) removals_.pop_back();
}

void CDocumentManipulator::Cancel() {
    // Dropping the held lists under a running step would free the step and what it names.
    RefuseWhileCommitting();
    HeldLists dropped = TakeHeld();
    KeepRoom(dropped);
}

CDocumentManipulator::HeldLists CDocumentManipulator::TakeHeld() {
    firstHeld_ += PendingCount();
    knownKeys_.clear();
    HeldLists taken;
    taken.steps.swap(steps_);
    taken.lateSteps.swap(lateSteps_);
    taken.removals.swap(removals_);
    taken.pendingDatasets.swap(pendingDatasets_);
    taken.datasetRemovals.swap(datasetRemovals_);
    taken.pendingNodes.swap(pendingNodes_);
    taken.pendingFields.swap(pendingFields_);
    taken.pendingControls.swap(pendingControls_);
    return taken;
}

void CDocumentManipulator::KeepRoom(HeldLists& taken) {
    EmptyKeepingRoom(taken.steps, steps_);
    EmptyKeepingRoom(taken.lateSteps, lateSteps_);
    EmptyKeepingRoom(taken.removals, removals_);
    EmptyKeepingRoom(taken.pendingDatasets, pendingDatasets_);
    EmptyKeepingRoom(taken.datasetRemovals, datasetRemovals_);
    EmptyKeepingRoom(taken.pendingNodes, pendingNodes_);
    EmptyKeepingRoom(taken.pendingFields, pendingFields_);
    EmptyKeepingRoom(taken.pendingControls, pendingControls_);
}

// ---- Nodes and fields ----

std::string CDocumentManipulator::AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                                          const std::string& parentKey, int32_t position, int32_t,
                                          const UnknownPtr& content) {
    CheckNodeType(nodeType);
    RequireNode(treeType, parentKey);
    // A template node is asked for with its data source (or none), or with a template to show, and
    // gets a template of its own.
    if (nodeType == kNodeTemplate) {
        if (const auto given = std::dynamic_pointer_cast<CTemplate>(content)) {
            auto own = OwnTemplateFor(given);
            TemplateState state = own->State();
            return AddTemplateNode(treeType, parentKey, std::move(own), std::move(state));
        }
        TemplateState state;
        state.dataSource = std::dynamic_pointer_cast<IServerObject>(content);
        return AddTemplateNode(treeType, parentKey, NewTemplate(), std::move(state));
    }
    auto node = definition_->NewNode(nodeType, subtype, definition_->IssueKey());
    node->SetContent(content);
    HoldNodes(treeType, *node);
    Hold([=, this]() -> Undo {
        Place(*definition_, *LiveNode(treeType, parentKey), position, node);
        return [=, this] { definition_->Detach(*node); };
    });
    return node->NodeKey();
}

void CDocumentManipulator::RemoveNode(int32_t treeType, const std::string& key) {
    RequireNode(treeType, key);
    const std::size_t removal = removals_.size();
    removals_.emplace_back(key, treeType, PendingCount());
    Hold([this, removal] { return TakeOut(removal); });
}

Undo CDocumentManipulator::TakeOut(std::size_t removal) {
    HeldRemoval& held = removals_[removal];
    CDefinitionNode& found = definition_->NodeAt(held.tree, held.key.View(), held.keyHash);
    auto parent = found.OwnParent();
    held.node = definition_->TakeFound(found, held.keyHash, parent.get(), held.index);
    // Moved, not copied: each copy of a shared pointer is a locked operation, which in a batch
    // waits for the cache misses before it.
    held.parent = std::move(parent);
    held.templates = RetireTemplates(*definition_->OwnServer()->Objects(), *held.node);
    return [this, removal] { PutBack(removal); };
}

void CDocumentManipulator::PutBack(std::size_t removal) {
    HeldRemoval& held = removals_[removal];
    definition_->Attach(*held.parent, held.index, held.node);
    if (!held.templates.empty()) {
        const auto objects = definition_->OwnServer()->Objects();
        for (auto& kept : held.templates) {
            std::static_pointer_cast<CTemplate>(kept)->SetHeldByNode(true);
            objects->Add(std::move(kept));
        }
        held.templates.clear();
    }
    // The steps stay for another commit; what this one took out is the tree's again.
    held.node = nullptr;
    held.parent = nullptr;
}

void CDocumentManipulator::MoveNode(int32_t treeType, const std::string& key,
                                    const std::string& parentKey, int32_t position) {
    RequireNode(treeType, key);
    RequireNode(treeType, parentKey);
    Hold([=, this]() -> Undo {
        auto node = LiveNode(treeType, key);
        auto parent = LiveNode(treeType, parentKey);
        auto oldParent = node->OwnParent();
        const std::size_t oldIndex = *node->Index();
        // Counted after the node has left its old place.
        const std::size_t count = parent->Children().Size() - (oldParent == parent ? 1 : 0);
        const std::size_t index = position >= 1 ? std::min<std::size_t>(position - 1, count) : count;
        // Relink takes the node out before it puts it in, so both ways the index is the place
        // among the other children.
        definition_->Relink(*node, *parent, index);
        return [=, this] { definition_->Relink(*node, *oldParent, oldIndex); };
    });
}

void CDocumentManipulator::EditField(int32_t treeType, const std::string& fieldGroupKey,
                                     const std::string& fieldKey, int32_t controlType,
                                     const Variant& value, const std::string& name) {
    CheckControlType(controlType);
    RequireField(treeType, fieldGroupKey, fieldKey);
    Hold([=, this]() -> Undo {
        auto field = LiveField(treeType, fieldGroupKey, fieldKey);
        const int32_t oldType = field->ControlType();
        const Variant oldValue = field->Value();
        const std::string oldName = field->Name();
        field->SetControlType(controlType);
        field->SetValue(value);
        field->SetName(name);
        return [=] {
            field->SetControlType(oldType);
            field->SetValue(oldValue);
            field->SetName(oldName);
        };
    });
}

void CDocumentManipulator::FormatField(int32_t treeType, const std::string& fieldGroupKey,
                                       const std::string& fieldKey,
                                       const std::shared_ptr<IServerObject>& format) {
    RequireField(treeType, fieldGroupKey, fieldKey);
    auto own = OwnObject<CFormatObject>(format, "format object");
    Hold([=, this]() -> Undo {
        auto field = LiveField(treeType, fieldGroupKey, fieldKey);
        auto old = field->OwnFormat();
        field->SetOwnFormat(own);
        return [=] { field->SetOwnFormat(old); };
    });
}

void CDocumentManipulator::FormatNode(int32_t treeType, const std::string& key,
                                      const std::shared_ptr<IServerObject>& format) {
    SetFormatAt(treeType, key, 1, format);
}

void CDocumentManipulator::RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                                       const std::string& fieldKey) {
    RequireField(treeType, fieldGroupKey, fieldKey);
    Hold([=, this]() -> Undo {
        auto field = LiveField(treeType, fieldGroupKey, fieldKey);
        auto fields = LiveNode(treeType, fieldGroupKey)->FieldList();
        const std::size_t index = fields->Remove(fieldKey).value_or(0);
        return [=] { fields->Insert(index, field); };
    });
}

std::string CDocumentManipulator::AddField(int32_t treeType, const std::string& fieldGroupKey,
                                           int32_t controlType, const Variant& value, int32_t,
                                           int32_t, int32_t) {
    CheckControlType(controlType);
    RequireNode(treeType, fieldGroupKey, kNodeFieldGroup);
    const std::string key = definition_->IssueKey();
    Known(KeyKind::Field, pendingFields_.insert_or_assign(key, fieldGroupKey));
    Hold([=, this]() -> Undo {
        auto fields = LiveNode(treeType, fieldGroupKey)->FieldList();
        auto field = std::make_shared<CFieldNode>(key, controlType);
        field->SetValue(value);
        fields->Insert(fields->Fields().Size(), field);
        return [=] { fields->Remove(key); };
    });
    return key;
}

// ---- Layouts and group-by levels ----

std::shared_ptr<IDefinitionNode> CDocumentManipulator::AddLayout(int32_t position) {
    auto layout = NewLayout(*definition_, Formats());
    HoldNodes(kTreeContent, *layout);
    // The position names the layout the new one goes before, counted with the new one.
    const int32_t place = position >= 2 ? position - 1 : position;
    Hold([=, this]() -> Undo {
        auto unsplit = SplitIntoLayouts(*definition_);
        try {
            Place(*definition_, *definition_->Root(kTreeContent), place, layout);
        } catch (...) {
            unsplit();
            throw;
        }
        return [=, this] { InTurn([&] { definition_->Detach(*layout); }, unsplit); };
    });
    return layout;
}

void CDocumentManipulator::ImportDocument(const std::shared_ptr<IServerObject>& source, int32_t position) {
    auto from = OwnObject<CDocumentDefinition>(source, "document definition");
    Hold([=, this]() -> Undo {
        std::vector<Undo> undo;
        const auto takeBack = [](std::vector<Undo>& steps) { TakeBack(steps); };
        try {
            auto copy = CopyLayouts(*definition_, Formats(), *from);
            undo.push_back(SplitIntoLayouts(*definition_));
            auto root = definition_->Root(kTreeContent);
            for (std::size_t i = 0; i < copy.nodes.size(); ++i) {
                const int32_t at = position >= 1 ? position + static_cast<int32_t>(i) : 0;
                Place(*definition_, *root, at, copy.nodes[i]);
                undo.push_back([this, node = copy.nodes[i]] { definition_->Detach(*node); });
            }
            undo.push_back(AdoptObjects(*definition_->OwnServer(), copy.templates));
            auto datasets = definition_->OwnDatasets();
            const int32_t before = datasets->Count();
            for (const auto& entry : from->OwnDatasets()->Entries()) {
                if (!datasets->IndexOf(entry->Report()->ID())) datasets->Add(entry->Report(), false);
            }
            undo.push_back([datasets, before] {
                while (datasets->Count() > before) datasets->RemoveAt(static_cast<std::size_t>(before));
            });
        } catch (...) {
            takeBack(undo);
            throw;
        }
        return [undo, takeBack]() mutable { takeBack(undo); };
    });
}

std::shared_ptr<IDefinitionNode> CDocumentManipulator::InsertGroupBy(
    int32_t treeType, const std::shared_ptr<IServerObjectList>& units, int32_t, int32_t position,
    const std::string& layoutKey) {
    definition_->Root(treeType);
    if (!layoutKey.empty()) RequireNode(treeType, layoutKey);
    std::vector<std::shared_ptr<IServerObject>> objects;
    for (int32_t i = 1; i <= Given(units, "unit list")->Count(); ++i) objects.push_back(units->Item(Variant(i)));
    if (objects.empty()) Fail(failures::InvalidArgument, "A group-by level groups by at least one object");
    auto level = NewGroupByLevel(*definition_, objects);
    HoldNodes(treeType, *level);
    Hold([=, this]() -> Undo {
        const auto owner = layoutKey.empty() ? ChainOwner(*definition_, treeType) : LiveNode(treeType, layoutKey);
        return Wrap(*definition_, level, *ChainTarget(*owner, position), 1);
    });
    return level;
}

void CDocumentManipulator::MoveGroupBy(int32_t treeType, const std::string& key, int32_t position) {
    RequireNode(treeType, key, kNodeSection, kSectionGroupBy);
    Hold([=, this]() -> Undo {
        auto level = LiveNode(treeType, key);
        const auto owner = ChainOwnerOf(*definition_, *level);
        auto rewrap = Unwrap(*definition_, *level);
        Undo unwrap;
        try {
            unwrap = Wrap(*definition_, level, *ChainTarget(*owner, position), 1);
        } catch (...) {
            rewrap();
            throw;
        }
        return [=] { InTurn(unwrap, rewrap); };
    });
}

void CDocumentManipulator::RemoveGroupBy(int32_t treeType, const std::string& key) {
    RequireNode(treeType, key, kNodeSection, kSectionGroupBy);
    Hold([=, this]() -> Undo { return Unwrap(*definition_, *LiveNode(treeType, key)); });
}

void CDocumentManipulator::SetCurrentGroupByElement(int32_t treeType, const std::string& key,
                                                    const Variant& unitIndex, int32_t,
                                                    const std::string& element) {
    // A group-by level, or a selector's control group-by section.
    RequireNode(treeType, key, kNodeSection);
    const int32_t unit = unitIndex.ToLong();
    Hold([=, this]() -> Undo {
        auto level = LiveNode(treeType, key);
        CheckPosition(unit, level->UnitList()->Units().size(), "The group-by level");
        const std::string old = level->CurrentElement();
        level->SetCurrentElement(element);
        return [=] { level->SetCurrentElement(old); };
    });
}

void CDocumentManipulator::SetPageByStyle(int32_t treeType, const std::string& key, int32_t style) {
    RequireNode(treeType, key, kNodeSection, kSectionGroupBy);
    Hold([=, this]() -> Undo {
        auto level = LiveNode(treeType, key);
        const int32_t old = level->PageByStyle();
        level->SetPageByStyle(style);
        return [=] { level->SetPageByStyle(old); };
    });
}

void CDocumentManipulator::AddGroupByUnit(int32_t treeType, const std::string& key,
                                          const std::shared_ptr<IServerObject>& object) {
    RequireNode(treeType, key, kNodeSection, kSectionGroupBy);
    Given(object, "group-by object");
    Hold([=, this]() -> Undo {
        auto units = LiveNode(treeType, key)->UnitList();
        units->Add(object, 1);
        return [=] { units->RemoveLast(); };
    });
}

void CDocumentManipulator::HideThresholds(int32_t, bool hide) {
    Hold([=, this]() -> Undo {
        const bool old = definition_->ThresholdsHidden();
        definition_->SetThresholdsHidden(hide);
        return [=, this] { definition_->SetThresholdsHidden(old); };
    });
}

// ---- Datasets and derived metrics ----

void CDocumentManipulator::SetDefaultDataset(const std::shared_ptr<IServerObject>& report) {
    Given(report, "report");
    Hold([=, this]() -> Undo {
        auto datasets = definition_->OwnDatasets();
        const auto index = datasets->IndexOf(report->ID());
        if (!index) Fail(failures::InvalidArgument, "The report " + report->ID() + " is no dataset");
        const int32_t old = datasets->DefaultPosition();
        datasets->SetDefaultPosition(static_cast<int32_t>(*index) + 1);
        return [=] { datasets->SetDefaultPosition(old); };
    });
}

void CDocumentManipulator::AddDataset(const std::shared_ptr<IServerObject>& report, int32_t) {
    if (Given(report, "report")->Type() != kTypeReport) {
        Fail(failures::InvalidArgument, "The object " + report->ID() + " is no report");
    }
    // The step and its undo name the held addition by its place, so that both fit in a
    // std::function without an allocation of their own.
    pendingDatasets_.push_back({report, IfExactly<CReport>(report.get()), nullptr, 0, PendingCount()});
    Hold([this, at = pendingDatasets_.size() - 1]() -> Undo { return AppendDataset(at); });
}

Undo CDocumentManipulator::AppendDataset(std::size_t at) {
    MakeEntry(at);
    CDatasetCollection& datasets = *definition_->OwnDatasets();
    PendingDataset& pending = pendingDatasets_[at];
    if (!datasets.AppendUnlessHeld(std::move(pending.entry), pending.reportHash)) {
        Fail(failures::InvalidArgument, "The report " + std::string(pending.entry->ReportID()) + " is a dataset already");
    }
    // Taken back, the entry is held again, so that the change can still be committed.
    return [this, at] {
        CDatasetCollection& datasets = *definition_->OwnDatasets();
        pendingDatasets_[at].entry = datasets.RemoveAt(static_cast<std::size_t>(datasets.Count()) - 1);
    };
}

void CDocumentManipulator::MakeEntry(std::size_t at) {
    if (pendingDatasets_[at].entry) return;  // given back by a commit that failed
    // The entry takes over the report: while the entry is held it answers for the report. A
    // report of another class is asked for its ID by its own code, which may hold more changes on
    // this manipulator and so move the list: the held addition is found again once it is made.
    // The ID is asked for before the report is taken: should that fail, the held addition keeps
    // its report for the next commit.
    const CServerObject* own = pendingDatasets_[at].own;
    IServerObject* const foreign = own ? nullptr : pendingDatasets_[at].report.get();
    const std::string foreignID = foreign ? foreign->ID() : std::string();
    std::shared_ptr<IServerObject> report = std::move(pendingDatasets_[at].report);
    auto entry = std::make_shared<CDatasetDefinition>(std::move(report),
                                                      own ? own->StoredID() : std::string_view(foreignID));
    const std::size_t reportHash = CDatasetCollection::ReportHash(entry->ReportID());
    PendingDataset& pending = pendingDatasets_[at];
    pending.entry = std::move(entry);
    pending.reportHash = reportHash;
}

void CDocumentManipulator::RemoveDataset(const std::shared_ptr<IServerObject>& report) {
    Given(report, "report");
    datasetRemovals_.push_back({report, IfExactly<CReport>(report.get()), nullptr, 0, 0, PendingCount()});
    Hold([this, at = datasetRemovals_.size() - 1]() -> Undo { return TakeOutDataset(at); });
}

Undo CDocumentManipulator::TakeOutDataset(std::size_t at) {
    CDatasetCollection& datasets = *definition_->OwnDatasets();
    const auto index = HeldDatasetIndex(at);
    if (!index) Fail(failures::InvalidArgument, "The report " + datasetRemovals_[at].report->ID() + " is no dataset");
    HeldDatasetRemoval& held = datasetRemovals_[at];
    held.index = *index;
    held.oldDefault = datasets.DefaultPosition();
    held.entry = datasets.RemoveAt(*index);
    // Read through the entry, which no held change moves, not through the held removal.
    const CDatasetDefinition& entry = *held.entry;
    CObjectSource& objects = *definition_->OwnServer()->Objects();
    for (const auto& metric : entry.Metrics()) objects.Withdraw(metric->ID());
    return [this, at] { PutBackDataset(at); };
}

std::optional<std::size_t> CDocumentManipulator::HeldDatasetIndex(std::size_t at) const {
    const CDatasetCollection& datasets = *definition_->OwnDatasets();
    if (const CServerObject* own = datasetRemovals_[at].own) return datasets.IndexOf(own->StoredID());
    // A report of another class answers with its own code, which may hold more changes on this
    // manipulator and so move the list: nothing of it is kept across the call.
    const std::string id = datasetRemovals_[at].report->ID();
    return datasets.IndexOf(id);
}

void CDocumentManipulator::PutBackDataset(std::size_t at) {
    HeldDatasetRemoval& held = datasetRemovals_[at];
    CObjectSource& objects = *definition_->OwnServer()->Objects();
    for (const auto& metric : held.entry->Metrics()) objects.Add(metric);
    CDatasetCollection& datasets = *definition_->OwnDatasets();
    datasets.Insert(held.index, held.entry);
    datasets.SetDefaultPosition(held.oldDefault);
    // The step stays for another commit; the entry is the list's again.
    held.entry = nullptr;
}

void CDocumentManipulator::AddDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                            const Variant& formula, const std::string& name,
                                            int32_t summary) {
    Given(dataset, "dataset");
    auto server = definition_->OwnServer();
    auto metric = std::make_shared<CDerivedMetric>(server, server->NewObjectID(), formula.ToString(), summary != 0);
    metric->SetName(name);
    Hold([=, this]() -> Undo {
        auto entry = LiveDataset(dataset);
        server->Objects()->Add(metric);
        entry->Metrics().push_back(metric);
        return [=] {
            entry->Metrics().pop_back();
            server->Objects()->Withdraw(metric->ID());
        };
    });
}

void CDocumentManipulator::UpdateDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                               const std::shared_ptr<IServerObject>& metric,
                                               const Variant& formula, const std::string& name) {
    Given(dataset, "dataset");
    Given(metric, "metric");
    const std::string text = formula.ToString();
    Hold([=, this]() -> Undo {
        auto entry = LiveDataset(dataset);
        auto own = entry->Metrics()[MetricIndex(*entry, metric)];
        const std::string oldFormula = own->Formula();
        const std::string oldName = own->StoredName();
        own->SetFormula(text);
        own->SetName(name);
        return [=] {
            own->SetFormula(oldFormula);
            own->SetName(oldName);
        };
    });
}

void CDocumentManipulator::RemoveDerivedMetric(const std::shared_ptr<IServerObject>& dataset, Variant& metric) {
    Given(dataset, "dataset");
    auto object = MetricIn(metric);
    Hold([=, this]() -> Undo {
        auto entry = LiveDataset(dataset);
        const std::size_t index = MetricIndex(*entry, object);
        auto own = entry->Metrics()[index];
        entry->Metrics().erase(entry->Metrics().begin() + static_cast<std::ptrdiff_t>(index));
        auto objects = definition_->OwnServer()->Objects();
        objects->Withdraw(own->ID());
        return [=] {
            objects->Add(own);
            entry->Metrics().insert(entry->Metrics().begin() + static_cast<std::ptrdiff_t>(index), own);
        };
    });
}

// ---- Templates ----

void CDocumentManipulator::AddDerivedMetricsToTemplate(int32_t treeType, const std::string& templateKey,
                                                       const std::shared_ptr<ITemplateUnit>& unit, int32_t,
                                                       const std::string& name, int32_t) {
    auto object = Given(Given(unit, "template unit")->Object(), "unit object");
    ChangeTemplate(treeType, templateKey, [=](TemplateState& state) { state.metrics.push_back({object, name}); });
}

void CDocumentManipulator::CopyTemplate(int32_t sourceTreeType, const std::string& sourceKey,
                                        int32_t targetTreeType, const std::string& containerKey,
                                        const Variant&, int32_t) {
    RequireNode(sourceTreeType, sourceKey, kNodeTemplate);
    RequireNode(targetTreeType, containerKey);
    Hold([=, this]() -> Undo {
        SubtreeCopy copy;
        CopySubtree(*definition_, Formats(), *LiveNode(sourceTreeType, sourceKey), copy);
        auto node = copy.nodes.front();
        Place(*definition_, *LiveNode(targetTreeType, containerKey), 0, node);
        Undo forget;
        try {
            forget = AdoptObjects(*definition_->OwnServer(), copy.templates);
        } catch (...) {
            definition_->Detach(*node);
            throw;
        }
        return [=, this] {
            forget();
            definition_->Detach(*node);
        };
    });
}

// The node keeps its template object; the template given is the one the caller sees for the node
// (its own, or the one it links to), so only the data source changes.
void CDocumentManipulator::EditDataSource(int32_t treeType, const std::string& templateKey,
                                          const std::shared_ptr<IServerObject>&,
                                          const std::shared_ptr<IServerObject>& dataSource) {
    ChangeTemplate(treeType, templateKey, [=](TemplateState& state) { state.dataSource = dataSource; });
}

void CDocumentManipulator::SetGridDisplayMode(int32_t treeType, const std::string& templateKey,
                                              int32_t displayMode) {
    ChangeTemplate(treeType, templateKey, [=](TemplateState& state) { state.displayMode = displayMode; });
}

void CDocumentManipulator::AddTemplateNodeFromDataset(int32_t treeType, const std::string& containerKey,
                                                      const Variant&, int32_t,
                                                      const UnknownPtr& templateObject,
                                                      const std::shared_ptr<IServerObject>& source) {
    auto own = templateObject ? OwnTemplateFor(OwnObject<CTemplate>(templateObject, "template")) : NewTemplate();
    TemplateState state = own->State();
    state.origin = kTemplateOwn;
    state.dataSource = Given(source, "data source");
    AddTemplateNode(treeType, containerKey, own, std::move(state));
}

void CDocumentManipulator::AddLinkTemplateNodeToDataset(int32_t treeType, const std::string& containerKey,
                                                        const Variant&, const Variant&,
                                                        std::shared_ptr<IServerObject>& source) {
    TemplateState state;
    state.origin = kTemplateLinked;
    state.dataSource = Given(source, "data source");
    AddTemplateNode(treeType, containerKey, NewTemplate(), std::move(state));
}

void CDocumentManipulator::ChangeTemplateNodeOrigin(int32_t treeType, const std::string& templateKey,
                                                    int32_t origin) {
    CheckRange(origin, kTemplateOwn, kTemplateLinked, "template origin");
    ChangeTemplate(treeType, templateKey, [=](TemplateState& state) { state.origin = origin; });
}

// The template keeps a copy taken now, so that what the caller edits afterwards reaches the server
// only when it is sent again.
void CDocumentManipulator::SetViewFilter(int32_t treeType, const std::string& templateKey,
                                         const std::shared_ptr<IServerObject>& filter, int32_t) {
    std::shared_ptr<IServerObject> kept;
    if (filter) kept = OwnObject<CFilterExpression>(filter, "view filter")->Copy();
    ChangeTemplate(treeType, templateKey, [=](TemplateState& state) { state.viewFilter = kept; });
}

void CDocumentManipulator::PopulateTemplateNodeFromDataset(int32_t treeType, const std::string& templateKey,
                                                           int32_t mode,
                                                           const std::shared_ptr<IServerObject>& dataSource) {
    auto report = OwnObject<CReport>(Given(dataSource, "data source"), "report");
    std::vector<std::shared_ptr<IServerObject>> units;
    for (const auto& object : report->WorkingSetObjects()) {
        if (TemplateUnitTypeOf(object->Type()) != 0) units.push_back(object);
    }
    ChangeTemplate(treeType, templateKey, [=](TemplateState& state) {
        state.dataSource = dataSource;
        state.populateMode = mode;
        state.units = units;
    });
}

void CDocumentManipulator::FormatTemplate(int32_t treeType, const std::string& templateKey, int32_t part,
                                          const std::shared_ptr<IServerObject>& format) {
    CheckRange(part, 1, 2, "template part");
    RequireNode(treeType, templateKey, kNodeTemplate);
    SetFormatAt(treeType, templateKey, part, format);
}

// ---- Controls ----

std::string CDocumentManipulator::AddControl(int32_t treeType, const std::string& controlNodeKey,
                                             int32_t kind, int32_t index,
                                             const std::shared_ptr<IServerObject>& target,
                                             const Variant& value, const std::string& controlKey,
                                             const std::string& name, int32_t) {
    CheckRange(kind, 1, 3, "control kind");
    // A template node keeps the control definitions of its grid/graph acting as a selector.
    if (Describe(treeType, controlNodeKey).nodeType != kNodeTemplate) RequireNode(treeType, controlNodeKey, kNodeControl);
    auto control = std::make_shared<CControl>();
    if (controlKey.empty()) {
        control->key = definition_->IssueKey();
    } else {
        definition_->ClaimKey(controlKey);
        control->key = controlKey;
    }
    control->kind = kind;
    control->index = index;
    control->target = target;
    // A list of texts names the nodes of the fields the control acts on.
    if (value.IsArray()) {
        for (const auto& item : value.ToArray()) control->targetKeys.push_back(item.ToString());
    } else {
        control->value = value;
    }
    control->name = name;
    Known(KeyKind::Control, pendingControls_.insert_or_assign(control->key, controlNodeKey));
    Hold([=, this]() -> Undo {
        auto controls = LiveNode(treeType, controlNodeKey)->Controls();
        controls->Insert(controls->Size(), control);
        return [=] { controls->Remove(control->key); };
    });
    return control->key;
}

// The control joins the node as AddControl makes it, then takes the selector's targets.
std::string CDocumentManipulator::AddSelectorControl(int32_t treeType, const std::string& controlNodeKey,
                                                     int32_t action, bool multiselect,
                                                     const std::shared_ptr<IServerObject>& unit,
                                                     const std::vector<std::string>& targetKeys,
                                                     const std::string& text) {
    const std::string key = AddControl(treeType, controlNodeKey, action, 0, unit, Variant(), {}, text, 0);
    Hold([=, this]() -> Undo {
        auto control = LiveNode(treeType, controlNodeKey)->Controls()->Find(key);
        control->multiselect = multiselect;
        control->targetKeys = targetKeys;
        return [] {};  // the control leaves with the step that added it
    });
    return key;
}

UnknownPtr CDocumentManipulator::AddControlGroupBySection(int32_t treeType, const std::string& controlNodeKey,
                                                          int32_t kind,
                                                          const std::shared_ptr<IServerObject>& target,
                                                          int32_t) {
    CheckRange(kind, 1, 2, "control group-by kind");
    // A control node is wrapped; the node of a field a control acts on (a grid/graph's template
    // node, a panel stack's section) keeps the section as its last child.
    const PendingNode node = Describe(treeType, controlNodeKey);
    const bool underField = node.nodeType == kNodeTemplate ||
                            (node.nodeType == kNodeSection && node.sectionType == kSectionPanelStack);
    if (!underField) RequireNode(treeType, controlNodeKey, kNodeControl);
    auto section = definition_->NewNode(kNodeSection, kSectionControlGroupBy, definition_->IssueKey());
    if (kind == 2) {
        section->UnitList()->Add(target, 2);
    } else if (target) {
        section->UnitList()->Add(target, 1);
    }
    HoldNodes(treeType, *section);
    Hold([=, this]() -> Undo {
        if (!underField) return Wrap(*definition_, section, *LiveNode(treeType, controlNodeKey), 0);
        Place(*definition_, *LiveNode(treeType, controlNodeKey), 0, section);
        return [=, this] { definition_->Detach(*section); };
    });
    return section;
}

void CDocumentManipulator::FormatControl(int32_t treeType, const std::string& controlNodeKey,
                                         const Variant& controlIndex, int32_t part,
                                         const std::shared_ptr<IServerObject>& format) {
    CheckRange(part, 1, 1, "control part");
    RequireNode(treeType, controlNodeKey, kNodeControl);
    const int32_t position = controlIndex.ToLong();
    auto own = OwnObject<CFormatObject>(format, "format object");
    Hold([=, this]() -> Undo {
        const auto& controls = LiveNode(treeType, controlNodeKey)->Controls()->Items();
        auto control = controls.At(CheckPosition(position, controls.Size(), "The control node"));
        auto old = control->format;
        control->format = own;
        return [=] { control->format = old; };
    });
}

void CDocumentManipulator::RemoveControl(int32_t treeType, const std::string& controlNodeKey,
                                         const Variant& controlKey) {
    const std::string key = controlKey.ToString();
    RequireControl(treeType, controlNodeKey, key);
    Hold([=, this]() -> Undo {
        auto controls = LiveNode(treeType, controlNodeKey)->Controls();
        auto control = controls->Find(key);
        if (!control) Fail(failures::ElementNotFound, "The control node holds no control '" + key + "'");
        const std::size_t index = *controls->Remove(key);
        return [=] { controls->Insert(index, control); };
    });
}

void CDocumentManipulator::RemoveControlGroupBySection(int32_t treeType, const std::string& key) {
    RequireNode(treeType, key, kNodeSection, kSectionControlGroupBy);
    Hold([=, this]() -> Undo { return Unwrap(*definition_, *LiveNode(treeType, key)); });
}

// ---- Helpers ----

CDocumentManipulator::PendingNode CDocumentManipulator::Describe(int32_t tree, const std::string& key) const {
    const auto pending = pendingNodes_.find(key);
    if (pending != pendingNodes_.end() && pending->second.tree == tree) return pending->second;
    const auto node = definition_->NodeIn(tree, key);
    return {tree, node->NodeType(), node->SectionType(), node.get()};
}

CDocumentManipulator::PendingNode CDocumentManipulator::RequireNode(int32_t tree, const std::string& key,
                                                                    int32_t nodeType, int32_t sectionType) const {
    const PendingNode found = Describe(tree, key);
    if ((nodeType != 0 && found.nodeType != nodeType) || (sectionType != 0 && found.sectionType != sectionType)) {
        Fail(failures::InvalidArgument, "The node '" + key + "' is not of the kind this change needs");
    }
    return found;
}

void CDocumentManipulator::RequireField(int32_t tree, const std::string& fieldGroupKey,
                                        const std::string& fieldKey) const {
    RequireNode(tree, fieldGroupKey, kNodeFieldGroup);
    const auto pending = pendingFields_.find(fieldKey);
    if (pending != pendingFields_.end() && pending->second == fieldGroupKey) return;
    const auto group = definition_->Node(fieldGroupKey);
    if (!group || !group->FieldList()->Find(fieldKey)) {
        Fail(failures::ElementNotFound, "The field group holds no field '" + fieldKey + "'");
    }
}

void CDocumentManipulator::RequireControl(int32_t tree, const std::string& controlNodeKey,
                                          const std::string& controlKey) const {
    RequireNode(tree, controlNodeKey, kNodeControl);
    const auto pending = pendingControls_.find(controlKey);
    if (pending != pendingControls_.end() && pending->second == controlNodeKey) return;
    const auto node = definition_->Node(controlNodeKey);
    if (!node || !node->Controls()->Find(controlKey)) {
        Fail(failures::ElementNotFound, "The control node holds no control '" + controlKey + "'");
    }
}

void CDocumentManipulator::HoldNodes(int32_t tree, const CDefinitionNode& top) {
    definition_->Root(tree);
    std::vector<const CDefinitionNode*> pending{&top};
    while (!pending.empty()) {
        const CDefinitionNode* node = pending.back();
        pending.pop_back();
        const PendingNode described{tree, node->NodeType(), node->SectionType()};
        Known(KeyKind::Node, pendingNodes_.insert_or_assign(node->NodeKey(), described));
        for (const auto& child : node->Children().Items()) pending.push_back(child.get());
    }
}

void CDocumentManipulator::ForgetKnown(std::size_t step) {
    while (!knownKeys_.empty() && knownKeys_.back().step >= step) {
        const KnownKey known = knownKeys_.back();
        knownKeys_.pop_back();
        // Copied first: the key lies in the entry that the erase frees.
        const std::string key = *known.key;
        switch (known.kind) {
            case KeyKind::Node:
                pendingNodes_.erase(key);
                break;
            case KeyKind::Field:
                pendingFields_.erase(key);
                break;
            case KeyKind::Control:
                pendingControls_.erase(key);
                break;
        }
    }
}

std::shared_ptr<CDefinitionNode> CDocumentManipulator::LiveNode(int32_t tree, const std::string& key) const {
    return definition_->NodeIn(tree, key);
}

std::shared_ptr<CFieldNode> CDocumentManipulator::LiveField(int32_t tree, const std::string& fieldGroupKey,
                                                            const std::string& fieldKey) const {
    auto field = LiveNode(tree, fieldGroupKey)->FieldList()->Find(fieldKey);
    if (!field) Fail(failures::ElementNotFound, "The field group holds no field '" + fieldKey + "'");
    return field;
}

std::shared_ptr<CDatasetDefinition> CDocumentManipulator::LiveDataset(
    const std::shared_ptr<IServerObject>& report) const {
    const auto& datasets = definition_->OwnDatasets();
    const auto index = datasets->IndexOf(report->ID());
    if (!index) Fail(failures::InvalidArgument, "The report " + report->ID() + " is no dataset");
    return datasets->Entries()[*index];
}

void CDocumentManipulator::ChangeTemplate(int32_t tree, const std::string& key,
                                          std::function<void(TemplateState&)> edit) {
    RequireNode(tree, key, kNodeTemplate);
    if (auto node = definition_->Node(key)) TemplateOf(*node);
    Hold([=, this]() -> Undo {
        auto templateObject = TemplateOf(*LiveNode(tree, key));
        TemplateState old = templateObject->State();
        TemplateState changed = old;
        edit(changed);
        templateObject->SetState(std::move(changed));
        return [=] { templateObject->SetState(old); };
    });
}

std::string CDocumentManipulator::AddTemplateNode(int32_t tree, const std::string& containerKey,
                                                  const std::shared_ptr<CTemplate>& templateObject,
                                                  TemplateState state) {
    RequireNode(tree, containerKey);
    auto node = definition_->NewNode(kNodeTemplate, 0, definition_->IssueKey());
    node->SetContent(templateObject);
    HoldNodes(tree, *node);
    Hold([=, this]() -> Undo {
        auto objects = definition_->OwnServer()->Objects();
        const bool adopted = !objects->Find(templateObject->ID());
        if (adopted) objects->Add(templateObject);
        const TemplateState old = templateObject->State();
        const bool wasHeld = templateObject->HeldByNode();
        templateObject->SetState(state);
        templateObject->SetHeldByNode(true);
        const auto takeBack = [=] {
            templateObject->SetState(old);
            templateObject->SetHeldByNode(wasHeld);
            if (adopted) objects->Withdraw(templateObject->ID());
        };
        try {
            Place(*definition_, *LiveNode(tree, containerKey), 0, node);
        } catch (...) {
            takeBack();
            throw;
        }
        return [=, this] {
            definition_->Detach(*node);
            takeBack();
        };
    });
    return node->NodeKey();
}

void CDocumentManipulator::SetFormatAt(int32_t tree, const std::string& key, int32_t index,
                                       const std::shared_ptr<IServerObject>& format) {
    RequireNode(tree, key);
    auto own = OwnObject<CFormatObject>(format, "format object");
    Hold([=, this]() -> Undo {
        auto node = LiveNode(tree, key);
        auto old = node->Formats().At(index);
        node->SetOwnFormat(index, own);
        return [=] { node->SetOwnFormat(index, old); };
    });
}

std::shared_ptr<CTemplate> CDocumentManipulator::NewTemplate() const {
    auto server = definition_->OwnServer();
    return std::static_pointer_cast<CTemplate>(server->MakeObject(kTypeTemplate, server->NewObjectID()));
}

std::shared_ptr<CTemplate> CDocumentManipulator::OwnTemplateFor(const std::shared_ptr<CTemplate>& given) const {
    // One another node holds gives the new node a copy, so that no two nodes change one template;
    // a new, retired or free-standing one becomes the node's own.
    if (!given->HeldByNode()) return given;
    return CopyTemplateObject(*definition_->OwnServer(), *given);
}

CFormatFactory& CDocumentManipulator::Formats() const { return *definition_->OwnServer()->Formats(); }

}  // namespace rw::server
