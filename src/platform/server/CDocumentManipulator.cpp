/*
 * Changes a document definition in steps that can be taken back. A change is made at once, and an
 * undo that restores the old state goes to the end of applied_; Commit drops the undos unrun,
 * Cancel runs all of them newest first, and RollBack those after a mark. Removed nodes and
 * datasets wait in removals_ and datasets_, whose records carry the place of their undo in
 * applied_, so the three lists must shrink together. Undos put things back by index or take off
 * the last element, which works because later changes have gone back before them.
 */
#include "platform/server/CDocumentManipulator.h"

#include <algorithm>
#include <iterator>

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
#include "platform/server/InPlaceWrites.h"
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
    // Outside the try block, so that a failure of the second part alone reaches the caller and
    // does not make the handler run that part again.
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

// Both bounds are valid values: with 1 and 2, the values 0 and 3 fail.
void CheckRange(int32_t value, int32_t low, int32_t high, const char* what) {
    if (value < low || value > high) {
        Fail(failures::InvalidArgument, std::string("There is no ") + what + " " + std::to_string(value));
    }
}

// Hands back the reference it was given, without a copy. Where the argument is a temporary, as in
// MetricIn, the result has to be copied or used within the same expression.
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

// Matches by ID and not by pointer, so another object that stands for the same metric still finds
// the dataset's own entry. The index is 0-based.
std::size_t MetricIndex(const CDatasetDefinition& dataset, const std::shared_ptr<IServerObject>& metric) {
    const auto& metrics = dataset.Metrics();
    const auto found = std::find_if(metrics.begin(), metrics.end(),
                                    [&](const auto& own) { return own->ID() == metric->ID(); });
    if (found == metrics.end()) Fail(failures::InvalidArgument, "The dataset has no metric " + metric->ID());
    return static_cast<std::size_t>(found - metrics.begin());
}

// The templates that the template nodes of the subtree hold as their own in the repository: a
// template belongs to its node, and the store should not keep it once the node has gone. Asked
// before the subtree is taken out, since a template's ID is its own code.
std::vector<std::pair<std::shared_ptr<CTemplate>, std::string>> TemplatesToRetire(const CObjectSource& objects,
                                                                                  const CDefinitionNode& top) {
    std::vector<std::pair<std::shared_ptr<CTemplate>, std::string>> found;
    // A childless node that is no template node has nothing to retire, and this answers for it
    // before the work list is allocated.
    if (top.NodeType() != kNodeTemplate && top.Children().Size() == 0) return found;
    // A work list in place of recursion, so the depth of the tree does not use up the call stack.
    std::vector<const CDefinitionNode*> pending{&top};
    while (!pending.empty()) {
        const CDefinitionNode& node = *pending.back();
        pending.pop_back();
        if (auto held = std::dynamic_pointer_cast<CTemplate>(node.Content()); held && node.NodeType() == kNodeTemplate) {
            std::string id = held->ID();
            // The repository must hold this very object under the ID. A template it does not know,
            // or another object under the same ID, is left alone.
            if (objects.Find(id) == held) found.emplace_back(std::move(held), std::move(id));
        }
        for (const auto& child : node.Children().Items()) pending.push_back(child.get());
    }
    return found;
}

// Empties `taken`, whose entries may run host code as they go; `own` gets its room back unless
// that code told something into it.
template <class List>
void EmptyKeepingRoom(List& taken, List& own) {
    // Clearing destroys the entries but keeps the allocated room. If `own` is still empty
    // afterwards, the swap gives it that room for the next changes; if host code has put entries
    // there meanwhile, swapping would lose them, so the old room goes with `taken`.
    taken.clear();
    if (own.empty()) own.swap(taken);
}

// The undo of a step made of several undos: all of them, the last first.
Undo InReverse(std::vector<Undo> undos) {
    // Failures of the single undos are dropped here, so whoever runs the joint undo is told of
    // none.
    return [undos = std::move(undos)] {
        for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) {
            try {
                (*undo)();
            } catch (...) {  // NOLINT(bugprone-empty-catch): the rest is put back all the same
            }
        }
    };
}

}  // namespace

CDocumentManipulator::CDocumentManipulator(std::shared_ptr<CDocumentDefinition> definition)
    : definition_(std::move(definition)), era_(InPlaceWrites::NewEra()) {
    InPlaceWrites::Opened(*this);
}

CDocumentManipulator::~CDocumentManipulator() {
    // With nothing to take back, or when destroyed while its own undos run, the manipulator just
    // lets go of the definition. Otherwise Cancel does that, through TakeAll. Starting a second
    // take-back inside the first would run undos twice.
    if (definition_ && definition_->HeldBy() == this && (applied_.empty() || takingBack_)) definition_->HeldBy(nullptr);
    if (!applied_.empty() && !takingBack_) {
        try {
            Cancel();
        } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor must not throw
        }
    }
    InPlaceWrites::Closed(*this);
}

// ---- Commit, cancel and rollback ----

void CDocumentManipulator::Keep(Undo&& undo) {
    // A change applied whose undo cannot be kept goes back at once: nothing unheld stays made.
    try {
        // A failed allocation throws before the undo is moved into the list, so the handler still
        // has it whole and can run it.
        applied_.push_back(std::move(undo));
    } catch (...) {
        undo();
        throw;
    }
    // Set once the undo is in the list, so the definition does not name a manipulator on account
    // of a change that went back at once.
    definition_->HeldBy(this);
    InPlaceWrites::Used(*this);
}

// A change that reaches this point while undos run is not held: the loop in TakeBackFrom works on
// applied_ by index, and the list must not grow under it.
void CDocumentManipulator::KeepUntold(Undo&& undo) {
    if (!takingBack_) Keep(std::move(undo));
}

// Undos run in place inside applied_. A new change pushed there could move the very undo that is
// running, and its own undo would land in the range being taken back without being run.
void CDocumentManipulator::RefuseWhileTakingBack() const {
    if (takingBack_) Fail(failures::InvalidArgument, "A take-back of this manipulator is under way");
}

// The definition has the changes already, so the undos are taken out without being run. The lists
// are emptied before anything is destroyed, so host code that runs as the old objects go meets a
// manipulator that holds nothing.
void CDocumentManipulator::Commit() {
    RefuseWhileTakingBack();
    Released done = TakeAll();
    Release(done);
}

void CDocumentManipulator::Cancel() {
    RefuseWhileTakingBack();
    // Place 0 takes in every held change. The undos have all run, and takingBack_ is false again,
    // before Release destroys what they used.
    Released dropped = TakeBackFrom(0);
    Release(dropped);
}

// A write in place after the mark is held anew, so that a rollback to the mark reaches it.
std::size_t CDocumentManipulator::Mark() {
    era_ = InPlaceWrites::NewEra();
    InPlaceWrites::Used(*this);
    // The place counts from the manipulator's first change, not from the start of applied_, so
    // commits do not shift it: after 3 committed changes, 2 held ones give 5.
    return firstHeld_ + applied_.size();
}

void CDocumentManipulator::RollBack(std::size_t place) {
    RefuseWhileTakingBack();
    // A place below firstHeld_ lies among changes already committed or cancelled, and a place at
    // the end has nothing after it; both are no error. With firstHeld_ at 3 and 4 changes held,
    // place 5 takes back applied_[3] and then applied_[2].
    if (place < firstHeld_ || place - firstHeld_ >= applied_.size()) return;
    Released dropped = TakeBackFrom(place - firstHeld_);
    Release(dropped);
}

CDocumentManipulator::Released CDocumentManipulator::TakeBackFrom(std::size_t first) {
    // The room for what a rollback takes out is had before any undo runs: a list that could not
    // take it afterwards would leave undos run and still held, to run a second time.
    era_ = InPlaceWrites::NewEra();
    Released dropped;
    // Finds the first record that belongs to a change from `first` on. Records are added in the
    // order of their changes, so they form the tail of the list: with records for changes 0 and 2
    // and `first` at 1, the tail is the second record.
    const auto tailOf = [first](auto& own) {
        auto tail = own.end();
        while (tail != own.begin() && std::prev(tail)->change >= first) --tail;
        return tail;
    };
    // Taking back everything needs no room, since TakeAll swaps whole lists.
    if (first > 0) {
        dropped.undos.reserve(applied_.size() - first);
        dropped.removals.reserve(static_cast<std::size_t>(removals_.end() - tailOf(removals_)));
        dropped.datasets.reserve(static_cast<std::size_t>(datasets_.end() - tailOf(datasets_)));
    }
    takingBack_ = true;
    // Resets the flag however the function is left. That happens before the caller reaches
    // Release, so host code run by the destruction there may change the document again.
    struct Ended {
        bool& takingBack;
        ~Ended() { takingBack = false; }
    } ended{takingBack_};
    // Every change goes back even when one's undo fails: stopping there would leave those before
    // it made.
    for (std::size_t i = applied_.size(); i-- > first;) {
        try {
            applied_[i]();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the rest is put back all the same
        }
    }
    if (first == 0) return TakeAll();
    // The assignment fits in the room reserved above, so it allocates nothing; the erase then
    // drops the emptied entries. Both lists stay in their old order.
    const auto moveTail = [](auto& own, auto tail, auto& out) {
        out.assign(std::make_move_iterator(tail), std::make_move_iterator(own.end()));
        own.erase(tail, own.end());
    };
    moveTail(applied_, applied_.begin() + static_cast<std::ptrdiff_t>(first), dropped.undos);
    moveTail(removals_, tailOf(removals_), dropped.removals);
    moveTail(datasets_, tailOf(datasets_), dropped.datasets);
    return dropped;
}

CDocumentManipulator::Released CDocumentManipulator::TakeAll() {
    era_ = InPlaceWrites::NewEra();
    // Another manipulator may be the one whose changes the definition holds by now, and its mark
    // must stay.
    if (definition_->HeldBy() == this) definition_->HeldBy(nullptr);
    // Counts the changes that leave the list, so that earlier places fall out of reach. With 3
    // changes held from 0 on, this becomes 3, and a later RollBack to the mark 2 does nothing.
    firstHeld_ += applied_.size();
    Released taken;
    taken.undos.swap(applied_);
    taken.removals.swap(removals_);
    taken.datasets.swap(datasets_);
    return taken;
}

// Destroys what a commit or a take-back has left over. It has to come after the manipulator's own
// lists are in order, because entries may run host code as they go and that code may add changes.
void CDocumentManipulator::Release(Released& released) {
    // The last removals' nodes are the likeliest still in the caches, so they go first.
    for (std::size_t i = released.removals.size(); i-- > 0;) {
        // Here just the references to the nodes and parents are dropped; the templates held beside
        // them go when the list is emptied below.
        released.removals[i].node = nullptr;
        released.removals[i].parent = nullptr;
    }
    EmptyKeepingRoom(released.removals, removals_);
    EmptyKeepingRoom(released.datasets, datasets_);
    EmptyKeepingRoom(released.undos, applied_);
}

// ---- Nodes and fields ----

std::string CDocumentManipulator::AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                                          const std::string& parentKey, int32_t position, int32_t,
                                          const UnknownPtr& content) {
    RefuseWhileTakingBack();
    // The type and the parent are checked before a key is issued, since the definition does not
    // give out a key twice and a refused call should not use one up.
    CheckNodeType(nodeType);
    RequireNode(treeType, parentKey);
    // A template node is asked for with its data source (or none), or with a template to show, and
    // gets a template of its own.
    if (nodeType == kNodeTemplate) {
        if (const auto given = std::dynamic_pointer_cast<CTemplate>(content)) {
            auto own = OwnTemplateFor(given);
            // The state is read in a step of its own because the next line moves `own` into the
            // call, and the order in which the arguments of a call are evaluated is not fixed.
            TemplateState state = own->State();
            return AddTemplateNode(treeType, parentKey, std::move(own), std::move(state));
        }
        TemplateState state;
        // Content that is no server object, like no content at all, leaves the template without a
        // data source.
        state.dataSource = std::dynamic_pointer_cast<IServerObject>(content);
        return AddTemplateNode(treeType, parentKey, NewTemplate(), std::move(state));
    }
    auto node = definition_->NewNode(nodeType, subtype, definition_->IssueKey());
    node->SetContent(content);
    Apply([&]() -> Undo {
        Place(*definition_, RequireNode(treeType, parentKey), position, node);
        // The undo holds a reference to the node, so detaching it does not destroy it in the
        // middle of a take-back. It goes later, with the undo itself.
        return [this, node] { definition_->Detach(*node); };
    });
    return node->NodeKey();
}

void CDocumentManipulator::RemoveNode(int32_t treeType, const std::string& key) {
    RefuseWhileTakingBack();
    // Hashed once for both lookups and for taking the node out of the index.
    const std::size_t keyHash = CDocumentDefinition::NodeKeyHash(key);
    CObjectSource& objects = *definition_->OwnServer()->Objects();
    auto retiring = TemplatesToRetire(objects, definition_->NodeAt(treeType, key, keyHash));
    // Found again: a template's ID may have run host code.
    CDefinitionNode& found = definition_->NodeAt(treeType, key, keyHash);
    const std::size_t at = removals_.size();
    // The record goes in before the tree changes. applied_.size() is the place this removal's undo
    // will get in applied_, which is how TakeBackFrom later pairs the two. The reference to the
    // parent keeps it alive for PutBack even if the parent is removed in turn.
    removals_.push_back({applied_.size(), nullptr, found.OwnParent(), 0, {}});
    HeldRemoval& held = removals_.back();
    try {
        held.node = definition_->TakeFound(found, keyHash, held.parent.get(), held.index);
        held.templates.reserve(retiring.size());
        for (auto& [retired, id] : retiring) {
            // Marks the template as free, so that a node added with it while the removal stands
            // gets the object itself from OwnTemplateFor and not a copy.
            retired->SetHeldByNode(false);
            held.templates.push_back(objects.Retire(id));
        }
    } catch (...) {
        // If TakeFound failed, for instance on a root, the record has no node yet and PutBack does
        // nothing. If a later step failed, PutBack attaches the node again and restores the
        // templates recorded so far. The record must go too, since no undo will name it.
        PutBack(at);
        removals_.pop_back();
        throw;
    }
    // The undo names the record by its place, because a growing removals_ moves its records and
    // would leave a pointer or reference dangling.
    Keep([this, at] { PutBack(at); });
}

void CDocumentManipulator::PutBack(std::size_t removal) {
    HeldRemoval& held = removals_[removal];
    // No node means that the removal did not happen or has been put back already.
    if (!held.node) return;
    // The index fits because undos run newest first. From A, B, C, remove B (index 1) and then A
    // (index 0): putting back A first gives A, C, and B at 1 then gives A, B, C. In the other
    // order the result would be A, C, B.
    definition_->Attach(*held.parent, held.index, held.node);
    if (!held.templates.empty()) {
        const auto objects = definition_->OwnServer()->Objects();
        for (auto& kept : held.templates) {
            // The cast needs no check, since TemplatesToRetire lists nothing but templates. The
            // mark is set again so that other nodes get copies.
            std::static_pointer_cast<CTemplate>(kept)->SetHeldByNode(true);
            objects->Add(std::move(kept));
        }
        held.templates.clear();
    }
    // What the removal took out is the tree's again.
    held.node = nullptr;
    held.parent = nullptr;
}

void CDocumentManipulator::MoveNode(int32_t treeType, const std::string& key,
                                    const std::string& parentKey, int32_t position) {
    // Both nodes are held by shared pointers because the undo needs them, and the old parent, even
    // if other changes take them out of the tree.
    Apply([&]() -> Undo {
        auto node = RequireNode(treeType, key).shared_from_this();
        auto parent = RequireNode(treeType, parentKey).shared_from_this();
        auto oldParent = node->OwnParent();
        // A root has no index; the 0 is then of no use, because Relink refuses to move a root.
        const std::size_t oldIndex = node->Index().value_or(0);
        // Counted after the node has left its old place.
        const std::size_t count = parent->Children().Size() - (oldParent == parent ? 1 : 0);
        // Positions are 1-based, and 0, less, or more than there is room for means the end. With
        // children A, B, C, moving A to position 3 counts 2 others and gives index 2, so B, C, A;
        // position 2 gives index 1, so B, A, C.
        const std::size_t index = position >= 1 ? std::min<std::size_t>(position - 1, count) : count;
        // Relink takes the node out before it puts it in, so both ways the index is the place
        // among the other children.
        definition_->Relink(*node, *parent, index);
        return [this, node, oldParent, oldIndex] { definition_->Relink(*node, *oldParent, oldIndex); };
    });
}

void CDocumentManipulator::EditField(int32_t treeType, const std::string& fieldGroupKey,
                                     const std::string& fieldKey, int32_t controlType,
                                     const Variant& value, const std::string& name) {
    // The checks that need no tree come before Apply, so refused input leaves the field as it was.
    CheckControlType(controlType);
    RequireStorableValue("the field's value", value);
    RequireStorableText("the field's name", name);
    Apply([&]() -> Undo {
        auto field = RequireField(treeType, fieldGroupKey, fieldKey);
        const int32_t oldType = field->ControlType();
        Variant oldValue = field->Value();
        std::string oldName = field->Name();
        field->SetControlType(controlType);
        field->SetValue(value);
        field->SetName(name);
        // The undo writes back type, value and name together, whichever of them the call really
        // changed.
        return [field, oldType, oldValue = std::move(oldValue), oldName = std::move(oldName)] {
            field->SetControlType(oldType);
            field->SetValue(oldValue);
            field->SetName(oldName);
        };
    });
}

void CDocumentManipulator::FormatField(int32_t treeType, const std::string& fieldGroupKey,
                                       const std::string& fieldKey,
                                       const std::shared_ptr<IServerObject>& format) {
    auto own = OwnObject<CFormatObject>(format, "format object");
    Apply([&]() -> Undo {
        auto field = RequireField(treeType, fieldGroupKey, fieldKey);
        auto old = field->OwnFormat();
        field->SetOwnFormat(own);
        return [field, old] { field->SetOwnFormat(old); };
    });
}

void CDocumentManipulator::FormatNode(int32_t treeType, const std::string& key,
                                      const std::shared_ptr<IServerObject>& format) {
    // A node's own format sits at index 1, the same place that FormatTemplate uses for part 1.
    SetFormatAt(treeType, key, 1, format);
}

void CDocumentManipulator::RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                                       const std::string& fieldKey) {
    Apply([&]() -> Undo {
        // Fails when the field is not there, so the removal below finds it and the fallback index
        // 0 does not come into play.
        auto field = RequireField(treeType, fieldGroupKey, fieldKey);
        auto fields = RequireNode(treeType, fieldGroupKey).FieldList();
        const std::size_t index = fields->Remove(fieldKey).value_or(0);
        return [fields, field, index] { fields->Insert(index, field); };
    });
}

std::string CDocumentManipulator::AddField(int32_t treeType, const std::string& fieldGroupKey,
                                           int32_t controlType, const Variant& value, int32_t,
                                           int32_t, int32_t) {
    RefuseWhileTakingBack();
    CheckControlType(controlType);
    RequireStorableValue("the field's value", value);
    // Asks for a field group before the key is issued. The shared list is kept by the undo, so it
    // stays valid even if the node leaves the tree.
    auto fields = RequireNode(treeType, fieldGroupKey, kNodeFieldGroup).FieldList();
    std::string key;
    Apply([&]() -> Undo {
        key = definition_->IssueKey();
        auto field = std::make_shared<CFieldNode>(key, controlType);
        field->SetValue(value);
        fields->Insert(fields->Fields().Size(), field);
        // Takes the field out by key and not by place, so the undo does not depend on where the
        // field stands by then.
        return [fields, field] { fields->Remove(field->Key()); };
    });
    return key;
}

// ---- Layouts and group-by levels ----

std::shared_ptr<IDefinitionNode> CDocumentManipulator::AddLayout(int32_t position) {
    RefuseWhileTakingBack();
    auto layout = NewLayout(*definition_, Formats());
    // The position names the layout the new one goes before, counted with the new one.
    const int32_t place = position >= 2 ? position - 1 : position;
    Apply([&]() -> Undo {
        // Splitting is a change of its own that comes before the placing, so it has to be taken
        // back here if the placing fails; Apply has no undo to go by until the function returns
        // one.
        auto unsplit = SplitIntoLayouts(*definition_);
        try {
            Place(*definition_, *definition_->Root(kTreeContent), place, layout);
        } catch (...) {
            unsplit();
            throw;
        }
        // Undone in the opposite order: the layout leaves the root first, then the split is
        // reversed, and this even if the detaching fails.
        return [this, layout, unsplit] { InTurn([&] { definition_->Detach(*layout); }, unsplit); };
    });
    return layout;
}

void CDocumentManipulator::ImportDocument(const std::shared_ptr<IServerObject>& source, int32_t position) {
    auto from = OwnObject<CDocumentDefinition>(source, "document definition");
    // The reports' IDs are their own code: asked for before anything changes.
    std::vector<std::pair<std::shared_ptr<IServerObject>, std::string>> reports;
    for (const auto& entry : from->OwnDatasets()->Entries()) reports.emplace_back(entry->Report(), entry->Report()->ID());
    Apply([&]() -> Undo {
        std::vector<Undo> undo;
        try {
            // Copied before the split, so that a definition imported into itself would be copied
            // as it stood before this change.
            auto copy = CopyLayouts(*definition_, Formats(), *from);
            undo.push_back(SplitIntoLayouts(*definition_));
            auto root = definition_->Root(kTreeContent);
            for (std::size_t i = 0; i < copy.nodes.size(); ++i) {
                // Layouts go in one after another: position 2 with three layouts gives 2, 3 and 4.
                // Below 1, each is placed with 0, which means last, so their order is kept either
                // way.
                const int32_t at = position >= 1 ? position + static_cast<int32_t>(i) : 0;
                Place(*definition_, *root, at, copy.nodes[i]);
                // An undo is stored right after its step, so that a failure further on takes back
                // just the steps that were made.
                undo.push_back([this, node = copy.nodes[i]] { definition_->Detach(*node); });
            }
            undo.push_back(AdoptObjects(*definition_->OwnServer(), copy.templates));
            auto datasets = definition_->OwnDatasets();
            const int32_t before = datasets->Count();
            // Stored before the loop that inserts, so it covers a loop that stops half way. It
            // cuts the list to its old length: with 2 datasets before and 5 now, it removes index
            // 2 three times.
            undo.push_back([datasets, before] {
                while (datasets->Count() > before) datasets->RemoveAt(static_cast<std::size_t>(before));
            });
            for (const auto& [report, id] : reports) {
                // A report that is a dataset here already keeps its entry and is not added again.
                if (!datasets->IndexOf(id)) {
                    datasets->Insert(static_cast<std::size_t>(datasets->Count()),
                                     std::make_shared<CDatasetDefinition>(report, id));
                }
            }
        } catch (...) {
            InReverse(std::move(undo))();
            throw;
        }
        return InReverse(std::move(undo));
    });
}

std::shared_ptr<IDefinitionNode> CDocumentManipulator::InsertGroupBy(
    int32_t treeType, const std::shared_ptr<IServerObjectList>& units, int32_t, int32_t position,
    const std::string& layoutKey) {
    RefuseWhileTakingBack();
    // Called for its check alone: it fails for a tree type outside 1 to 3 before the list is read.
    // An empty layout key stands for the chain of the tree as a whole.
    definition_->Root(treeType);
    if (!layoutKey.empty()) RequireNode(treeType, layoutKey);
    std::vector<std::shared_ptr<IServerObject>> objects;
    // The list is counted from 1. Given stands in the loop condition, so a null list fails before
    // the first item is asked for.
    for (int32_t i = 1; i <= Given(units, "unit list")->Count(); ++i) objects.push_back(units->Item(Variant(i)));
    if (objects.empty()) Fail(failures::InvalidArgument, "A group-by level groups by at least one object");
    auto level = NewGroupByLevel(*definition_, objects);
    Apply([&]() -> Undo {
        const auto owner = layoutKey.empty() ? ChainOwner(*definition_, treeType)
                                             : RequireNode(treeType, layoutKey).shared_from_this();
        return Wrap(*definition_, level, *ChainTarget(*owner, position), 1);
    });
    return level;
}

void CDocumentManipulator::MoveGroupBy(int32_t treeType, const std::string& key, int32_t position) {
    Apply([&]() -> Undo {
        auto level = RequireNode(treeType, key, kNodeSection, kSectionGroupBy).shared_from_this();
        // Asked while the level is still in its place, because the search starts from the level
        // itself.
        const auto owner = ChainOwnerOf(*definition_, *level);
        auto rewrap = Unwrap(*definition_, *level);
        Undo unwrap;
        try {
            // The target is looked up after the level has been taken out, so the position is
            // counted among the remaining levels. A failure here puts the level back where it was
            // before the error goes on.
            unwrap = Wrap(*definition_, level, *ChainTarget(*owner, position), 1);
        } catch (...) {
            rewrap();
            throw;
        }
        // First out of the new place, then back into the old one; the second step is run even if
        // the first fails.
        return [unwrap, rewrap] { InTurn(unwrap, rewrap); };
    });
}

void CDocumentManipulator::RemoveGroupBy(int32_t treeType, const std::string& key) {
    Apply([&]() -> Undo { return Unwrap(*definition_, RequireNode(treeType, key, kNodeSection, kSectionGroupBy)); });
}

void CDocumentManipulator::SetCurrentGroupByElement(int32_t treeType, const std::string& key,
                                                    const Variant& unitIndex, int32_t,
                                                    const std::string& element) {
    const int32_t unit = unitIndex.ToLong();
    RequireStorableText("the current element", element);
    Apply([&]() -> Undo {
        // A group-by level, or a selector's control group-by section.
        auto level = RequireNode(treeType, key, kNodeSection).shared_from_this();
        // The unit is checked to be in range and then plays no further part: the element is kept
        // for the level as a whole.
        CheckPosition(unit, level->UnitList()->Units().size(), "The group-by level");
        std::string old = level->CurrentElement();
        level->SetCurrentElement(element);
        return [level, old = std::move(old)] { level->SetCurrentElement(old); };
    });
}

void CDocumentManipulator::SetPageByStyle(int32_t treeType, const std::string& key, int32_t style) {
    Apply([&]() -> Undo {
        auto level = RequireNode(treeType, key, kNodeSection, kSectionGroupBy).shared_from_this();
        const int32_t old = level->PageByStyle();
        level->SetPageByStyle(style);
        return [level, old] { level->SetPageByStyle(old); };
    });
}

void CDocumentManipulator::AddGroupByUnit(int32_t treeType, const std::string& key,
                                          const std::shared_ptr<IServerObject>& object) {
    Given(object, "group-by object");
    Apply([&]() -> Undo {
        auto units = RequireNode(treeType, key, kNodeSection, kSectionGroupBy).UnitList();
        units->Add(object, 1);
        // The unit added here is the last again by the time this runs, since later additions have
        // been undone first.
        return [units] { units->RemoveLast(); };
    });
}

void CDocumentManipulator::HideThresholds(int32_t, bool hide) {
    Apply([&]() -> Undo {
        const bool old = definition_->ThresholdsHidden();
        definition_->SetThresholdsHidden(hide);
        // The undo may hold a bare pointer to the manipulator, because it lives in the
        // manipulator's own list and is run from there.
        return [this, old] { definition_->SetThresholdsHidden(old); };
    });
}

// ---- Datasets and derived metrics ----

void CDocumentManipulator::SetDefaultDataset(const std::shared_ptr<IServerObject>& report) {
    Given(report, "report");
    Apply([&]() -> Undo {
        const std::string id = report->ID();  // its own code, asked before anything changes
        auto datasets = definition_->OwnDatasets();
        const auto index = datasets->IndexOf(id);
        if (!index) Fail(failures::InvalidArgument, "The report " + id + " is no dataset");
        const int32_t old = datasets->DefaultPosition();
        // IndexOf counts from 0 and the default position from 1, so the first dataset is position
        // 1.
        datasets->SetDefaultPosition(static_cast<int32_t>(*index) + 1);
        return [datasets, old] { datasets->SetDefaultPosition(old); };
    });
}

// Adds a record tagged with the place the next undo will get in applied_, and answers the record's
// own place for that undo to use. The caller must either keep one undo afterwards or remove the
// record, or the tags no longer match.
std::size_t CDocumentManipulator::HoldDataset(std::shared_ptr<CDatasetDefinition> entry, std::size_t index,
                                              int32_t oldDefault) {
    datasets_.push_back({applied_.size(), std::move(entry), index, oldDefault});
    return datasets_.size() - 1;
}

void CDocumentManipulator::AddDataset(const std::shared_ptr<IServerObject>& report, int32_t) {
    RefuseWhileTakingBack();
    if (Given(report, "report")->Type() != kTypeReport) {
        Fail(failures::InvalidArgument, "The object " + report->ID() + " is no report");
    }
    // A report of the server's own class lends its ID without a copy; another's is asked for with
    // its own code, which may tell more changes: asked before anything changes.
    const CServerObject* own = IfExactly<CReport>(report.get());
    const std::string foreignID = own ? std::string() : report->ID();
    // The entry takes its ID from one of two sources: the stored ID of the server's own class, or
    // the local copy, which has to live until the entry is made.
    auto entry = std::make_shared<CDatasetDefinition>(report, own ? std::string_view(own->StoredID())
                                                                  : std::string_view(foreignID));
    // Taken before the entry is passed on, as the call below moves it.
    const std::size_t reportHash = CDatasetCollection::ReportHash(entry->ReportID());
    // The record, which the undo names by place, holds the entry while it is out of the list.
    const std::size_t held = HoldDataset(nullptr, 0, 0);
    try {
        if (!definition_->OwnDatasets()->AppendUnlessHeld(std::move(entry), reportHash)) {
            // The message still reads `entry` after it was passed with a move, so AppendUnlessHeld
            // has to leave it untouched when it answers false.
            Fail(failures::InvalidArgument, "The report " + std::string(entry->ReportID()) + " is a dataset already");
        }
    } catch (...) {
        // Without an undo to name it, the record would stay behind and be counted with some later
        // change.
        datasets_.pop_back();
        throw;
    }
    Keep([this, held] { TakeOutAppended(held); });
}

void CDocumentManipulator::TakeOutAppended(std::size_t held) {
    CDatasetCollection& datasets = *definition_->OwnDatasets();
    // Later changes have gone back already, so the entry this undo is for is the last: with 4
    // datasets it is index 3. Keeping it in the record puts off its destruction until Release,
    // after the whole take-back.
    datasets_[held].entry = datasets.RemoveAt(static_cast<std::size_t>(datasets.Count()) - 1);
}

void CDocumentManipulator::RemoveDataset(const std::shared_ptr<IServerObject>& report) {
    RefuseWhileTakingBack();
    Given(report, "report");
    CDatasetCollection& datasets = *definition_->OwnDatasets();
    // A report of another class answers with its own code: asked before anything changes.
    const CServerObject* own = IfExactly<CReport>(report.get());
    const std::string foreignID = own ? std::string() : report->ID();
    const auto index = datasets.IndexOf(own ? std::string_view(own->StoredID()) : std::string_view(foreignID));
    if (!index) Fail(failures::InvalidArgument, "The report " + report->ID() + " is no dataset");
    // Index and default position are noted as they are before the removal, since both describe the
    // full list.
    const std::size_t held = HoldDataset(nullptr, *index, datasets.DefaultPosition());
    std::shared_ptr<CDatasetDefinition> entry;
    try {
        entry = datasets.RemoveAt(*index);
    } catch (...) {
        datasets_.pop_back();
        throw;
    }
    CObjectSource& objects = *definition_->OwnServer()->Objects();
    // The metrics leave the repository along with their dataset; PutBackDataset adds the same
    // objects again from the entry that the record keeps.
    for (const auto& metric : entry->Metrics()) objects.Withdraw(metric->ID());
    datasets_[held].entry = std::move(entry);
    Keep([this, held] { PutBackDataset(held); });
}

void CDocumentManipulator::PutBackDataset(std::size_t held) {
    HeldDataset& record = datasets_[held];
    CObjectSource& objects = *definition_->OwnServer()->Objects();
    // Has to come before the entry is moved into the list, which leaves the record without one.
    for (const auto& metric : record.entry->Metrics()) objects.Add(metric);
    CDatasetCollection& datasets = *definition_->OwnDatasets();
    datasets.Insert(record.index, std::move(record.entry));
    // The default comes after the insertion because it counts the dataset that was out: position 3
    // of 3 exists again only once the third entry is back.
    datasets.SetDefaultPosition(record.oldDefault);
}

void CDocumentManipulator::AddDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                            const Variant& formula, const std::string& name,
                                            int32_t summary) {
    Given(dataset, "dataset");
    RequireStorableValue("the derived metric's formula", formula);
    RequireStorableText("the derived metric's name", name);
    Apply([&]() -> Undo {
        auto entry = RequireDataset(dataset);
        auto server = definition_->OwnServer();
        auto metric = std::make_shared<CDerivedMetric>(server, server->NewObjectID(), formula.ToString(), summary != 0);
        metric->SetName(name);
        server->Objects()->Add(metric);
        entry->Metrics().push_back(metric);
        // The metric went to the end of the list, and later additions are undone first, so
        // removing the last one takes out the right one. The undo keeps the server alive for the
        // withdrawal.
        return [entry, server, metric] {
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
    RequireStorableText("the derived metric's formula", text);
    RequireStorableText("the derived metric's name", name);
    Apply([&]() -> Undo {
        auto entry = RequireDataset(dataset);
        // The change goes to the dataset's own metric, found by ID, and not to the object the
        // caller passed in.
        auto own = entry->Metrics()[MetricIndex(*entry, metric)];
        std::string oldFormula = own->Formula();
        std::string oldName = own->StoredName();
        own->SetFormula(text);
        own->SetName(name);
        return [own, oldFormula = std::move(oldFormula), oldName = std::move(oldName)] {
            own->SetFormula(oldFormula);
            own->SetName(oldName);
        };
    });
}

void CDocumentManipulator::RemoveDerivedMetric(const std::shared_ptr<IServerObject>& dataset, Variant& metric) {
    Given(dataset, "dataset");
    // The metric may come as the object itself or inside a template unit, so it is unpacked before
    // the lookup by ID.
    auto object = MetricIn(metric);
    Apply([&]() -> Undo {
        auto entry = RequireDataset(dataset);
        const std::size_t index = MetricIndex(*entry, object);
        auto own = entry->Metrics()[index];
        auto objects = definition_->OwnServer()->Objects();
        objects->Withdraw(own->ID());
        entry->Metrics().erase(entry->Metrics().begin() + static_cast<std::ptrdiff_t>(index));
        // The undo holds the metric, so the same object returns to the repository and to its old
        // index, and the order of the metrics is as before.
        return [entry, objects, own, index] {
            objects->Add(own);
            entry->Metrics().insert(entry->Metrics().begin() + static_cast<std::ptrdiff_t>(index), own);
        };
    });
}

// ---- Templates ----

void CDocumentManipulator::AddDerivedMetricsToTemplate(int32_t treeType, const std::string& templateKey,
                                                       const std::shared_ptr<ITemplateUnit>& unit, int32_t,
                                                       const std::string& name, int32_t) {
    // Both the unit and the object in it must be there. The object is copied into a local because
    // the inner call answers a temporary.
    auto object = Given(Given(unit, "template unit")->Object(), "unit object");
    RequireStorableText("the derived metric's name", name);
    ChangeTemplate(treeType, templateKey, [&](TemplateState& state) { state.metrics.push_back({object, name}); });
}

void CDocumentManipulator::CopyTemplate(int32_t sourceTreeType, const std::string& sourceKey,
                                        int32_t targetTreeType, const std::string& containerKey,
                                        const Variant&, int32_t) {
    Apply([&]() -> Undo {
        const CDefinitionNode& source = RequireNode(sourceTreeType, sourceKey, kNodeTemplate);
        CDefinitionNode& container = RequireNode(targetTreeType, containerKey);
        SubtreeCopy copy;
        CopySubtree(*definition_, Formats(), source, copy);
        // One source node was copied into an empty result, so the first node is the copy of that
        // source, with its subtree below it.
        auto node = copy.nodes.front();
        Place(*definition_, container, 0, node);
        Undo forget;
        try {
            forget = AdoptObjects(*definition_->OwnServer(), copy.templates);
        } catch (...) {
            // The copy stands in the tree already when adopting its templates fails, so it must be
            // taken out again before the error goes on.
            definition_->Detach(*node);
            throw;
        }
        return [this, forget, node] {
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
    ChangeTemplate(treeType, templateKey, [&](TemplateState& state) { state.dataSource = dataSource; });
}

void CDocumentManipulator::SetGridDisplayMode(int32_t treeType, const std::string& templateKey,
                                              int32_t displayMode) {
    ChangeTemplate(treeType, templateKey, [&](TemplateState& state) { state.displayMode = displayMode; });
}

void CDocumentManipulator::AddTemplateNodeFromDataset(int32_t treeType, const std::string& containerKey,
                                                      const Variant&, int32_t,
                                                      const UnknownPtr& templateObject,
                                                      const std::shared_ptr<IServerObject>& source) {
    RefuseWhileTakingBack();
    auto own = templateObject ? OwnTemplateFor(OwnObject<CTemplate>(templateObject, "template")) : NewTemplate();
    // Works on a copy of the state. The template itself changes inside AddTemplateNode, which
    // notes the old state for the undo first.
    TemplateState state = own->State();
    state.origin = kTemplateOwn;
    state.dataSource = Given(source, "data source");
    AddTemplateNode(treeType, containerKey, own, std::move(state));
}

void CDocumentManipulator::AddLinkTemplateNodeToDataset(int32_t treeType, const std::string& containerKey,
                                                        const Variant&, const Variant&,
                                                        std::shared_ptr<IServerObject>& source) {
    RefuseWhileTakingBack();
    TemplateState state;
    // Starts from a fresh state with just the origin and the data source set, where
    // AddTemplateNodeFromDataset builds on the state of the template it was given.
    state.origin = kTemplateLinked;
    state.dataSource = Given(source, "data source");
    AddTemplateNode(treeType, containerKey, NewTemplate(), std::move(state));
}

void CDocumentManipulator::ChangeTemplateNodeOrigin(int32_t treeType, const std::string& templateKey,
                                                    int32_t origin) {
    CheckRange(origin, kTemplateOwn, kTemplateLinked, "template origin");
    ChangeTemplate(treeType, templateKey, [&](TemplateState& state) { state.origin = origin; });
}

// The template keeps a copy taken now, so that what the caller edits afterwards reaches the server
// only when it is sent again.
void CDocumentManipulator::SetViewFilter(int32_t treeType, const std::string& templateKey,
                                         const std::shared_ptr<IServerObject>& filter, int32_t) {
    std::shared_ptr<IServerObject> kept;
    // Without a filter, `kept` stays null and the template's view filter is cleared.
    if (filter) kept = OwnObject<CFilterExpression>(filter, "view filter")->Copy();
    ChangeTemplate(treeType, templateKey, [&](TemplateState& state) { state.viewFilter = kept; });
}

void CDocumentManipulator::PopulateTemplateNodeFromDataset(int32_t treeType, const std::string& templateKey,
                                                           int32_t mode,
                                                           const std::shared_ptr<IServerObject>& dataSource) {
    auto report = OwnObject<CReport>(Given(dataSource, "data source"), "report");
    std::vector<std::shared_ptr<IServerObject>> units;
    for (const auto& object : report->WorkingSetObjects()) {
        // Objects whose type has no template unit type are left out without an error.
        if (TemplateUnitTypeOf(object->Type()) != 0) units.push_back(object);
    }
    ChangeTemplate(treeType, templateKey, [&](TemplateState& state) {
        state.dataSource = dataSource;
        state.populateMode = mode;
        // Replaces the whole list of units; what the template held before is not merged in.
        state.units = units;
    });
}

void CDocumentManipulator::FormatTemplate(int32_t treeType, const std::string& templateKey, int32_t part,
                                          const std::shared_ptr<IServerObject>& format) {
    CheckRange(part, 1, 2, "template part");
    // SetFormatAt takes a node of any kind, so the check for a template node has to be made here.
    RequireNode(treeType, templateKey, kNodeTemplate);
    SetFormatAt(treeType, templateKey, part, format);
}

// ---- Controls ----

std::string CDocumentManipulator::AddControl(int32_t treeType, const std::string& controlNodeKey,
                                             int32_t kind, int32_t index,
                                             const std::shared_ptr<IServerObject>& target,
                                             const Variant& value, const std::string& controlKey,
                                             const std::string& name, int32_t) {
    RefuseWhileTakingBack();
    CheckRange(kind, 1, 3, "control kind");
    RequireStorableValue("the control's value", value);
    RequireStorableText("the control's key", controlKey);
    RequireStorableText("the control's name", name);
    // A template node keeps the control definitions of its grid/graph acting as a selector.
    CDefinitionNode& node = RequireNode(treeType, controlNodeKey);
    // The second lookup is made for its check alone: anything but a template node must be a
    // control node, or the call fails.
    if (node.NodeType() != kNodeTemplate) RequireNode(treeType, controlNodeKey, kNodeControl);
    auto control = std::make_shared<CControl>();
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
    auto controls = node.Controls();
    Apply([&]() -> Undo {
        // The key is settled last, when all other input has been accepted. An empty key asks for a
        // fresh one; a given key fails when it is taken. The undo removes the control but leaves
        // the key claimed, as keys are not given out twice.
        if (controlKey.empty()) {
            control->key = definition_->IssueKey();
        } else {
            definition_->ClaimKey(controlKey);
            control->key = controlKey;
        }
        controls->Insert(controls->Size(), control);
        return [controls, control] { controls->Remove(control->key); };
    });
    return control->key;
}

// The control joins the node as AddControl makes it, with the selector's targets.
std::string CDocumentManipulator::AddSelectorControl(int32_t treeType, const std::string& controlNodeKey,
                                                     int32_t action, bool multiselect,
                                                     const std::shared_ptr<IServerObject>& unit,
                                                     const std::vector<std::string>& targetKeys,
                                                     const std::string& text) {
    // Checked before the control is added, because a failure afterwards would leave it in the node
    // with the change already held.
    for (const std::string& target : targetKeys) RequireStorableText("the selector's target", target);
    // Named with its class, so the call stays in this class even if a subclass overrides
    // AddControl.
    const std::string key = CDocumentManipulator::AddControl(treeType, controlNodeKey, action, 0, unit, Variant(), {}, text, 0);
    auto control = definition_->NodeAt(treeType, controlNodeKey).Controls()->Find(key);
    // These two need no undo of their own: the undo that AddControl kept removes the whole
    // control.
    control->multiselect = multiselect;
    control->targetKeys = targetKeys;
    return key;
}

UnknownPtr CDocumentManipulator::AddControlGroupBySection(int32_t treeType, const std::string& controlNodeKey,
                                                          int32_t kind,
                                                          const std::shared_ptr<IServerObject>& target,
                                                          int32_t) {
    RefuseWhileTakingBack();
    CheckRange(kind, 1, 2, "control group-by kind");
    // A control node is wrapped; the node of a field a control acts on (a grid/graph's template
    // node, a panel stack's section) keeps the section as its last child.
    CDefinitionNode& node = RequireNode(treeType, controlNodeKey);
    const bool underField = node.NodeType() == kNodeTemplate ||
                            (node.NodeType() == kNodeSection && node.SectionType() == kSectionPanelStack);
    if (!underField) RequireNode(treeType, controlNodeKey, kNodeControl);
    auto section = definition_->NewNode(kNodeSection, kSectionControlGroupBy, definition_->IssueKey());
    // Kind 2 adds a unit whether or not there is a target, kind 1 just when there is one. The
    // section is not in the tree yet, so filling it needs no undo.
    if (kind == 2) {
        section->UnitList()->Add(target, 2);
    } else if (target) {
        section->UnitList()->Add(target, 1);
    }
    Apply([&]() -> Undo {
        if (!underField) return Wrap(*definition_, section, node, 0);
        Place(*definition_, node, 0, section);
        return [this, section] { definition_->Detach(*section); };
    });
    return section;
}

void CDocumentManipulator::FormatControl(int32_t treeType, const std::string& controlNodeKey,
                                         const Variant& controlIndex, int32_t part,
                                         const std::shared_ptr<IServerObject>& format) {
    CheckRange(part, 1, 1, "control part");
    const int32_t position = controlIndex.ToLong();
    auto own = OwnObject<CFormatObject>(format, "format object");
    Apply([&]() -> Undo {
        const auto& controls = RequireNode(treeType, controlNodeKey, kNodeControl).Controls()->Items();
        // CheckPosition refuses a position outside the list and gives the index to read. The
        // control is held by the undo, so its format can be restored even while it is out of the
        // list.
        auto control = controls.At(CheckPosition(position, controls.Size(), "The control node"));
        auto old = control->format;
        control->format = own;
        return [control, old] { control->format = old; };
    });
}

void CDocumentManipulator::RemoveControl(int32_t treeType, const std::string& controlNodeKey,
                                         const Variant& controlKey) {
    const std::string key = controlKey.ToString();
    Apply([&]() -> Undo {
        auto controls = RequireNode(treeType, controlNodeKey, kNodeControl).Controls();
        auto control = controls->Find(key);
        // Reported before the removal, so Remove below has an index to answer and the dereference
        // holds.
        if (!control) Fail(failures::ElementNotFound, "The control node holds no control '" + key + "'");
        const std::size_t index = *controls->Remove(key);
        return [controls, control, index] { controls->Insert(index, control); };
    });
}

void CDocumentManipulator::RemoveControlGroupBySection(int32_t treeType, const std::string& key) {
    Apply([&]() -> Undo {
        return Unwrap(*definition_, RequireNode(treeType, key, kNodeSection, kSectionControlGroupBy));
    });
}

// ---- Helpers ----

CDefinitionNode& CDocumentManipulator::RequireNode(int32_t tree, const std::string& key, int32_t nodeType,
                                                   int32_t sectionType) const {
    // A node or section type of 0 accepts any kind. The reference is good while the tree holds the
    // node, so callers that need it in an undo take a shared pointer from it.
    CDefinitionNode& found = definition_->NodeAt(tree, key);
    if ((nodeType != 0 && found.NodeType() != nodeType) || (sectionType != 0 && found.SectionType() != sectionType)) {
        Fail(failures::InvalidArgument, "The node '" + key + "' is not of the kind this change needs");
    }
    return found;
}

std::shared_ptr<CFieldNode> CDocumentManipulator::RequireField(int32_t tree, const std::string& fieldGroupKey,
                                                               const std::string& fieldKey) const {
    auto field = RequireNode(tree, fieldGroupKey, kNodeFieldGroup).FieldList()->Find(fieldKey);
    if (!field) Fail(failures::ElementNotFound, "The field group holds no field '" + fieldKey + "'");
    return field;
}

std::shared_ptr<CDatasetDefinition> CDocumentManipulator::RequireDataset(
    const std::shared_ptr<IServerObject>& report) const {
    const auto& datasets = definition_->OwnDatasets();
    const std::string id = report->ID();
    const auto index = datasets->IndexOf(id);
    if (!index) Fail(failures::InvalidArgument, "The report " + id + " is no dataset");
    // Answers a shared pointer of the caller's own, so undos can go on using the entry after it
    // has left the list.
    return datasets->Entries()[*index];
}

// The common path for changes to a template's state. The edit works on a copy, so one that throws
// leaves the template as it was, and the undo writes the entire old state back. The edit runs
// before this returns and is not stored in the undo, so callers may capture their locals by
// reference.
void CDocumentManipulator::ChangeTemplate(int32_t tree, const std::string& key,
                                          const std::function<void(TemplateState&)>& edit) {
    Apply([&]() -> Undo {
        auto templateObject = TemplateOf(RequireNode(tree, key, kNodeTemplate));
        TemplateState old = templateObject->State();
        TemplateState changed = old;
        edit(changed);
        templateObject->SetState(std::move(changed));
        return [templateObject, old = std::move(old)] { templateObject->SetState(old); };
    });
}

std::string CDocumentManipulator::AddTemplateNode(int32_t tree, const std::string& containerKey,
                                                  const std::shared_ptr<CTemplate>& templateObject,
                                                  TemplateState state) {
    RequireNode(tree, containerKey);
    auto node = definition_->NewNode(kNodeTemplate, 0, definition_->IssueKey());
    node->SetContent(templateObject);
    Apply([&]() -> Undo {
        CDefinitionNode& container = RequireNode(tree, containerKey);
        auto objects = definition_->OwnServer()->Objects();
        // Notes whether the repository lacked the template, since the undo may withdraw just what
        // this change added: a template that was there before stays there.
        const bool adopted = !objects->Find(templateObject->ID());
        if (adopted) objects->Add(templateObject);
        TemplateState old = templateObject->State();
        const bool wasHeld = templateObject->HeldByNode();
        // Moves the state out, so the function can run once only; a second run would set an
        // emptied one.
        templateObject->SetState(std::move(state));
        templateObject->SetHeldByNode(true);
        // One closure serves both the failure below and the later undo, so the two restore the
        // same things: state, held mark and repository entry.
        auto takeBack = [objects, templateObject, old = std::move(old), wasHeld, adopted] {
            templateObject->SetState(old);
            templateObject->SetHeldByNode(wasHeld);
            if (adopted) objects->Withdraw(templateObject->ID());
        };
        try {
            Place(*definition_, container, 0, node);
        } catch (...) {
            takeBack();
            throw;
        }
        return [this, node, takeBack = std::move(takeBack)] {
            // The node goes out first, so that it does not stand in the tree with a template
            // already set back.
            definition_->Detach(*node);
            takeBack();
        };
    });
    return node->NodeKey();
}

void CDocumentManipulator::SetFormatAt(int32_t tree, const std::string& key, int32_t index,
                                       const std::shared_ptr<IServerObject>& format) {
    auto own = OwnObject<CFormatObject>(format, "format object");
    Apply([&]() -> Undo {
        auto node = RequireNode(tree, key).shared_from_this();
        auto old = node->Formats().At(index);
        node->SetOwnFormat(index, own);
        return [node, index, old] { node->SetOwnFormat(index, old); };
    });
}

std::shared_ptr<CTemplate> CDocumentManipulator::NewTemplate() const {
    auto server = definition_->OwnServer();
    // The unchecked cast relies on MakeObject giving a CTemplate for this type.
    return std::static_pointer_cast<CTemplate>(server->MakeObject(kTypeTemplate, server->NewObjectID()));
}

std::shared_ptr<CTemplate> CDocumentManipulator::OwnTemplateFor(const std::shared_ptr<CTemplate>& given) const {
    // One another node holds gives the new node a copy, so that no two nodes change one template;
    // a new, retired or free-standing one becomes the node's own.
    if (!given->HeldByNode()) return given;
    return CopyTemplateObject(*definition_->OwnServer(), *given);
}

// The shared pointer to the server ends with this line, so the reference is good just while
// something else keeps the server alive; use it at once and do not store it.
CFormatFactory& CDocumentManipulator::Formats() const { return *definition_->OwnServer()->Formats(); }

}  // namespace rw::server
