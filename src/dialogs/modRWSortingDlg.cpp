/*
 * Runs the sorting editor over a layout: it fills the editor's details and group-by parts from the
 * model, shows it, and writes accepted changes back as one undoable step. Each part first gets the
 * objects it offers, then the sorts chosen on them; both sides meet through the ID of the server
 * object an entry stands for. RWShowSortingDialog sets that order and updates only the parts that
 * report a change. Constant tables decide which criteria, positions and keys each object type
 * gets, and the keys made when filling must match those made from a stored sort.
 */
#include "dialogs/modRWSortingDlg.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWFormCollection.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "data/CRWDerivedMetrics.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/ISortingEditor.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/HeldRecords.h"
#include "tracking/RecordingPaused.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWSortingDlg";
// Show's answers that end the dialog without writing back; RWShowSortingDialog takes any other
// answer as accepted.
constexpr int32_t kEditorCancelled = 2;
constexpr int32_t kEditorFailed = 3;
constexpr const char* kDefaultKey = "DEFAULT";
constexpr int32_t kUnsupportedTypeMessage = 999;

// ---- What the editor offers for each server object type ----

struct CriterionRow {
    // The criterion is added under this key, and CriterionKey must produce the same text for a
    // stored sort, or the editor is handed a key that its object does not list.
    const char* key;
    int32_t caption;  // message
    int32_t data;     // 0: no value
    bool sortable;
};
struct PositionRow {
    const char* key;
    int32_t caption;  // message
    int32_t data;
};

// The two defaults differ only in the sortable flag. Attributes take this one because their
// sortable criteria are the forms added after it; consolidations and metrics have no other
// criterion and take the sortable one.
constexpr CriterionRow kUnsortableDefault[] = {{kDefaultKey, 1433, 0, false}};
constexpr CriterionRow kSortableDefault[] = {{kDefaultKey, 1433, 0, true}};
// Each key is its data value written as text, which is what KeyRule::Number relies on: a stored
// criterion of 2 becomes the key "2" and finds the second row.
constexpr CriterionRow kCustomGroupCriteria[] = {{"1", 3886, 1, false}, {"2", 3885, 2, true}, {"3", 3884, 3, false}};
// The keys follow ParentPosition as text: ListValidSort passes std::to_string of it, so a stored
// position of 3 selects the entry "3", whose data Resolve turns back into 3.
constexpr PositionRow kCustomGroupPositions[] = {{"1", 1433, 1}, {"2", 1574, 2}, {"3", 1575, 3}};

// The server object an object stands for, read through the face its type gives it; raises 13
// when it has no such face.
template <class Face, class From>
std::shared_ptr<Face> As(const std::shared_ptr<From>& object) {
    auto face = QueryInterface<Face>(object);
    if (!face) throw RWError(errors::TypeMismatch, "Type mismatch");
    return face;
}
std::shared_ptr<IServerObject> AttributeObject(const std::shared_ptr<IServerObject>& object) {
    return As<IAttribute>(object)->Info();
}
// One body serves the three template interfaces that reach their source through Object(); each
// instance has the plain function signature that OfferRow::standsFor needs.
template <class Face>
std::shared_ptr<IServerObject> SourceObject(const std::shared_ptr<IServerObject>& object) {
    return As<Face>(object)->Object();
}

struct OfferRow {
    int32_t type;
    int32_t onlySubtype;  // 0: any subtype; another subtype is not offered
    // Gives the object whose ID becomes the entry's key. Stored sorts are looked up by the ID of
    // their own object, so the function has to lead from the template's object to that same one.
    std::shared_ptr<IServerObject> (*standsFor)(const std::shared_ptr<IServerObject>& object);
    std::span<const CriterionRow> criteria;
    bool forms;  // one criterion per form of the attribute follows
    std::span<const PositionRow> positions;
};
// A new object type needs a row here, and one in kCriterionKeys unless the default key suits it. A
// type without a row here makes AddObjectToAvailableSorts raise, while a custom group of a subtype
// other than 257 is passed over quietly.
constexpr OfferRow kOffers[] = {
    {server::kTypeAttribute, 0, AttributeObject, kUnsortableDefault, true, {}},
    {server::kTypeConsolidation, 0, SourceObject<ITemplateSourceMetric>, kSortableDefault, false, {}},
    {server::kTypeCustomGroup, 257, SourceObject<ITemplateSourceCustom>, kCustomGroupCriteria, false,
     kCustomGroupPositions},
    {server::kTypeMetric, 0, SourceObject<ITemplateUnit>, kSortableDefault, false, {}},
};

// The result points into the constant table, so it stays valid and is not owned by the caller;
// null means the type has no row.
const OfferRow* OfferOf(int32_t type) {
    for (const OfferRow& row : kOffers)
        if (row.type == type) return &row;
    return nullptr;
}

// ---- The criterion key of a model sort, by its object's type ----

enum class KeyRule { FormOrDefault, Default, Number };
struct CriterionKeyRow {
    int32_t type;
    KeyRule rule;
};
constexpr CriterionKeyRow kCriterionKeys[] = {
    {server::kTypeAttribute, KeyRule::FormOrDefault},
    {server::kTypeConsolidation, KeyRule::Default},
    {server::kTypeMetric, KeyRule::Default},
    {server::kTypeCustomGroup, KeyRule::Number},
};

// The ID of the form a criterion holds: a form entry's form object, or the form object itself.
std::string FormID(const Variant& criterion) {
    // Both shapes have to be read because AddCriteria stores the form entry, not the form object,
    // as the criterion's data, and the write-back puts that data into the model's sort. The entry
    // is tried first; an object that is neither raises a type mismatch.
    const auto object = criterion.ToObject();
    if (const auto form = QueryInterface<ISortCriterion>(object)) return RWRequire(form->Object(), "form object")->ID();
    return As<IServerObject>(object)->ID();
}

std::string CriterionKey(CRWSort& sort) {
    const int32_t type = RWRequire(sort.VKBObject(), "sort object")->Type();
    const Variant criterion = sort.Criterion();
    for (const CriterionKeyRow& row : kCriterionKeys) {
        if (row.type != type) continue;
        switch (row.rule) {
            // An attribute sort without a criterion stands on the default entry. With one, the
            // form's ID is the key, the same ID under which AddCriteria lists that form.
            case KeyRule::FormOrDefault: return criterion.IsEmpty() ? kDefaultKey : FormID(criterion);
            case KeyRule::Default: return kDefaultKey;
            case KeyRule::Number: return criterion.ToString();
        }
    }
    // A type with no row in kCriterionKeys falls back to the default key instead of raising.
    return kDefaultKey;
}

// ---- The undo caption of an accepted show, by the parts that changed ----

struct CaptionRow {
    bool details;
    bool groupBy;
    int32_t message;
};
// The pair false and false is left out on purpose of the lookup: CaptionOf then answers null, and
// RWShowSortingDialog ends before it opens an undo group. Details alone gives message 2931,
// group-by alone 2932.
constexpr CaptionRow kCaptions[] = {{true, true, 2930}, {true, false, 2931}, {false, true, 2932}};

const CaptionRow* CaptionOf(bool details, bool groupBy) {
    for (const CaptionRow& row : kCaptions)
        if (row.details == details && row.groupBy == groupBy) return &row;
    return nullptr;
}

// ---- The model around the editor ----

std::shared_ptr<CRWDataset> DefaultDatasetOf(CRWLayout& layout) {
    return RWRequire(layout.DefaultDataset(), "default dataset");
}

// The report the server makes of the dataset: its working set lists the forms of attributes.
std::shared_ptr<IReportInstance> ReportOf(CRWDocument& document, const CRWDataset& dataset) {
    const auto reports = RWRequire(RWRequire(document.VKBSession(), "session")->ReportDefinitionService(),
                                   "report definition service");
    return RWRequire(reports->NewInstance(RWRequire(dataset.Object(), "dataset report"), nullptr, 0, nullptr),
                     "dataset report instance");
}

std::shared_ptr<CRWSorts> DetailSortsOf(CRWLayout& layout) {
    return RWRequire(RWRequire(layout.Body(), "body")->Sorts(), "detail sorts");
}

std::shared_ptr<CRWGroup> OutermostLevel(CRWLayout& layout) {
    return RWRequire(layout.Groups(), "group-by levels")->GetChild();
}

// The level is represented by its first unit, as the index starts at 1; sorts of further units in
// the level are neither shown nor changed here.
std::shared_ptr<CRWSort> LevelSort(CRWGroup& level) {
    const auto unit = RWRequire(RWRequire(level.Units(), "group-by units")->ItemByIndex(1), "group-by unit");
    return RWRequire(unit->Sort(), "group-by sort");
}

std::shared_ptr<ISortingEditorSelection> AvailableOf(const std::shared_ptr<ISortingEditorItem>& part) {
    return RWRequire(RWRequire(part, "sorting editor part")->Available(), "available objects");
}
std::shared_ptr<ISortingEditorGroup> SelectedOf(const std::shared_ptr<ISortingEditorItem>& part) {
    return RWRequire(RWRequire(part, "sorting editor part")->Selected(), "selected sorts");
}

// ---- Filling ----

RWStatus AddCriteria(ISortingEditorCriteria& criteria, const OfferRow& offer,
                     const std::shared_ptr<IServerObject>& object, const std::shared_ptr<IReportInstance>& report,
                     ErrorInfoPtr& errorInfo) {
    for (const CriterionRow& row : offer.criteria) {
        const auto criterion = RWRequire(criteria.Add(row.key), "criterion");
        criterion->SetCaption(RWResourceText(row.caption));
        // A row with data 0 leaves the criterion's data unset. Resolve reads empty data as no
        // criterion, so choosing the default entry stores an empty one, which CriterionKey maps
        // back to the default key for attributes.
        if (row.data != 0) criterion->SetData(Variant(row.data));
        criterion->SetSortable(row.sortable);
    }
    if (!offer.forms) return RWStatus::Done;
    RWFormCollection forms;
    // The forms come from the report's working set, so the report is needed only for offers with
    // forms; the other types return before it is touched.
    if (RWGetReportObjectForms(RWRequire(report, "dataset report")->Workingset(), As<IAttribute>(object), forms,
                               errorInfo) == RWStatus::Failed) {
        return RWStatus::Failed;
    }
    for (int32_t position = 1; position <= forms.Count(); ++position) {
        const auto& form = forms.Item(position);
        const auto formObject = RWRequire(form->Object(), "form object");
        const auto criterion = RWRequire(criteria.Add(formObject->ID()), "criterion");
        criterion->SetCaption(formObject->Name());
        // The form entry itself is the data, and Resolve later hands it to the model as the sort's
        // criterion; FormID can read it back from there.
        criterion->SetData(Variant(UnknownPtr(form)));
        criterion->SetSortable(true);
        // The first form replaces the unsortable default as the preselected criterion. An
        // attribute without forms never gets here and keeps whatever default the criteria already
        // had.
        if (position == 1) criteria.SetDefaultKey(criterion->Key());
    }
    return RWStatus::Done;
}

// Objects without position rows return before their positions are asked for, so HasPositions is
// set only on those that got entries. Resolve uses that flag to decide whether a sort must carry a
// position.
void AddPositions(ISortingEditorObject& shown, const OfferRow& offer) {
    if (offer.positions.empty()) return;
    const auto positions = RWRequire(shown.Positions(), "positions");
    for (const PositionRow& row : offer.positions) {
        const auto position = RWRequire(positions->Add(row.key), "position");
        position->SetCaption(RWResourceText(row.caption));
        position->SetData(Variant(row.data));
    }
    shown.SetHasPositions(true);
}

// Lists a valid sort on an offered object; a sort on an object the part does not offer is passed
// over.
RWStatus ListValidSort(ISortingEditorSelection& available, ISortingEditorGroup& selected, CRWSort& sort,
                       ErrorInfoPtr& errorInfo) {
    // This lookup works only once the part's available objects have been filled; before that every
    // valid sort would be passed over.
    const auto shown = available.Item(RWRequire(sort.VKBObject(), "sort object")->ID());
    if (!shown) return RWStatus::Done;
    std::string key;
    if (GetCriterionID(sort, key, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    // The position is passed for every sort, also when the object has none; Resolve reads it back
    // only where HasPositions holds.
    selected.Add(shown, key, sort.Ascending(), std::to_string(sort.ParentPosition()));
    return RWStatus::Done;
}

// Lists a sort the editor cannot change, on an object offered for it (once, whichever sorts
// stand on it) under the object's own name.
void ListInvalidSort(ISortingEditorSelection& available, ISortingEditorGroup& selected,
                     const std::shared_ptr<IServerObject>& object) {
    const std::string id = RWRequire(object, "sort object")->ID();
    auto shown = available.Item(id);
    // The second argument marks the entry as made for an invalid sort; AddObjectToAvailableSorts
    // passes false for the regular ones.
    if (!shown) shown = RWRequire(available.Add(id, true), "available object");
    shown->SetCaption(object->Name());
    shown->SetData(object);
    selected.AddInvalid(shown, object);
}

// The units of a template, read as far as the lookups need: each level's object is found by ID
// without walking the units again.
class TemplateUnitObjects {
public:
    explicit TemplateUnitObjects(std::vector<std::shared_ptr<ITemplateUnitEntry>> units) : units_(std::move(units)) {}

    // The server object of the first unit that stands for an object of that ID (exact); null when
    // none does. Status 3 when a unit read on the way cannot be.
    RWStatus Find(const std::string& id, std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo) {
        // IDs met by earlier calls are answered from the map without reading a unit.
        if (const auto found = seen_.find(id); found != seen_.end()) {
            object = found->second;
            return RWStatus::Done;
        }
        object = nullptr;
        // Reading resumes where the last call stopped, so over all calls each unit is read at most
        // once. With units A, B and C, Find(C) reads all three; a later Find(A) comes from the
        // map, and a later search for an unknown ID reads nothing and gives null.
        while (next_ < units_.size()) {
            std::shared_ptr<IServerObject> unitObject;
            // The index moves on before the status is known, so a unit that cannot be read is not
            // tried again by a later call.
            if (RWGetObjectFromTemplateUnit(units_[next_++], unitObject, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
            if (!unitObject) continue;
            // try_emplace keeps the first unit of an ID and ignores later ones. The map holds its
            // own share of the object, so moving unitObject out afterwards does not empty the
            // cached entry.
            if (seen_.try_emplace(unitObject->ID(), unitObject).second && unitObject->ID() == id) {
                object = std::move(unitObject);
                return RWStatus::Done;
            }
        }
        return RWStatus::Done;
    }

private:
    std::vector<std::shared_ptr<ITemplateUnitEntry>> units_;
    std::size_t next_ = 0;
    std::unordered_map<std::string, std::shared_ptr<IServerObject>> seen_;  // the first unit of each ID
};

// ---- Writing back ----

// What one sort of a part asks of the model, checked against what the part offers.
struct ChosenSort {
    std::shared_ptr<IServerObject> object;
    // Empty stands for the default criterion.
    Variant criterion;
    bool ascending = true;
    std::optional<int32_t> position;  // only for an object with positions
};

[[noreturn]] void RaiseNotOffered(const std::string& what, const std::string& key) {
    throw RWError(errors::InvalidProcedureCall, "The sorting editor holds a sort on " + what + " " + key +
                                                    " that its part does not offer");
}

// Turns an entry of the editor into model values and raises if its object, criterion or needed
// position is not there. It changes nothing in the model, so callers can resolve every entry
// before they write the first.
ChosenSort Resolve(ISortingEditorSelection& available, ISortingEditorSort& entry) {
    const auto object = RWRequire(entry.Object(), "sort's object");
    const auto offered = available.Item(object->Key());
    if (!offered) RaiseNotOffered("the object", object->Key());
    const auto criterion = entry.Criterion();
    if (!criterion) RaiseNotOffered("a criterion of", object->Key());
    ChosenSort chosen{object->Data(), Variant(), entry.Ascending(), std::nullopt};
    if (!criterion->Data().IsEmpty()) {
        // The value is taken from the offered object's own criterion with the same key, not from
        // the entry, so only a criterion the part really offers reaches the model.
        const auto own = RWRequire(offered->Criteria(), "criteria")->Item(criterion->Key());
        if (!own) RaiseNotOffered("the criterion", criterion->Key());
        chosen.criterion = own->Data();
    }
    if (object->HasPositions()) {
        const auto position = entry.Position();
        if (!position) RaiseNotOffered("a position of", object->Key());
        // For a custom group at position "2" this gives 2; for an object without positions the
        // field stays empty, and each caller decides what that means.
        chosen.position = position->Data().ToLong();
    }
    return chosen;
}

// The detail sorts the part asks for, in its order. An invalid sort takes back the values of the
// layout's next invalid sort on its object, so that several on one object all survive.
std::vector<ChosenSort> ChosenDetailSorts(CRWSorts& sorts, ISortingEditorItem& part) {
    // Invalid sorts are queued per object ID in layout order. If the layout has two on object A,
    // the first invalid entry for A takes the first, the second entry takes the other, and a third
    // would raise because the queue is empty.
    std::unordered_map<std::string, std::deque<std::shared_ptr<CRWSort>>> kept;
    const auto walk = RWRequire(sorts.GetIterator(), "detail sorts");
    while (walk->MoveNext()) {
        const auto sort = RWRequire(QueryInterface<CRWSort>(walk->Current()), "sort");
        if (!sort->IsValid()) kept[RWRequire(sort->VKBObject(), "sort object")->ID()].push_back(sort);
    }
    const auto available = RWRequire(part.Available(), "available objects");
    const auto selected = RWRequire(part.Selected(), "selected sorts");
    std::vector<ChosenSort> chosen;
    chosen.reserve(static_cast<std::size_t>(selected->Count()));
    for (int32_t position = 1; position <= selected->Count(); ++position) {
        const auto entry = RWRequire(selected->ItemByIndex(position), "selected sort");
        if (!entry->Invalid()) {
            ChosenSort sort = Resolve(*available, *entry);
            // Checked now because the caller clears the old sorts before it adds these; a missing
            // object must show up while the list is still whole.
            RWRequire(sort.object, "server object of the sort");
            chosen.push_back(std::move(sort));
            continue;
        }
        const std::string key = RWRequire(entry->Object(), "sort's object")->Key();
        const auto found = kept.find(key);
        if (found == kept.end() || found->second.empty()) RaiseNotOffered("an invalid sort of", key);
        CRWSort& sort = *found->second.front();
        // The position is copied here whether or not the object has positions, so an invalid sort
        // goes back with all the values it had.
        chosen.push_back({sort.VKBObject(), sort.Criterion(), sort.Ascending(), sort.ParentPosition()});
        // The reference above is to the sort held by the front pointer, so that pointer may go
        // only after the values have been copied.
        found->second.pop_front();
    }
    return chosen;
}

// Puts a sort list back as its XML was written, unless the change is kept: a rewrite that fails
// part-way never leaves some of the sorts.
class SortsRollback {
public:
    // Both arguments are kept by reference: the sort list and the XML text must outlive this
    // object, and the text must not change meanwhile. A temporary string would dangle.
    SortsRollback(CRWSorts& sorts, const std::string& xml) : sorts_(sorts), xml_(xml) {}
    ~SortsRollback() {
        if (kept_) return;
        // Reported where it fails; a destructor must not throw.
        TrapSilently(0, [&] {
            ErrorInfoPtr ignored;
            // The status is needed only for the call; at this point no caller is left to pass it
            // to.
            RWStatus restored = RWStatus::Failed;
            sorts_.ReplaceFromXML(xml_, ignored, restored);
            return 0;
        });
    }
    SortsRollback(const SortsRollback&) = delete;
    SortsRollback& operator=(const SortsRollback&) = delete;
    void Keep() { kept_ = true; }

private:
    CRWSorts& sorts_;
    const std::string& xml_;
    bool kept_ = false;
};

// One level's sort takes what the part chose for it.
void UpdateGroupBySort(CRWSort& sort, const ChosenSort& chosen) {
    sort.SetCriterion(chosen.criterion);
    sort.SetAscending(chosen.ascending);
    // Without a position the sort keeps the one it has, which is right for objects that offer
    // none.
    if (chosen.position) sort.SetParentPosition(*chosen.position);
}

// Turns the status that SaveToXML reports into a raised error, so that callers can use the text
// directly and handle failure in one way. The status starts as Failed, so only an explicit success
// counts.
std::string SortXML(CRWSort& sort) {
    CRWStringConcatenator buffer;
    ErrorInfoPtr errorInfo;
    RWStatus written = RWStatus::Failed;
    sort.SaveToXML(buffer, errorInfo, written);
    if (written == RWStatus::Failed) RWRaiseError(errorInfo);
    return buffer.GetString();
}

// A level's sort changed as the part chose, logged as its XML before and after, so that undo gives
// it back; a sort whose XML cannot be written after the change is put back as it was.
void ChangeLevelSort(CRWUndoStack& undoStack, CRWGroup& level, CRWSort& sort, const ChosenSort& chosen) {
    const std::string before = SortXML(sort);
    // Taken before the change and always with a position, so putting it back through
    // UpdateGroupBySort also restores a position the change has overwritten.
    const ChosenSort was{sort.VKBObject(), sort.Criterion(), sort.Ascending(), sort.ParentPosition()};
    UpdateGroupBySort(sort, chosen);
    std::string after;
    try {
        after = SortXML(sort);
    } catch (...) {
        // Nothing has been logged yet, so undo could not reverse the change; the old values go
        // back by hand before the error travels on.
        UpdateGroupBySort(sort, was);
        throw;
    }
    // Equal texts mean that the choice matched what was stored, and no undo record is made for
    // that level.
    if (after != before) undoStack.LogCmdChangeGroupSort(level.ID(), before, after);
}

}  // namespace

// ---- Showing the dialog ----

RWStatus RWShowSortingDialog(CRWDocument& document, CRWLayout& layout, const std::string&, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "RWShowSortingDialog", errorInfo, [&] {
        const auto editor =
            AskingTheUser::Run([] { return CreateComponent<ISortingEditor>(clsid::SortingEditor); });
        const auto dialog = RWRequire(editor->Dialog(), "sorting dialog");
        // The order matters: the selected sorts are looked up among the available objects, so both
        // available lists are filled first. The || chain stops at the first failure, and the
        // dialog is then not shown.
        if (PopulateDetailsAvailableSorts(document, layout, *dialog, errorInfo) == RWStatus::Failed ||
            PopulateGroupByAvailableSorts(document, layout, *dialog, errorInfo) == RWStatus::Failed ||
            PopulateDetailsSelectedSorts(layout, *dialog, errorInfo) == RWStatus::Failed ||
            PopulateGroupBySelectedSorts(layout, *dialog, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        const int32_t result = AskingTheUser::Run([&] { return dialog->Show(errorInfo); });
        if (result == kEditorCancelled) return RWStatus::NotApplicable;
        if (result == kEditorFailed) return RWStatus::Failed;
        const auto details = RWRequire(dialog->Details(), "details part");
        const auto groupBy = RWRequire(dialog->GroupBy(), "group-by part");
        const bool detailsChanged = SelectedOf(details)->Changed();
        const bool groupByChanged = SelectedOf(groupBy)->Changed();
        const CaptionRow* caption = CaptionOf(detailsChanged, groupByChanged);
        // Accepted without a change in either part: no undo group is opened and the document is
        // not marked dirty.
        if (!caption) return RWStatus::Done;
        // The group is declared before the hold, so on an early return the hold is destroyed first
        // and takes its records back while the group is still there.
        UndoGroup group(document.UndoStack(), RWResourceText(caption->message));
        // A part that fails takes back what the parts before it wrote (the hold's end does).
        HeldRecords written(document.UndoStack());
        if (detailsChanged && UpdateDetailsSorts(document, layout, *details, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        if (groupByChanged && UpdateGroupBySorts(document, layout, *groupBy, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // Reached only when every changed part was written. The records are kept first, then the
        // group that holds them is closed.
        written.Keep();
        group.Close();
        return RWStatus::Done;
    });
}

// ---- Available objects ----

RWStatus PopulateDetailsAvailableSorts(CRWDocument& document, CRWLayout& layout, ISortingEditorList& dialog,
                                       ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "PopulateDetailsAvailableSorts", errorInfo, [&] {
        const auto dataset = DefaultDatasetOf(layout);
        const auto available = AvailableOf(dialog.Details());
        const auto report = ReportOf(document, *dataset);
        std::shared_ptr<IServerObjectList> units;
        if (GetDatasetUnits(document.VKBSession(), dataset->Object(), units, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // The derived metrics follow the units, listed in one go rather than one lookup each.
        const auto metrics = RWRequire(RWRequire(dataset->DerivedMetrics(), "derived metrics")->GetUnits(),
                                       "derived metrics");
        // Units go first, so if a derived metric shares the key of a unit, the unit's entry stands
        // and the metric is skipped. Positions count from 1.
        for (const auto& objects : {units, metrics}) {
            for (int32_t position = 1; position <= objects->Count(); ++position) {
                if (AddObjectToAvailableSorts(layout, *available, objects->Item(Variant(position)), report,
                                              errorInfo) == RWStatus::Failed) {
                    return RWStatus::Failed;
                }
            }
        }
        return RWStatus::Done;
    });
}

RWStatus PopulateGroupByAvailableSorts(CRWDocument& document, CRWLayout& layout, ISortingEditorList& dialog,
                                       ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "PopulateGroupByAvailableSorts", errorInfo, [&] {
        const auto dataset = DefaultDatasetOf(layout);
        const auto handle = RWRequire(QueryInterface<IDataSourceHandle>(dataset->Object()), "dataset report");
        // One finder serves all levels, so the template's units are not walked anew for each of
        // them.
        TemplateUnitObjects units(RWRequire(handle->Template(), "template")->Units());
        const auto available = AvailableOf(dialog.GroupBy());
        const auto report = ReportOf(document, *dataset);
        // Goes from the outermost level inward until a level has no child; a layout without levels
        // offers nothing and still answers Done.
        for (auto level = OutermostLevel(layout); level; level = level->Child()) {
            const auto sort = LevelSort(*level);
            // Levels with an invalid sort are not offered here; PopulateGroupBySelectedSorts adds
            // the entry they need itself.
            if (!sort->IsValid()) continue;
            std::shared_ptr<IServerObject> object;
            if (units.Find(RWRequire(sort->VKBObject(), "sort object")->ID(), object, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
            // A null object means that no template unit stands for the level's object. The level
            // is then not offered, its sort is passed over when the selected sorts are listed, and
            // the write-back finds no entry for it.
            if (object && AddObjectToAvailableSorts(layout, *available, object, report, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

RWStatus AddObjectToAvailableSorts(CRWLayout& layout, ISortingEditorSelection& available,
                                   const std::shared_ptr<IServerObject>& object,
                                   const std::shared_ptr<IReportInstance>& report, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "AddObjectToAvailableSorts", errorInfo, [&] {
        const int32_t type = RWRequire(object, "server object")->Type();
        const OfferRow* offer = OfferOf(type);
        if (!offer) {
            throw RWError(errors::InvalidProcedureCall, RWResourceText(kUnsupportedTypeMessage) + std::to_string(type));
        }
        if (offer->onlySubtype != 0 && object->Subtype() != offer->onlySubtype) return RWStatus::Done;
        // Only the key comes from the object stood for; the caption, the forms and the data below
        // use the template's object as it was passed in.
        const std::string key = RWRequire(offer->standsFor(object), "server object")->ID();
        // Two levels on one object offer it once.
        if (available.Item(key)) return RWStatus::Done;
        const auto shown = RWRequire(available.Add(key, false), "available object");
        shown->SetCaption(DefaultDatasetOf(layout)->GetAlias(object));
        if (AddCriteria(*RWRequire(shown->Criteria(), "criteria"), *offer, object, report, errorInfo) ==
            RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // Resolve takes this data as the sort's object, so for a regular entry this is the very
        // object that UpdateDetailsSorts adds a sort on.
        shown->SetData(object);
        AddPositions(*shown, *offer);
        return RWStatus::Done;
    });
}

// ---- Selected sorts ----

RWStatus PopulateDetailsSelectedSorts(CRWLayout& layout, ISortingEditorList& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "PopulateDetailsSelectedSorts", errorInfo, [&] {
        const auto available = AvailableOf(dialog.Details());
        const auto selected = SelectedOf(dialog.Details());
        const auto sorts = DetailSortsOf(layout);
        // Count is asked again on every turn because a dropped sort shortens the list.
        for (int32_t position = 1; position <= sorts->Count(); ++position) {
            const auto sort = RWRequire(sorts->Item(position), "detail sort");
            // Validation comes first because the three cases below depend on its result: a valid
            // sort is listed, an invalid one whose object still exists is listed as invalid, and
            // one whose object is gone is dropped.
            sort->Validate();
            if (sort->IsValid()) {
                if (ListValidSort(*available, *selected, *sort, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            } else if (RWIsObjectValid(sort->VKBObject())) {
                ListInvalidSort(*available, *selected, sort->VKBObject());
            } else {
                // Its object is gone from the server: the sort goes unwritten (a gone object cannot
                // be), and the next one moved here.
                RWStatus removed = RWStatus::Failed;
                sorts->Drop(sort->ID(), errorInfo, removed);
                if (removed == RWStatus::Failed) return RWStatus::Failed;
                // Undoes the loop's increment. With sorts A, B and C and B's object gone, position
                // 2 drops B, steps back to 1, and the next turn reads C, now at 2.
                --position;
            }
        }
        return RWStatus::Done;
    });
}

RWStatus PopulateGroupBySelectedSorts(CRWLayout& layout, ISortingEditorList& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "PopulateGroupBySelectedSorts", errorInfo, [&] {
        const auto available = AvailableOf(dialog.GroupBy());
        const auto selected = SelectedOf(dialog.GroupBy());
        for (auto level = OutermostLevel(layout); level; level = level->Child()) {
            const auto sort = LevelSort(*level);
            if (!sort->IsValid()) {
                // Unlike a detail sort, a level's sort is never dropped, since it belongs to the
                // level's unit; it is shown as invalid, and UpdateGroupBySorts leaves it alone.
                ListInvalidSort(*available, *selected, sort->VKBObject());
            } else if (ListValidSort(*available, *selected, *sort, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

RWStatus GetCriterionID(CRWSort& sort, std::string& key, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "GetCriterionID", errorInfo, [&] {
        // The key is assigned only after CriterionKey has returned, so an error leaves the
        // caller's text as it was.
        key = CriterionKey(sort);
        return RWStatus::Done;
    });
}

// ---- Writing back ----

RWStatus UpdateDetailsSorts(CRWDocument& document, CRWLayout& layout, ISortingEditorItem& part,
                            ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "UpdateDetailsSorts", errorInfo, [&] {
        const auto body = RWRequire(layout.Body(), "body");
        const auto sorts = RWRequire(body->Sorts(), "detail sorts");
        RWStatus step = RWStatus::Failed;
        // This text serves twice: as the state the rollback restores and as the old side of the
        // undo record. It must therefore be taken before the list is touched.
        const std::string before = RWSortsXML(*sorts, errorInfo, step);
        if (step == RWStatus::Failed) return step;
        // Everything the new sorts need is found before the first one goes.
        const std::vector<ChosenSort> chosen = ChosenDetailSorts(*sorts, part);
        const auto undoStack = RWRequire(document.UndoStack(), "undo log");
        // From here on, every return or raise before Keep puts the old list back. It is declared
        // after the text it refers to, so that text still exists when the destructor runs.
        SortsRollback rollback(*sorts, before);
        std::string after;
        {
            // Clearing and adding are not recorded one by one; the whole rewrite becomes the
            // single record logged after this block. The pause has to end before that call, hence
            // the inner scope.
            RecordingPaused quiet(undoStack, RecordingPaused::Then::Logged);
            sorts->Clear(errorInfo, step);
            if (step == RWStatus::Failed) return step;
            for (const ChosenSort& sort : chosen) {
                // A sort without a position is added at 1, while a custom group sort chosen at "3"
                // passes 3. A null answer raises, and the rollback then restores the whole list.
                if (!sorts->Add(sort.object, sort.criterion, sort.ascending, sort.position.value_or(1))) {
                    throw RWError(errors::InvalidProcedureCall, "A detail sort could not be added");
                }
            }
            after = RWSortsXML(*sorts, errorInfo, step);
            if (step == RWStatus::Failed) return step;
        }
        undoStack->LogCmdChangeDetailSorts(body->ID(), before, after);
        // Comes after the logging, so if that raises, the sorts go back too and the list never
        // differs from what undo knows.
        rollback.Keep();
        document.SetIsDirty(true);
        return RWStatus::Done;
    });
}

RWStatus UpdateGroupBySorts(CRWDocument& document, CRWLayout& layout, ISortingEditorItem& part,
                            ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "UpdateGroupBySorts", errorInfo, [&] {
        const auto available = RWRequire(part.Available(), "available objects");
        const auto selected = RWRequire(part.Selected(), "selected sorts");
        // The part's first sort on each object decides for the levels on it.
        std::unordered_map<std::string, std::shared_ptr<ISortingEditorSort>> firstOn;
        for (int32_t position = 1; position <= selected->Count(); ++position) {
            const auto entry = RWRequire(selected->ItemByIndex(position), "selected sort");
            // try_emplace ignores an object that is already there. If the part lists A ascending
            // and then A descending, every level on A becomes ascending.
            firstOn.try_emplace(RWRequire(entry->Object(), "sort's object")->Key(), entry);
        }
        struct LevelChange {
            std::shared_ptr<CRWGroup> level;
            std::shared_ptr<CRWSort> sort;
            ChosenSort chosen;
        };
        // Choices are collected for all levels before any is written, so an entry that Resolve
        // rejects leaves every level as it was.
        std::vector<LevelChange> changes;
        for (auto level = OutermostLevel(layout); level; level = level->Child()) {
            auto sort = LevelSort(*level);
            const auto found = firstOn.find(RWRequire(sort->VKBObject(), "sort object")->ID());
            // A level whose object the part no longer lists, or lists first as invalid, keeps its
            // present sort; removing an entry in the editor does not remove a level's sort.
            if (found == firstOn.end() || found->second->Invalid()) continue;
            ChosenSort chosen = Resolve(*available, *found->second);
            changes.push_back({level, std::move(sort), std::move(chosen)});
        }
        const auto undoStack = RWRequire(document.UndoStack(), "undo log");
        // Each level logs its own record, from the outermost inward. If a later level raises, only
        // that level is put back here; the earlier ones depend on the hold in RWShowSortingDialog.
        for (const auto& change : changes) ChangeLevelSort(*undoStack, *change.level, *change.sort, change.chosen);
        document.SetIsDirty(true);
        return RWStatus::Done;
    });
}

}  // namespace rw
