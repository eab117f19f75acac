/*
 * Carries a sort key between three shapes: the object the host edits, an entry in the server's
 * sort list (Load and Save), and an "eS" element (SaveToXML, LoadFromXML and RestoreFromXML). What
 * depends on the object's type is mostly kept in small tables, so a new sortable type needs rows
 * there as well as a look at the type tests in Load, SaveToXML and CriterionFromXML. Validation
 * and the forms of an attribute come from the default dataset of the layout found above the sort
 * in the registry, so the sort must be registered before either works. Load and the XML readers
 * set the object without validating it; SetVKBObject validates at once.
 */
#include "data/CRWSort.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "core/RWXMLWriter.h"
#include "core/HostFaces.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWCriteria.h"
#include "data/CRWCriterion.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWLayout.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSort";

// The only custom groups that can be sorted on.
constexpr int32_t kSortableCustomGroup = 257;
// Raised both for a custom group of another subtype and for an object type that has no row in
// kSaves.
constexpr int32_t kUnsortableMessage = 1235;

std::string Message(int32_t resourceId) {
    return RWRequire(RWRuntime::Current()->MessageService(), "message service")->GetString(resourceId);
}

// ---- The criteria each object type offers, in the order they are listed ----

struct CriterionRow {
    // Several rows may share a type: Criteria walks the whole table and adds a criterion for each
    // match, so row order is list order.
    int32_t objectType;
    const char* key;  // null: one criterion per form of the attribute
    int32_t caption;  // message resource
    int32_t data;     // 0: Empty
    bool sortable;
};
// An attribute with two forms lists three criteria: "DEFAULT" from its first row, not sortable and
// with Empty data, then one sortable criterion for each form from the row with the null key.
constexpr CriterionRow kCriteria[] = {
    {server::kTypeCustomGroup, "1", 3886, 1, false},
    {server::kTypeCustomGroup, "2", 3885, 2, true},
    {server::kTypeCustomGroup, "3", 3884, 3, false},
    {server::kTypeMetric, "DEFAULT", 1433, 0, true},
    {server::kTypeAttribute, "DEFAULT", 1433, 0, false},
    {server::kTypeAttribute, nullptr, 0, 0, true},
    {server::kTypeConsolidation, "DEFAULT", 1433, 0, true},
};

void AddCriterion(CRWCriteria& criteria, const std::string& key, std::string caption, Variant data,
                  bool sortable) {
    const auto criterion = RWRequire(criteria.Add(key), "criterion");
    criterion->SetCaption(std::move(caption));
    criterion->SetData(std::move(data));
    criterion->SetSortable(sortable);
}

// ---- What a sort entry of the definition gives the sort, by the entry's sort type ----

enum class EntryCriterion { Form, Empty, CustomGroup };
// A sort type without a row leaves the criterion as it was. Type 4, which Save gives a metric's
// entry, is such a case: only the direction is read from it.
struct EntryRow {
    int32_t sortType;
    EntryCriterion criterion;
};
constexpr EntryRow kEntries[] = {
    {2, EntryCriterion::Form},
    {3, EntryCriterion::Empty},
    {10, EntryCriterion::Empty},
    {11, EntryCriterion::CustomGroup},
};

// ---- The entry a sort adds to a server sort list, by its object's type ----

struct SaveArgs {
    // Both references point at the sort's own members, so the arguments are good only for the
    // duration of the fill call and must not be kept.
    const std::shared_ptr<IServerObject>& object;
    const Variant& criterion;
    int32_t parentPosition;
};

// The criterion number and the parent position sit on further interfaces of the same entry; an
// entry that does not offer the requested one raises instead of being skipped.
template <class Face>
std::shared_ptr<Face> EntryFace(const std::shared_ptr<ISortSource>& entry) {
    return RWRequire(QueryInterface<Face>(entry), "sort entry");
}

// Null when the criterion's object is not a form as sort entries take it, for instance a plain
// server object kept by CriterionFromXML.
std::shared_ptr<ISortCriterion> FormOf(const Variant& criterion) {
    return QueryInterface<ISortCriterion>(criterion.ToObject());
}

// Save runs the checks before it adds an entry, so a refusal here leaves the server's list
// untouched.
void CheckCustomGroup(const std::shared_ptr<IServerObject>& object) {
    if (object->Subtype() != kSortableCustomGroup) throw RWError(5, Message(kUnsortableMessage));
}
void CheckMetric(const std::shared_ptr<IServerObject>& object) {
    if (!RWIsObjectValid(object)) throw RWError::MissingObject("metric of the sort");
}

void FillCustomGroup(const std::shared_ptr<ISortSource>& entry, const SaveArgs& args) {
    entry->SetSortType(11);
    entry->SetCustomGroup(args.object);
    // No criterion is written as 0. A criterion read from XML is still text, so the conversion
    // matters: "2" is written as 2.
    EntryFace<ISortEntry>(entry)->SetCriterionNumber(args.criterion.IsEmpty() ? 0 : args.criterion.ToLong());
    EntryFace<ISortEntry2>(entry)->SetParentPosition(args.parentPosition);
}
void FillMetric(const std::shared_ptr<ISortSource>& entry, const SaveArgs& args) {
    // The sort type stays at the 4 the entry was added with.
    entry->SetMetric(args.object);
}
void FillAttribute(const std::shared_ptr<ISortSource>& entry, const SaveArgs& args) {
    // Added as a sort by the default order; a form makes it a sort by that form.
    entry->SetSortType(args.criterion.IsEmpty() ? 3 : 2);
    entry->SetAttribute(args.object);
    if (!args.criterion.IsEmpty()) entry->SetForm(FormOf(args.criterion));
}
void FillConsolidation(const std::shared_ptr<ISortSource>& entry, const SaveArgs& args) {
    entry->SetSortType(10);
    entry->SetConsolidation(args.object);
}

// The check may be null, the fill may not: Save tests only the first before calling it.
struct SaveRow {
    int32_t objectType;
    int32_t addedAs;  // the sort type the entry is added with
    void (*check)(const std::shared_ptr<IServerObject>& object);  // raises when it cannot be saved
    void (*fill)(const std::shared_ptr<ISortSource>& entry, const SaveArgs& args);
};
// Save stops at the first row of the object's type, so a second row for the same type would never
// be reached.
constexpr SaveRow kSaves[] = {
    {server::kTypeCustomGroup, 11, CheckCustomGroup, FillCustomGroup},
    {server::kTypeMetric, 4, CheckMetric, FillMetric},
    {server::kTypeAttribute, 3, nullptr, FillAttribute},
    {server::kTypeConsolidation, 10, nullptr, FillConsolidation},
};

// The ID that names a criterion in "aCr": a form by its server object; anything else as its text.
Variant CriterionText(const Variant& criterion) {
    // A custom group's criterion passes through unchanged, whether it is a number set by Load or
    // text read from XML.
    if (!criterion.IsObject()) return criterion;
    const auto object = criterion.ToObject();
    if (const auto form = QueryInterface<ISortCriterion>(object)) {
        // The ID is that of the form's underlying object, because CriterionFromXML compares
        // against the same ID when it looks for the form again.
        return Variant(RWRequire(form->Object(), "form object")->ID());
    }
    // Covers a criterion that is a bare server object, which CriterionFromXML keeps when the
    // attribute has no form of that ID.
    return Variant(RWRequire(QueryInterface<IServerObject>(object), "form object")->ID());
}

// The nearest ancestor of that type, looked up once and then kept (weakly: the registry owns it).
template <class T>
std::shared_ptr<T> CachedAncestor(std::weak_ptr<T>& kept, CRWDocument& document, const std::string& id,
                                  RWObjectType type) {
    // A kept ancestor is returned without asking the registry again, as long as it lives. An
    // ancestor that was not found is not remembered: the weak pointer stays empty and the next
    // call searches again, as it does after the ancestor was destroyed.
    auto ancestor = kept.lock();
    if (!ancestor) {
        ancestor = QueryInterface<T>(RWRequire(document.Storage(), "registry")->GetAncestor(id, type));
        kept = ancestor;
    }
    return ancestor;
}

// The attribute's form (or outside form) whose object has that ID; null when it has none.
std::shared_ptr<ISortCriterion> AttributeForm(const std::shared_ptr<IAttribute>& attribute, const std::string& id) {
    if (!attribute) return nullptr;
    // Both collections are fetched before the loop starts and outside the trap, so a failure to
    // fetch either one reaches the caller. The ordinary forms win when both hold the ID.
    for (const auto& forms : {attribute->Forms(), attribute->XDAForms()}) {
        // A failing lookup or a null collection counts as not found, so the search moves on to the
        // next collection.
        auto form = TrapSilently(std::shared_ptr<ISortCriterion>(), [&] { return RWRequire(forms, "forms")->Item(Variant(id)); });
        if (form) return form;
    }
    return nullptr;
}

}  // namespace

CRWDocument& CRWSort::Document() const { return RWLockDocument(document_); }

void CRWSort::Construct(CRWDocument& document, const std::string& key, ErrorInfoPtr& errorInfo,
                        RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // Needs a document already owned by a shared pointer; otherwise the weak pointer is empty
        // and later calls to Document() fail.
        document_ = document.weak_from_this();
        id_ = key.empty() ? document.NextID() : key;
        ascending_ = true;
        isValid_ = true;
        parentPosition_ = 1;
        criterion_ = Variant();
        return RWStatus::Done;
    });
}

void CRWSort::SetAscending(bool ascending) {
    Pass();
    if (ascending_ != ascending) ascending_ = ascending;
}

void CRWSort::SetCriterion(const Variant& criterion) {
    Pass();
    // Going from no criterion to a form starts over ascending: a descending sort by the default
    // order turns ascending when it is given a form. Changing from one form to another keeps the
    // direction, and so does a number. A caller that wants a descending form sort must therefore
    // set the criterion first and the direction second.
    if (criterion.IsObject() && criterion_.IsEmpty()) ascending_ = true;
    criterion_ = criterion;
}

void CRWSort::SetParentPosition(int32_t position) {
    Pass();
    // Out-of-range positions are ignored without an error: after setting 2, setting 4 leaves 2.
    if (position >= 1 && position <= 3) parentPosition_ = position;
}

// Only the object changes here; the criterion, direction and parent position set for the former
// object stay until they are set themselves. A validation failure is reported, not raised, so the
// new object is kept even when the sort ends up invalid.
void CRWSort::SetVKBObject(const std::shared_ptr<IServerObject>& object) {
    Pass();
    vkbObject_ = object;
    Validate();
}

std::shared_ptr<CRWLayout> CRWSort::Layout() {
    return CachedAncestor(layout_, Document(), id_, RWObjectType::Layout);
}

std::shared_ptr<CRWGroupUnit> CRWSort::GroupUnit() {
    return CachedAncestor(groupUnit_, Document(), id_, RWObjectType::GroupUnit);
}

// Builds a new list on each call, so changes to the returned list do not touch the sort. A type
// without rows in kCriteria gives an empty list, while a failure gives null.
std::shared_ptr<IZEPRWCriteria> CRWSort::Criteria() {
    Pass();
    return TracedReportAndSwallow(kClass, "Criteria", std::shared_ptr<IZEPRWCriteria>(), [&] {
        auto criteria = std::make_shared<CRWCriteria>();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        criteria->Initialize(errorInfo, status);
        if (status == RWStatus::Failed) RWRaiseError(errorInfo);
        const int32_t type = RWRequire(vkbObject_, "sort object")->Type();
        for (const CriterionRow& row : kCriteria) {
            if (row.objectType != type) continue;
            if (row.key) {
                AddCriterion(*criteria, row.key, Message(row.caption),
                             row.data == 0 ? Variant() : Variant(row.data), row.sortable);
                continue;
            }
            // The layout and its default dataset are asked for only here, so the criteria of the
            // other types can be listed without either.
            RWFormCollection forms;
            const auto layout = RWRequire(Layout(), "layout");
            const auto dataset = RWRequire(layout->DefaultDataset(), "default dataset");
            if (!RWGetAttributeForms(Document(), dataset->Object(),
                                     RWRequire(QueryInterface<IAttribute>(vkbObject_), "attribute"), forms, errorInfo)) {
                // Drops the whole list, including the "DEFAULT" criterion already added, so the
                // host does not see a partial list as complete.
                return std::shared_ptr<IZEPRWCriteria>();  // reported by the search
            }
            // Positions in the form collection start at 1.
            for (int32_t position = 1; position <= forms.Count(); ++position) {
                const auto& form = forms.Item(position);
                const auto object = RWRequire(form->Object(), "form object");
                // The key is the ID SaveToXML writes as "aCr", and the data is the form itself, in
                // the shape criterion_ holds it.
                AddCriterion(*criteria, object->ID(), object->Name(), Variant(UnknownPtr(form)), row.sortable);
            }
        }
        return std::shared_ptr<IZEPRWCriteria>(criteria);
    });
}

void CRWSort::Validate() {
    // Cleared first, so that an early return or a swallowed failure before the object is found
    // leaves the sort invalid.
    isValid_ = false;
    TracedReportAndSwallow(kClass, "Validate", false, [&] {
        const auto object = RWRequire(vkbObject_, "sort object");
        const auto dataset = RWRequire(RWRequire(Layout(), "layout")->DefaultDataset(), "default dataset");
        if (!dataset->Exists(object)) return false;
        if (!dataset->GetUnit(object->ID())) return false;
        // Set before the forms are read, so a failure while reading them is reported but does not
        // take the validity back.
        isValid_ = true;
        if (object->Type() == server::kTypeAttribute && FormOf(criterion_)) {
            // Whether the working set still offers the form does not decide validity: the forms
            // are read only for the failures their reading reports.
            RWFormCollection forms;
            ErrorInfoPtr ignored;
            RWGetAttributeForms(Document(), dataset->Object(), QueryInterface<IAttribute>(object), forms, ignored);
        }
        return true;
    });
}

void CRWSort::Load(const std::shared_ptr<IServerObject>& object, const std::shared_ptr<ISortSource>& entry,
                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        vkbObject_ = object;
        // Without an entry the sort gets its starting values: a custom group begins with criterion
        // 1, an attribute or consolidation with none. Other types keep the criterion they have,
        // and the parent position is not touched for any type.
        if (!entry) {
            const int32_t type = RWRequire(object, "sort object")->Type();
            if (type == server::kTypeCustomGroup) criterion_ = Variant(int32_t{1});
            if (type == server::kTypeAttribute || type == server::kTypeConsolidation) criterion_ = Variant();
            ascending_ = true;
            return RWStatus::Done;
        }
        const int32_t sortType = entry->SortType();
        for (const EntryRow& row : kEntries) {
            if (row.sortType != sortType) continue;
            switch (row.criterion) {
                case EntryCriterion::Form: criterion_ = FormCriterion(entry); break;
                case EntryCriterion::Empty: criterion_ = Variant(); break;
                case EntryCriterion::CustomGroup:
                    criterion_ = Variant(EntryFace<ISortEntry>(entry)->CriterionNumber());
                    // Only a custom group's entry carries a parent position; the other sort types
                    // leave the current one in place.
                    parentPosition_ = EntryFace<ISortEntry2>(entry)->ParentPosition();
                    break;
            }
        }
        // Read for every sort type, with or without a row above; true means ascending, as Save
        // writes it.
        ascending_ = entry->Direction();
        return RWStatus::Done;
    });
}

Variant CRWSort::FormCriterion(const std::shared_ptr<ISortSource>& entry) {
    auto form = RWRequire(entry, "sort entry")->Form();
    return form ? Variant(UnknownPtr(std::move(form))) : Variant();
}

void CRWSort::Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto& object = RWRequire(vkbObject_, "sort object");
        const int32_t type = object->Type();
        for (const SaveRow& row : kSaves) {
            if (row.objectType != type) continue;
            // Must come before the Add below: once the entry is in the server's list, nothing here
            // takes it out again.
            if (row.check) row.check(object);
            const auto entry = RWRequire(RWRequire(sortList, "sort list")->Add(row.addedAs, 0), "sort entry");
            // The fill may replace the sort type given to Add: an attribute is added as 3 and
            // becomes 2 when the sort has a form.
            row.fill(entry, SaveArgs{object, criterion_, parentPosition_});
            entry->SetDirection(ascending_);
            return RWStatus::Done;
        }
        // Reached only when no row of kSaves has the object's type.
        throw RWError(5, Message(kUnsortableMessage));
    });
}

void CRWSort::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        const auto& object = RWRequire(vkbObject_, "sort object");
        const int32_t type = object->Type();
        // What can fail is settled before anything is written.
        std::string criterion;
        if (!criterion_.IsEmpty()) {
            // Only custom groups and attributes have criteria to write.
            if (type != server::kTypeCustomGroup && type != server::kTypeAttribute)
                throw RWError(errors::InvalidProcedureCall,
                              "The sort " + id_ + " holds a criterion its object of type " + std::to_string(type) +
                                  " cannot keep");
            criterion = RWGetAttrXML("aCr", CriterionText(criterion_));
        }
        RWXMLWriter xml(buffer, errorInfo);
        xml.Text("<eS").Attribute("aID", id_);
        // Validity, direction and position are written only when they differ from True, ascending
        // and 1. A valid ascending metric sort at position 1 gets just "aID", "aOID" and "aOT".
        // Both XML readers leave "aIV" alone, so validity after a read stays as it was until
        // Validate or SetIsValid changes it.
        if (!isValid_) xml.Attribute("aIV", std::string_view("False"));
        xml.Attribute("aOID", std::string_view(object->ID())).Attribute("aOT", type).Text(criterion);
        if (!ascending_) xml.Attribute("aA", std::string_view("False"));
        if (parentPosition_ != 1) xml.Attribute("aPP", parentPosition_);
        return xml.Text("/>").Status();
    });
}

void CRWSort::GetVKBObjectFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetVKBObjectFromXML", errorInfo, status, [&] {
        // A sort that already has an object keeps it, whatever "aOID" names.
        if (vkbObject_) return RWStatus::Done;
        Variant id;
        Variant type;
        RWGetXMLAttribute(id, element, "aOID");
        RWGetXMLAttribute(type, element, "aOT");
        auto& document = Document();
        std::shared_ptr<IServerObject> object;
        const auto source = RWRequire(document.VKBSession(), "session")->ObjectSource();
        if (RWFindVKBObjectInSource(source, id.ToString(), type.ToLong(), object, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // Derived metrics live in the datasets' definitions, so they are looked for there when the
        // server's object source does not have the ID. An object found in neither place leaves
        // null with status Done; CriterionFromXML then raises if the element has an "aCr".
        if (!object) {
            std::shared_ptr<IDatasetDefinition> entry;
            RWRequire(document.Datasets(), "datasets")->FindDerivedMetric(id.ToString(), object, entry);
        }
        vkbObject_ = std::move(object);
        return RWStatus::Done;
    });
}

void CRWSort::CriterionFromXML(CRWDocument& document, const std::shared_ptr<CRWLayout>& layout,
                               const XMLDOMElement& element, const std::shared_ptr<IServerObject>& object,
                               Variant& criterion) {
    Variant text;
    if (!RWGetXMLAttribute(text, element, "aCr") || text.ToString().empty()) return;
    const int32_t type = RWRequire(object, "sort object")->Type();
    if (type == server::kTypeCustomGroup) {
        // Stays text, so "2" is not turned into a number until Save converts it.
        criterion = text;
        return;
    }
    if (type != server::kTypeAttribute) return;
    RWFormCollection forms;
    ErrorInfoPtr errorInfo;
    // A null layout or a layout without default dataset is passed on as a null dataset instead of
    // raising here.
    const auto dataset = layout ? layout->DefaultDataset() : nullptr;
    if (!RWGetAttributeForms(document, dataset ? dataset->Object() : nullptr, QueryInterface<IAttribute>(object),
                             forms, errorInfo)) {
        return;
    }
    const std::string id = text.ToString();
    for (int32_t position = 1; position <= forms.Count(); ++position) {
        const auto& form = forms.Item(position);
        if (form->Object() && form->Object()->ID() == id) {
            criterion = Variant(UnknownPtr(form));
            return;
        }
    }
    // Only an Empty criterion goes on to the server search. LoadFromXML passes the sort's current
    // criterion, which then survives an unknown form ID; RestoreFromXML passes an Empty one, so
    // its search always goes on.
    if (!criterion.IsEmpty()) return;
    // A form the working set no longer offers is looked for among the server's objects; one
    // found nowhere leaves the sort without criterion.
    std::shared_ptr<IServerObject> found;
    const auto source = RWRequire(document.VKBSession(), "session")->ObjectSource();
    // The status is not looked at: a failed search and an unknown ID both leave the object null
    // and the criterion Empty.
    RWFindVKBObjectInSource(source, id, server::kTypeForm, found, errorInfo);
    if (!found) return;
    // The server's object of a form is not the form a sort entry takes: the attribute's own form
    // of that ID is kept when it has one, so that the sort saves with its form.
    const auto form = AttributeForm(QueryInterface<IAttribute>(object), id);
    criterion = form ? Variant(UnknownPtr(form)) : Variant(UnknownPtr(found));
}

void CRWSort::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // Converted before anything changes, so that a malformed value leaves the sort as it was.
        Variant value;
        // A missing "aA" or "aPP" keeps the present value, unlike in RestoreFromXML, which falls
        // back to the default.
        const bool ascending = RWGetXMLAttribute(value, element, "aA") ? value.ToBool() : ascending_;
        // Read as written, without the range the setter keeps.
        const int32_t parentPosition = RWGetXMLAttribute(value, element, "aPP") ? value.ToLong() : parentPosition_;
        RWStatus found = RWStatus::Failed;
        GetVKBObjectFromXML(element, errorInfo, found);
        if (found == RWStatus::Failed) return RWStatus::Failed;
        // Comes after the object search because the object's type decides how "aCr" is read, and
        // before the two assignments below so that a raise here leaves direction and position
        // alone.
        CriterionFromXML(Document(), Layout(), element, vkbObject_, criterion_);
        ascending_ = ascending;
        parentPosition_ = parentPosition;
        return RWStatus::Done;
    });
}

void CRWSort::RestoreFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RestoreFromXML", errorInfo, status, [&] {
        Variant value;
        // SaveToXML leaves defaults out, so a missing attribute means the default. For a sort now
        // descending at position 3, an element without "aA" and "aPP" brings back ascending and
        // position 1.
        const bool ascending = RWGetXMLAttribute(value, element, "aA") ? value.ToBool() : true;
        const int32_t parentPosition = RWGetXMLAttribute(value, element, "aPP") ? value.ToLong() : 1;
        const auto& object = RWRequire(vkbObject_, "sort object");
        // Checked before any member changes, since a criterion or position written for one object
        // has no meaning on another.
        if (!RWGetXMLAttribute(value, element, "aOID") || value.ToString() != object->ID())
            throw RWError(errors::InvalidProcedureCall, "The sort " + id_ + " is not on the object the element names");
        // Starts Empty and is assigned only after the reading is through: a missing "aCr" clears
        // the sort's criterion, while a raise leaves the old one in place.
        Variant criterion;
        CriterionFromXML(Document(), Layout(), element, object, criterion);
        criterion_ = criterion;
        ascending_ = ascending;
        parentPosition_ = parentPosition;
        return RWStatus::Done;
    });
}

void CRWSort::Terminate(TerminateMode mode) {
    // Locked before the weak pointer is reset below, as the registry is reached through the
    // document. A document already gone simply skips the removal.
    const auto document = document_.lock();
    if (mode != TerminateMode::WholeDocument && document && document->Storage()) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        // The outcome is dropped, so the references below are released even when the removal
        // reports a failure. The ID is kept, and ID() still answers afterwards.
        document->Storage()->Remove(id_, errorInfo, status);
    }
    document_.reset();
    vkbObject_.reset();
    criterion_ = Variant();
    layout_.reset();
    groupUnit_.reset();
}

}  // namespace rw
