/*
 * Holds what is selected in a layout: nothing, the document, the layout, a set of fields or one
 * subsection. mode_ says which of these counts, and the other members mean something only under
 * the matching mode. A selected field is recorded twice, in the selected_ set and as a state in
 * its record table, and the two have to change together. Property calls are routed by mode through
 * ModeRowOf, and edit commands go on to the commands object made in Initialize. Selecting methods
 * usually run Deselect first, then set the new state, and call Notify last.
 */
#include "editing/CRWLayoutSelection.h"

#include <string_view>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/RWKeptSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFields.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "properties/CRWPropValues.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutSelection";
// The content kinds of a copied selection: the object types of a field and of a subsection.
constexpr int32_t kFieldsContent = static_cast<int32_t>(RWObjectType::Field);
constexpr int32_t kSubsectionContent = static_cast<int32_t>(RWObjectType::Subsection);
constexpr int32_t kPayloadCapacity = 1000;

RWError NoSuchField(const std::string& id) {
    return RWError(errors::InvalidProcedureCall, "No field " + id + " in this document");
}

// Each selected field walked in selection order; raises what the walk raises.
template <class Visit>
void ForEachSelected(CRWSelectedFields& fields, Visit&& visit) {
    std::shared_ptr<CRWSelectedFieldsIterator> walk;
    // The iterator is handed back through an out parameter, and HostCall supplies the error and
    // status arguments the call needs.
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { fields.GetIterator(walk, errorInfo, status); });
    while (walk->MoveNext()) visit(*RWRequire(QueryInterface<IRWField>(walk->Current()), "selected field"));
}

// Each subsection of the layout in drawing order; Failed when the list cannot be walked or a visit
// fails.
template <class Visit>
RWStatus ForEachSubsection(CRWLayout& layout, ErrorInfoPtr& errorInfo, Visit&& visit) {
    std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
    RWStatus walked = RWStatus::Failed;
    RWRequire(layout.Subsections(), "subsections of the layout")->GetIterator(subsections, errorInfo, walked);
    if (walked == RWStatus::Failed) return RWStatus::Failed;
    while (subsections->MoveNext()) {
        // The first failed visit ends the walk, so subsections visited before it keep whatever the
        // visit did to them.
        if (visit(*RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection")) ==
            RWStatus::Failed)
            return RWStatus::Failed;
    }
    return RWStatus::Done;
}

}  // namespace

// What each mode makes of the property members; a mode without a row (nothing, the layout)
// shows no property and takes no change.
struct CRWLayoutSelection::ModeRow {
    RWSelectionMode mode;
    // With wantValue false the caller only asks whether the property shows and passes a throwaway
    // value. Only the Fields row reads rule.
    bool (*canShow)(CRWLayoutSelection& selection, int32_t propertyId, int32_t rule, Variant& value, bool wantValue);
    void (*change)(CRWLayoutSelection& selection, int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                   RWStatus& status);
    void (*changeMany)(CRWLayoutSelection& selection, const std::shared_ptr<CRWPropValues>& values,
                       const std::string& caption, ErrorInfoPtr& errorInfo, RWStatus& status);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be a
// compile-time constant. They are written inside a member function so that they can reach private
// members such as selected_.
const CRWLayoutSelection::ModeRow* CRWLayoutSelection::ModeRowOf(RWSelectionMode mode) {
    using S = CRWLayoutSelection;
    static constexpr ModeRow kRows[] = {
        {RWSelectionMode::Document,
         [](S& selection, int32_t id, int32_t, Variant& value, bool wantValue) {
             return RWCanShowDocumentProp(selection.Document().shared_from_this(), id, value, wantValue);
         },
         [](S& selection, int32_t id, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status) {
             selection.Properties().ChangeProperty(id, value, errorInfo, status);
         },
         [](S& selection, const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
            ErrorInfoPtr& errorInfo, RWStatus& status) {
             selection.Properties().ChangeProperties(values, caption, errorInfo, status);
         }},
        // The fields' own setters decide what each accepts; a field whose list failed fails the change.
        {RWSelectionMode::Fields,
         [](S& selection, int32_t id, int32_t rule, Variant& value, bool wantValue) {
             // Rule 0 asks for the intersection of the selected fields' properties and rule 1 for
             // their union; any other rule shows nothing.
             if (rule == 0) return RWCanShowFieldsPropIntersection(selection.selected_, id, value, wantValue);
             if (rule == 1) return RWCanShowFieldsPropUnion(selection.selected_, id, value, wantValue);
             return false;
         },
         [](S& selection, int32_t id, const Variant& value, ErrorInfoPtr&, RWStatus& status) {
             // This call gives back no status, so a failure has to arrive as an exception. Getting
             // past it is what counts as Done.
             RWRequire(selection.selected_, "selected fields")->ChangeProperty(id, value);
             status = RWStatus::Done;
         },
         [](S& selection, const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
            ErrorInfoPtr& errorInfo, RWStatus& status) {
             status = RWRequire(selection.selected_, "selected fields")
                          ->ChangeProperties(*RWRequire(values, "values"), caption, errorInfo);
         }},
        {RWSelectionMode::Subsection,
         [](S& selection, int32_t id, int32_t, Variant& value, bool wantValue) {
             return RWCanShowSubsectionProp(selection.SelectedSubsection(), id, value, wantValue);
         },
         [](S& selection, int32_t id, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status) {
             RWRequire(selection.SelectedSubsection(), "selected subsection")->ChangeProperty(id, value, errorInfo, status);
         },
         [](S& selection, const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
            ErrorInfoPtr& errorInfo, RWStatus& status) {
             RWRequire(selection.SelectedSubsection(), "selected subsection")
                 ->ChangeProperties(values, caption, errorInfo, status);
         }},
    };
    for (const auto& row : kRows) {
        if (row.mode == mode) return &row;
    }
    // Null stands for a mode that has no properties. Callers must test it: the CanShow methods
    // turn it into false, the Change methods into an error.
    return nullptr;
}

CRWLayoutSelection::~CRWLayoutSelection() = default;

// Document and layout are kept as plain pointers and not owned, so both must stay alive until
// Terminate clears them. The field set is not made here; Deselect makes it, which is why several
// methods test selected_ for null.
void CRWLayoutSelection::Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        layout_ = &layout;
        auto commands = std::make_shared<CRWLayoutCommands>();
        RWStatus made = RWStatus::Failed;
        commands->Initialize(document, layout, errorInfo, made);
        // Commands that failed to initialize are dropped, so Commands() raises instead of handing
        // out a half-made object.
        if (made == RWStatus::Done) commands_ = std::move(commands);
        return made;
    });
}

// The commands are terminated first, while the document and layout pointers are still set. This
// does not go through Deselect: field states stay as they are and no observer is told.
void CRWLayoutSelection::Terminate(TerminateMode mode) {
    if (commands_) commands_->Terminate(mode);
    commands_.reset();
    document_ = nullptr;
    layout_ = nullptr;
    // The host may keep the set through its face: the record tables it remembers go now.
    if (selected_) selected_->Rows().Forget();
    selected_.reset();
    subsection_.reset();
    mode_ = RWSelectionMode::None;
}

// Storage, Properties and the other members reach the document through here, so a call before
// Initialize or after Terminate raises an error instead of following a null pointer.
CRWDocument& CRWLayoutSelection::Document() const {
    if (!document_) throw RWError::MissingObject("document of the selection");
    return *document_;
}

CRWStorage& CRWLayoutSelection::Storage() const { return *RWRequire(Document().Storage(), "object registry"); }

CRWDocumentProperties& CRWLayoutSelection::Properties() const {
    return *RWRequire(Document().Properties(), "document properties");
}

// Only a plain pointer is stored, so the owning one is fetched from the registry by ID. A layout
// that is no longer registered there raises.
std::shared_ptr<CRWLayout> CRWLayoutSelection::Layout() const {
    if (!layout_) throw RWError::MissingObject("layout of the selection");
    return RWRequire(QueryInterface<CRWLayout>(Storage().GetObject(layout_->ID())), "layout of the selection");
}

CRWLayoutCommands& CRWLayoutSelection::Commands() const {
    return *RWRequire(commands_, "commands of the layout");
}

// ---- What is selected ----

std::shared_ptr<IRWField> CRWLayoutSelection::SelectedField() {
    return ReportAndSwallow(kClass, "SelectedField", std::shared_ptr<IRWField>(), [&]() -> std::shared_ptr<IRWField> {
        // Several selected fields give null just as none do, so callers can take a result to mean
        // exactly one field. Positions in the set count from 1.
        if (mode_ != RWSelectionMode::Fields || !selected_ || selected_->Count() != 1) return nullptr;
        return QueryInterface<IRWField>(Storage().GetObject(*selected_->IDAt(1)));
    });
}

std::shared_ptr<CRWSelectedFields> CRWLayoutSelection::SelectedFields() {
    return mode_ == RWSelectionMode::Fields ? selected_ : nullptr;
}

// The subsection is held weakly, so this can be null even in Subsection mode once its last owner
// has let go. The mode test matters too, since leaving the mode does not clear subsection_.
std::shared_ptr<CRWSubsection> CRWLayoutSelection::SelectedSubsection() {
    return mode_ == RWSelectionMode::Subsection ? subsection_.lock() : nullptr;
}

// Shared by the four edges of the selection. Outside Fields mode, or after a failure, the result
// is 0; a walk over no fields gives -1. The first field always sets the bound: for lefts of 40, 15
// and 60 the least goes 40, 15, 15.
double CRWLayoutSelection::Bound(const char* procedure, double (*edge)(IRWField&), bool greatest) {
    return ReportAndSwallow(kClass, procedure, 0.0, [&] {
        if (mode_ != RWSelectionMode::Fields) return 0.0;
        double bound = -1.0;
        bool first = true;
        ForEachSelected(*RWRequire(selected_, "selected fields"), [&](IRWField& field) {
            const double value = edge(field);
            if (first || (greatest ? value > bound : value < bound)) bound = value;
            first = false;
        });
        return bound;
    });
}

double CRWLayoutSelection::SelectionLeft() {
    return Bound("SelectionLeft", [](IRWField& field) { return field.Left(); }, false);
}

double CRWLayoutSelection::SelectionTop() {
    return Bound("SelectionTop", [](IRWField& field) { return field.Top(); }, false);
}

// The field that starts furthest right need not end there. One at 10 with width 50 ends at 60, one
// at 40 with width 5 ends at 45, and the result is 60.
double CRWLayoutSelection::SelectionRight() {
    return Bound("SelectionRight", [](IRWField& field) { return field.Left() + field.Width(); }, true);
}

double CRWLayoutSelection::SelectionBottom() {
    return Bound("SelectionBottom", [](IRWField& field) { return field.Top() + field.Height(); }, true);
}

// ---- Properties of what is selected ----

bool CRWLayoutSelection::CanShowProperty(int32_t propertyId, int32_t rule) {
    return ReportAndSwallow(kClass, "CanShowProperty", false, [&] {
        const ModeRow* row = ModeRowOf(mode_);
        // The row wants a value to write to, but with wantValue false nobody reads it afterwards.
        Variant unused;
        return row && row->canShow(*this, propertyId, rule, unused, false);
    });
}

bool CRWLayoutSelection::CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) {
    return ReportAndSwallow(kClass, "CanShowProperty2", false, [&] {
        const ModeRow* row = ModeRowOf(mode_);
        return row && row->canShow(*this, propertyId, rule, value, true);
    });
}

void CRWLayoutSelection::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        const ModeRow* row = ModeRowOf(mode_);
        if (!row) throw RWError(errors::InvalidProcedureCall, "Nothing selected takes a property");
        // Starts as Failed, so a row that returns without setting a status is not taken for a
        // success.
        RWStatus changed = RWStatus::Failed;
        row->change(*this, propertyId, value, errorInfo, changed);
        return changed;
    });
}

void CRWLayoutSelection::ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                                          ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeProperties", errorInfo, status, [&] {
        const ModeRow* row = ModeRowOf(mode_);
        // Unlike the CanShow methods, which answer false, a change with no row to take it is an
        // error the caller gets to see.
        if (!row) throw RWError(errors::InvalidProcedureCall, "Nothing selected takes a property");
        RWStatus changed = RWStatus::Failed;
        row->changeMany(*this, values, caption, errorInfo, changed);
        return changed;
    });
}

// ---- Selecting ----

CRWLayoutSelection::FieldRecord CRWLayoutSelection::RecordOf(const std::string& id) {
    // An unknown id, a parent that is no field list, or a row that is not live gives a record with
    // a null table. Callers test only the table, so it is filled in after the row has proved good.
    FieldRecord record;
    // The registry raises for a key it does not hold: that is no field.
    const auto parent = TrapSilently(std::shared_ptr<IRWObject>(), [&] { return Storage().GetParent(id); });
    const auto fields = QueryInterface<IRWFields>(parent);
    if (!fields || !fields->Data()) return record;
    record.row = fields->Data()->LiveRow(id);
    if (record.row < 0) return record;
    record.table = fields->Data();
    record.stackPanel = parent->ObjectType() == RWObjectType::Panels;
    return record;
}

// Turns a field's id into the id that really gets selected: a panel cannot be selected by itself,
// so its stack is taken instead. The record is looked up again to describe the id returned,
// because writing a state through the panel's record would mark the wrong field.
std::string CRWLayoutSelection::Selectable(const std::string& id, FieldRecord& record) {
    record = RecordOf(id);
    if (!record.table) throw NoSuchField(id);
    if (!record.stackPanel) return id;
    // panel, panel list, panel stack
    std::string stack = Storage().GetParentID(Storage().GetParentID(id));
    record = RecordOf(stack);
    if (!record.table) throw NoSuchField(stack);
    return stack;
}

// Adds to the set and marks the record in one go, so the two agree. The set must exist and the
// record must have a table. mode_ is left to the caller.
void CRWLayoutSelection::Select(const std::string& id, const FieldRecord& record) {
    selected_->Add(id);
    record.table->SetState(record.row, 1);
}

// Resets the states of the selected fields and puts a new empty set in place, so selected_ is not
// null afterwards. The old set is not emptied: someone still holding it keeps its list. Observers
// are not told; that is left to the caller.
void CRWLayoutSelection::Deselect() {
    if (selected_) {
        // A field that has left the document has no state left to reset.
        for (int32_t position = 1; position <= selected_->Count(); ++position) {
            const FieldRecord record = RecordOf(*selected_->IDAt(position));
            if (record.table) record.table->SetState(record.row, 0);
        }
    }
    selected_ = NewSelectedFields();
    mode_ = RWSelectionMode::None;
}

// Callers bring the set, the states and mode_ up to date before this, so an observer that reads
// the selection during the call sees the new one.
RWStatus CRWLayoutSelection::Notify(ErrorInfoPtr& errorInfo) {
    RWStatus told = RWStatus::Failed;
    RWRequire(Document().Observers(), "observers")->OnChangeSelection(errorInfo, told);
    return told;
}

// Serves the modes that need nothing beyond the mode itself. Entering the current mode again
// changes nothing and tells no observer.
RWStatus CRWLayoutSelection::Enter(RWSelectionMode mode, ErrorInfoPtr& errorInfo) {
    if (mode_ == mode) return RWStatus::Done;
    Deselect();
    mode_ = mode;
    return Notify(errorInfo);
}

// Only builds an empty set bound to this document and layout; it becomes the selection when a
// caller assigns it. The document has to be owned by a shared_ptr for shared_from_this to work.
std::shared_ptr<CRWSelectedFields> CRWLayoutSelection::NewSelectedFields() {
    auto fields = std::make_shared<CRWSelectedFields>();
    fields->Initialize(Document().shared_from_this(), Layout());
    return fields;
}

// Drops the selection without telling the observers, which is the one difference from Clear.
void CRWLayoutSelection::ClearSelection(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ClearSelection", errorInfo, status, [&] {
        Deselect();
        return RWStatus::Done;
    });
}

void CRWLayoutSelection::Clear(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Clear", errorInfo, status, [&] {
        Deselect();
        return Notify(errorInfo);
    });
}

// Writes the state straight into the fields of the layout's subsections. Neither the selected set
// nor mode_ changes, and nobody is notified, so this does not select anything by itself. A
// subsection without a field list is passed over.
void CRWLayoutSelection::ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeStateOfAllFields", errorInfo, status, [&] {
        return ForEachSubsection(*Layout(), errorInfo, [&](CRWSubsection& subsection) {
            const auto fields = subsection.Fields();
            return fields ? fields->ChangeStateOfAllFields(state, errorInfo) : RWStatus::Done;
        });
    });
}

void CRWLayoutSelection::DeselectSubsection(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "DeselectSubsection", errorInfo, status, [&] {
        if (mode_ != RWSelectionMode::Subsection) return RWStatus::Done;
        // Changing the mode is enough: SelectedSubsection answers null from here on, although
        // subsection_ still points to the old one.
        mode_ = RWSelectionMode::None;
        return Notify(errorInfo);
    });
}

void CRWLayoutSelection::RemoveFromSelectedFields(const std::string& fieldID, ErrorInfoPtr& errorInfo,
                                                  RWStatus& status) {
    RunTraced(kClass, "RemoveFromSelectedFields", errorInfo, status, [&] {
        if (mode_ != RWSelectionMode::Fields || !selected_) return RWStatus::Done;
        // The set and the records are asked separately. A selected field that has left the
        // document can still be taken out, and an existing field that was not selected just has
        // its state reset. Only an id unknown to both raises.
        const bool held = selected_->Contains(fieldID);
        const FieldRecord record = RecordOf(fieldID);
        if (!held && !record.table) throw NoSuchField(fieldID);
        if (held) {
            // Has to come before the removal, so that a snapshot taken at this point still
            // contains the field.
            KeepForAStepKept();
            selected_->Remove(Variant(fieldID));
        }
        if (record.table) record.table->SetState(record.row, 0);
        // Fields mode does not stay on with an empty set here; removing the last field means
        // nothing is selected.
        if (selected_->Count() == 0) mode_ = RWSelectionMode::None;
        return Notify(errorInfo);
    });
}

// Takes out of the selection whatever the registry no longer holds. Done means something was
// dropped and NotApplicable that nothing was. No observer is told, so a caller that needs that has
// to act on the status.
void CRWLayoutSelection::DropRemovedObjects(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "DropRemovedObjects", errorInfo, status, [&] {
        CRWStorage& storage = Storage();
        if (mode_ == RWSelectionMode::Subsection) {
            const auto strip = subsection_.lock();
            // A subsection can outlive its registration while something else still owns it, so a
            // live pointer alone does not prove that it is part of the document.
            if (strip && storage.IsRegistered(strip->ID())) return RWStatus::NotApplicable;
            subsection_.reset();
            mode_ = RWSelectionMode::None;
            return RWStatus::Done;
        }
        if (mode_ != RWSelectionMode::Fields || !selected_) return RWStatus::NotApplicable;
        // Gone fields have no record whose state would need resetting.
        std::vector<std::string> gone;
        // Ids are collected first and removed in a second loop, because removing during the walk
        // would change the positions and the count it runs on.
        for (int32_t position = 1; position <= selected_->Count(); ++position) {
            const std::string& id = *selected_->IDAt(position);
            if (!storage.IsRegistered(id)) gone.push_back(id);
        }
        if (gone.empty()) return RWStatus::NotApplicable;
        for (const std::string& id : gone) selected_->Remove(Variant(id));
        if (selected_->Count() == 0) mode_ = RWSelectionMode::None;
        return RWStatus::Done;
    });
}

// A replayed record that removes a field takes it out of the selection, which no record logs: an
// undo step the manager keeps where it was makes the field again, unselected. What was selected
// when the step began is selected again then.
// Should the selection not be kept, the field still leaves it.
void CRWLayoutSelection::KeepForAStepKept() {
    ReportAndSwallow(kClass, "KeepForAStepKept", 0, [&] {
        // Without an undo log no step can bring the field back, so there is nothing to remember.
        if (const auto undoLog = Document().UndoStack()) {
            undoLog->OnStepKept(this, [&] {
                // Calling the outer function takes the snapshot, and the function it returns
                // restores it. The snapshot sits in a shared_ptr, so copies of the returned
                // function share it.
                return [kept = std::make_shared<RWKeptSelection>(*this)] { kept->Restore(); };
            });
        }
        return 0;
    });
}

void CRWLayoutSelection::SelectAll(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SelectAll", errorInfo, status, [&] {
        Deselect();
        // Set before the walk because Select does not touch the mode. A layout without fields
        // therefore ends in Fields mode with an empty set.
        mode_ = RWSelectionMode::Fields;
        CRWStorage& storage = Storage();
        std::vector<std::string_view> keys;
        const RWStatus walked = ForEachSubsection(*Layout(), errorInfo, [&](CRWSubsection& subsection) {
            const auto fields = subsection.Fields();
            if (!fields) return RWStatus::Done;
            // One record serves a whole subsection: its fields share the table, and only the row
            // changes from key to key.
            FieldRecord record{RWRequire(fields->Data(), "field records")};
            // The list is reused between subsections, and keys left from the previous one would be
            // looked up in the wrong table.
            keys.clear();
            storage.GetChildKeys(fields->ID(), keys);
            for (const std::string_view key : keys) {
                const std::string id(key);
                record.row = record.table->RowOf(id);
                // A child key without a row in this table is passed over and does not fail the
                // command.
                if (record.row >= 0) Select(id, record);
            }
            return RWStatus::Done;
        });
        // What was selected before a failure stays selected, and is told.
        const RWStatus told = Notify(errorInfo);
        // A failed walk decides the result even when the observers were told successfully.
        return walked == RWStatus::Failed ? RWStatus::Failed : told;
    });
}

void CRWLayoutSelection::SelectDocument(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SelectDocument", errorInfo, status, [&] { return Enter(RWSelectionMode::Document, errorInfo); });
}

void CRWLayoutSelection::SelectLayout(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SelectLayout", errorInfo, status, [&] { return Enter(RWSelectionMode::Layout, errorInfo); });
}

// Fields may be selected together when they share a parent list, or when both lie directly in a
// subsection, even in two different ones. A field inside some other container cannot join one that
// lies directly in a subsection.
bool CRWLayoutSelection::MayJoin(const std::string& id, const std::string& firstID) {
    CRWStorage& storage = Storage();
    if (storage.GetParentID(id) == storage.GetParentID(firstID)) return true;
    const auto inSubsection = [&](const std::string& field) {
        const auto container = storage.GetGrandparent(field);
        return container && container->ObjectType() == RWObjectType::Subsection;
    };
    return inSubsection(id) && inSubsection(firstID);
}

void CRWLayoutSelection::SelectField(const std::shared_ptr<IRWField>& field, bool addToSelection,
                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SelectField", errorInfo, status, [&] {
        if (!field) return RWStatus::Done;
        FieldRecord record;
        // Resolved before anything is deselected, so an id that is not in the document raises with
        // the old selection intact.
        const std::string id = Selectable(field->ID(), record);
        if (mode_ == RWSelectionMode::Fields) {
            // A click on a selected field keeps the whole selection, ready to be dragged.
            if (selected_ && selected_->Contains(id)) return RWStatus::Done;
            if (!addToSelection) Deselect();
        } else {
            // Coming from another mode there is no field selection to add to, so addToSelection
            // makes no difference. Deselect also makes sure that a set exists for the lines below.
            Deselect();
        }
        // After a Deselect the set is empty and this passes, so it only matters when adding. A
        // field that may not join is ignored: the status is Done, the selection stays and no
        // observer is told.
        if (selected_->Count() > 0 && !MayJoin(id, *selected_->IDAt(1))) return RWStatus::Done;
        Select(id, record);
        mode_ = RWSelectionMode::Fields;
        return Notify(errorInfo);
    });
}

void CRWLayoutSelection::SelectFields(const std::shared_ptr<CRWFieldsCollection>& fields, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    RunTraced(kClass, "SelectFields", errorInfo, status, [&] {
        const int32_t count = RWRequire(fields, "field list")->Count();
        // An empty list leaves the present selection alone; it does not clear it.
        if (count == 0) return RWStatus::Done;
        // The whole list is checked before anything changes, so a bad one leaves all as it was.
        const auto chosen = NewSelectedFields();
        std::vector<FieldRecord> records;
        records.reserve(static_cast<std::size_t>(count));
        for (int32_t position = 1; position <= count; ++position) {
            FieldRecord record;
            const std::string id = Selectable(fields->Item(position).ToString(), record);
            if (chosen->Contains(id)) continue;  // a stack named through several of its panels
            chosen->Add(id);
            // Kept only for ids that were added, so no state is written twice. Two panels of one
            // stack and a separate field give two ids and two records.
            records.push_back(record);
        }
        // The old states must be reset before the new ones are written: a field in both selections
        // would otherwise end with state 0. Deselect also replaces selected_, so the chosen set
        // can only be assigned after it.
        Deselect();
        selected_ = chosen;
        for (const FieldRecord& record : records) record.table->SetState(record.row, 1);
        mode_ = RWSelectionMode::Fields;
        return Notify(errorInfo);
    });
}

void CRWLayoutSelection::SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    RunTraced(kClass, "SelectSubsection", errorInfo, status, [&] {
        const std::string id = RWRequire(subsection, "subsection")->ID();
        const auto selected = SelectedSubsection();
        // Compared by ID, not by pointer. Selecting the current subsection again changes nothing
        // and tells no observer.
        if (selected && selected->ID() == id) return RWStatus::Done;
        Deselect();
        mode_ = RWSelectionMode::Subsection;
        subsection_ = subsection;
        return Notify(errorInfo);
    });
}

// ---- Commands ----

void CRWLayoutSelection::ExecuteEditCmd(int32_t command, const Variant& argument, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    RunTraced(kClass, "ExecuteEditCmd", errorInfo, status, [&] {
        RWStatus ran = RWStatus::Failed;
        Commands().Execute(command, argument, errorInfo, ran);
        // Any outcome other than Failed is passed on as Done, so a caller cannot tell a command
        // that did not apply from one that ran. The query methods below return their status
        // unchanged.
        return ran == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

void CRWLayoutSelection::QueryEditCmd(int32_t command, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryEditCmd", errorInfo, status, [&] {
        RWStatus asked = RWStatus::Failed;
        Commands().Query(command, 1, enabled, errorInfo, asked);
        return asked;
    });
}

void CRWLayoutSelection::QueryEditCmd2(int32_t command, bool& enabled, Variant& state, ErrorInfoPtr& errorInfo,
                                       RWStatus& status) {
    RunTraced(kClass, "QueryEditCmd2", errorInfo, status, [&] {
        RWStatus asked = RWStatus::Failed;
        // Query2 takes state ahead of enabled, the reverse of this method's own parameter order.
        Commands().Query2(command, 1, state, enabled, errorInfo, asked);
        return asked;
    });
}

void CRWLayoutSelection::QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag,
                                              std::vector<Variant>& values, ErrorInfoPtr& errorInfo,
                                              RWStatus& status) {
    RunTraced(kClass, "QuerySupportedValues", errorInfo, status, [&] {
        RWStatus asked = RWStatus::Failed;
        Commands().QuerySupportedValues(propertyId, rule, flag, values, errorInfo, asked);
        return asked;
    });
}

// ---- Copying ----

void CRWLayoutSelection::SaveToXML(std::shared_ptr<CRWStringConcatenator>& buffer, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        // A buffer passed in is written to as it is. A new one reaches the caller only after it
        // has been initialized, so a failure there leaves the caller's pointer null.
        if (!buffer) {
            auto made = std::make_shared<CRWStringConcatenator>();
            if (RWCallFailed(errorInfo, *made, &CRWStringConcatenator::Initialize, kPayloadCapacity))
                return RWStatus::Failed;
            buffer = std::move(made);
        }
        // The mode picks the number written as the content kind, and 0 stands for modes that
        // cannot be copied. The same number later decides whether the fields or the subsection
        // write the body.
        const int32_t content = mode_ == RWSelectionMode::Fields       ? kFieldsContent
                                : mode_ == RWSelectionMode::Subsection ? kSubsectionContent
                                                                       : 0;
        if (content == 0) throw RWError(errors::InvalidProcedureCall, "Only fields or a subsection can be copied");
        const auto definition = QueryInterface<IServerObject>(Document().VKBDocumentDefinition());
        const std::string documentID = RWRequire(definition, "document definition")->ID();
        CRWStringConcatenator& out = *buffer;
        // The opening tag carries the content kind and the ID of the source document ahead of the
        // body.
        if (RWXMLWriter(out, errorInfo).Text("<eO").Attribute("aRW", content).Attribute("aDID", documentID).Text(">")
                .Status() == RWStatus::Failed)
            return RWStatus::Failed;
        if (content == kFieldsContent) {
            // The field set reports failure through a bool, the subsection through error info and
            // status, hence the two kinds of check.
            if (!RWRequire(selected_, "selected fields")->SaveToXML(out)) return RWStatus::Failed;
        } else if (RWCallFailed(errorInfo, *RWRequire(SelectedSubsection(), "selected subsection"),
                                &CRWSubsection::SaveToXML, out)) {
            return RWStatus::Failed;
        }
        // The closing tag is written only after a complete body. An earlier failure leaves the
        // text written so far in the buffer, so its content is usable only when the status is not
        // Failed.
        return RWXMLWriter(out, errorInfo).Text("</eO>").Status();
    });
}

}  // namespace rw
