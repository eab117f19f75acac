/*
 * Keeps an ordered list of sorts as children of one node in the document's registry, and moves
 * that list to and from XML and a server sort list. The object holds only its ID and weak
 * pointers, so reads go to the registry and see its current state. Construct must run first, since
 * it sets the document and the ID that the other methods look up. Removal goes through TakeOut,
 * while loading reads elements into plain entries before Add turns them into registered sorts.
 * ReplaceFromXML builds on those two steps so that it can put the old entries back.
 */
#include "data/CRWSorts.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "core/HostFaces.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSortsFace.h"
#include "layout/CRWLayout.h"
#include "platform/xml/XMLDOMDocument.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSorts";

// The object of that ID and type among the template units of the layout's default dataset; null,
// the failure reported, when the layout has no default dataset or its template cannot be read.
std::shared_ptr<IServerObject> GetVKBObjectFromDefaultDataSet(const std::shared_ptr<CRWLayout>& layout,
                                                              const std::string& objectId, int32_t objectType) {
    // The lookup swallows its failure because GetSortObjectFromXML treats null as "go on to the
    // next source"; an exception here would end that search. The report carries the name
    // CRWLayout, not kClass.
    return TracedReportAndSwallow("CRWLayout", "GetVKBObjectFromDefaultDataSet", std::shared_ptr<IServerObject>(), [&] {
        const auto dataset = RWRequire(RWRequire(layout, "layout")->DefaultDataset(), "default dataset");
        return dataset->GetVKBObjectFromTemplate(objectId, objectType);
    });
}

}  // namespace

CRWDocument& CRWSorts::Document() const { return RWLockDocument(document_); }

void CRWSorts::Construct(CRWDocument& document, const std::string& key, ErrorInfoPtr& errorInfo,
                         RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // The list does not keep its document alive. The document must already be owned by a
        // shared pointer, because weak_from_this gives an empty pointer otherwise and later calls
        // would find no document.
        document_ = document.weak_from_this();
        id_ = key.empty() ? document.NextID() : key;
        return RWStatus::Done;
    });
}

// The registry is asked on every call, so a count kept across an Add or a TakeOut is out of date.
int32_t CRWSorts::Count() { return RWRequire(Document().Storage(), "registry")->GetChildCount(id_); }

std::shared_ptr<CRWSort> CRWSorts::Item(int32_t index) {
    return QueryInterface<CRWSort>(RWRequire(Document().Storage(), "registry")->GetChildByIndex(id_, index));
}

std::shared_ptr<CRWSort> CRWSorts::ItemByID(const std::string& id) {
    return QueryInterface<CRWSort>(RWRequire(Document().Storage(), "registry")->GetChildByID(id_, id));
}

std::shared_ptr<IZEPIterator> CRWSorts::GetIterator() {
    return RWRequire(Document().Storage(), "registry")->GetChildren(id_);
}

std::shared_ptr<CRWLayout> CRWSorts::Layout() {
    return QueryInterface<CRWLayout>(RWRequire(Document().Storage(), "registry")->GetAncestor(id_, RWObjectType::Layout));
}

// The sort is constructed, registered under this list's ID, and only then given its values and
// validated. Callers such as Refill see a failure as null, not as an exception.
std::shared_ptr<CRWSort> CRWSorts::Add(const std::shared_ptr<IServerObject>& object, const Variant& criterion,
                                       bool ascending, int32_t parentPosition) {
    return TracedReportAndSwallow(kClass, "Add", std::shared_ptr<CRWSort>(), [&]() -> std::shared_ptr<CRWSort> {
        auto& document = Document();
        auto sort = std::make_shared<CRWSort>();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        sort->Construct(document, {}, errorInfo, status);
        if (status == RWStatus::Failed) return nullptr;
        RWRequire(document.Storage(), "registry")->Add1(sort, id_, errorInfo, status);
        if (status == RWStatus::Failed) return nullptr;
        sort->SetVKBObject(object);
        sort->SetCriterion(criterion);
        sort->SetAscending(ascending);
        sort->SetParentPosition(parentPosition);
        sort->Validate();
        return sort;
    });
}

std::shared_ptr<CRWSort> CRWSorts::Own(const std::string& id) {
    auto sort = ItemByID(id);
    if (!sort) throw RWError(5, "The list has no sort " + id);
    return sort;
}

void CRWSorts::TakeOut(CRWSort& sort) {
    // The ID is copied before the sort is terminated, as the check and the error text below still
    // need it.
    const std::string id = sort.ID();
    // Terminating a sort takes it out of the registry; it is not removed a second time.
    sort.Terminate(TerminateMode::Sort);
    // Index 0 means that the registry no longer lists the ID under this list. Refill relies on
    // this check: its loop takes out the first sort until none is left, and would never end if a
    // sort stayed without an error.
    if (Document().Storage()->GetChildIndex(id_, id) != 0) {
        throw RWError(5, "The sort " + id + " could not be taken out of the registry");
    }
}

void CRWSorts::Remove(const Variant& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&] {
        // Own raises when the ID is unknown, so the trial write and the removal run only for a
        // sort of this list.
        const auto sort = Own(id.ToString());
        // A sort that cannot be written cannot be taken back by undo, so it stays.
        CRWStringConcatenator scratch;
        // Only the outcome of this trial write counts; the text in scratch is thrown away. The
        // write has to come before TakeOut, because a terminated sort could not be kept after a
        // failure.
        RWStatus written = RWStatus::Failed;
        sort->SaveToXML(scratch, errorInfo, written);
        if (written == RWStatus::Failed) return RWStatus::Failed;
        TakeOut(*sort);
        return RWStatus::Done;
    });
}

void CRWSorts::Drop(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Drop", errorInfo, status, [&] {
        TakeOut(*Own(id));
        return RWStatus::Done;
    });
}

void CRWSorts::Clear(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Clear", errorInfo, status, [&] {
        const auto& storage = RWRequire(Document().Storage(), "registry");
        // The first child is asked for afresh each round because every removal moves the next sort
        // to the front; an empty ID means none is left. Returning on failure also ends the loop,
        // since the sort that stayed would be first again.
        for (std::string first = storage->GetFirstChildID(id_); !first.empty(); first = storage->GetFirstChildID(id_)) {
            RWStatus removed = RWStatus::Failed;
            Remove(Variant(first), errorInfo, removed);
            if (removed == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWSorts::Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        // The server list is emptied before the first sort is written, so saving twice does not
        // double the entries.
        RWRequire(sortList, "sort list")->Clear();
        const auto sorts = RWRequire(GetIterator(), "iterator");
        while (sorts->MoveNext()) {
            RWStatus saved = RWStatus::Failed;
            RWRequire(QueryInterface<CRWSort>(sorts->Current()), "sort")->Save(sortList, errorInfo, saved);
            if (saved == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWSorts::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWStatus step = RWStatus::Failed;
        buffer.Append("<eSs" + RWGetAttrXML("aID", Variant(id_)) + ">", errorInfo, step);
        const auto sorts = RWRequire(GetIterator(), "iterator");
        // The status of the last write steers the loop. Once a step fails, no further sort is
        // fetched and the closing tag is left out, so the buffer then holds an unfinished element
        // that the caller must not use.
        while (step != RWStatus::Failed && sorts->MoveNext()) {
            RWRequire(QueryInterface<CRWSort>(sorts->Current()), "sort")->SaveToXML(buffer, errorInfo, step);
        }
        if (step != RWStatus::Failed) buffer.Append("</eSs>", errorInfo, step);
        return step;
    });
}

// Asks three sources in turn, each only when the one before gave nothing: the default dataset's
// template, the session's object source, then the derived metrics. Finding nothing at all still
// answers Done with a null object.
void CRWSorts::GetSortObjectFromXML(const XMLDOMElement& element, std::shared_ptr<IServerObject>& object,
                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetSortObjectFromXML", errorInfo, status, [&] {
        object = nullptr;
        Variant id;
        Variant type;
        RWGetXMLAttribute(id, element, "aOID");
        RWGetXMLAttribute(type, element, "aOT");
        auto& document = Document();
        object = GetVKBObjectFromDefaultDataSet(Layout(), id.ToString(), type.ToLong());
        if (!object) {
            // A failing search is passed over: the derived metrics are asked next.
            ErrorInfoPtr ignored;
            // Only the search itself may fail unnoticed. A missing session raises here and ends
            // the method before the derived metrics are asked.
            const auto source = RWRequire(document.VKBSession(), "session")->ObjectSource();
            RWFindVKBObjectInSource(source, id.ToString(), type.ToLong(), object, ignored);
        }
        if (!object) {
            std::shared_ptr<IDatasetDefinition> entry;
            // Derived metrics are looked up by ID alone; the type from the element plays no part.
            RWRequire(document.Datasets(), "datasets")->FindDerivedMetric(id.ToString(), object, entry);
        }
        return RWStatus::Done;
    });
}

void CRWSorts::GetSortPropsFromXML(const XMLDOMElement& element, std::shared_ptr<IServerObject>& object,
                                   Variant& criterion, bool& ascending, int32_t& parentPosition,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetSortPropsFromXML", errorInfo, status, [&] {
        // The outputs get their defaults first, so a failed read does not leave values from an
        // earlier element in them.
        object = nullptr;
        criterion = Variant();
        ascending = true;
        parentPosition = 1;
        RWStatus found = RWStatus::Failed;
        GetSortObjectFromXML(element, object, errorInfo, found);
        if (found == RWStatus::Failed) return RWStatus::Failed;
        // The object has to be found before this call, because the criterion is read with it.
        CRWSort::CriterionFromXML(Document(), Layout(), element, object, criterion);
        Variant value;
        // An element without "aA" sorts ascending, and one without "aPP" gets parent position 1.
        RWGetXMLAttributeDefault(value, element, "aA", Variant(true));
        ascending = value.ToBool();
        RWGetXMLAttributeDefault(value, element, "aPP", Variant(int32_t{1}));
        parentPosition = value.ToLong();
        return RWStatus::Done;
    });
}

void CRWSorts::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // All elements are read before the first Add, so the list does not change while reading is
        // still going on.
        for (const SortEntry& entry : ReadEntries(element))
            Add(entry.object, entry.criterion, entry.ascending, entry.parentPosition);
        return RWStatus::Done;
    });
}

std::vector<CRWSorts::SortEntry> CRWSorts::ReadEntries(const XMLDOMElement& element) {
    std::vector<SortEntry> entries;
    for (const XMLDOMElement& sortElement : element.GetElementsByTagName("eS")) {
        SortEntry entry;
        // Each element has its own error and status, so one that fails is left out and the rest
        // are still read. Entries therefore can be fewer than the "eS" elements.
        ErrorInfoPtr skipped;
        RWStatus read = RWStatus::Failed;
        GetSortPropsFromXML(sortElement, entry.object, entry.criterion, entry.ascending, entry.parentPosition, skipped,
                            read);
        if (read == RWStatus::Done) entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<CRWSorts::SortEntry> CRWSorts::Entries() {
    std::vector<SortEntry> entries;
    // Registry positions start at 1, so the loop runs up to and including the count.
    for (int32_t index = 1, count = Count(); index <= count; ++index) {
        const auto sort = Item(index);
        entries.push_back({sort->VKBObject(), sort->Criterion(), sort->Ascending(), sort->ParentPosition()});
    }
    return entries;
}

// Uses TakeOut and not Remove, so a sort that cannot be written as XML does not block the refill.
// After false, the entries made so far are still in the list, and the caller must clear them by
// refilling again.
bool CRWSorts::Refill(const std::vector<SortEntry>& entries) {
    while (const auto first = Item(1)) TakeOut(*first);
    for (const SortEntry& entry : entries)
        if (!Add(entry.object, entry.criterion, entry.ascending, entry.parentPosition)) return false;
    return true;
}

void CRWSorts::ReplaceFromXML(const std::string& sortsXml, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ReplaceFromXML", errorInfo, status, [&] {
        XMLDOMDocument xml;
        xml.Load(sortsXml);
        const auto lists = xml.GetElementsByTagName("eSs");
        if (lists.empty()) throw RWError(5, "The text holds no sort list");
        // Both the new and the old entries are read before the list changes, so a failure up to
        // here leaves it as it was. An "eSs" element without sorts gives no entries and so empties
        // the list.
        const std::vector<SortEntry> replacement = ReadEntries(lists.front());
        const std::vector<SortEntry> old = Entries();
        try {
            // Suppose the list holds A and B and the text holds C and D, but D cannot be made.
            // This call takes out A and B, adds C and answers false; Refill(old) then takes out C
            // and adds A and B. The restored sorts are new objects, so pointers to the earlier
            // ones no longer refer to members of the list.
            if (Refill(replacement)) return RWStatus::Done;
        } catch (...) {
            Refill(old);
            throw;
        }
        Refill(old);
        throw RWError(5, "A sort of the list could not be made");
    });
}

void CRWSorts::Terminate(TerminateMode mode) {
    // The weak pointer is locked directly, not through Document(), which raises when the document
    // is gone. The local pointer also keeps the document alive until the sorts have been
    // terminated.
    const auto document = document_.lock();
    TracedReportAndSwallow(kClass, "Terminate", false, [&] {
        if (!document || !document->Storage()) return false;
        const auto& storage = document->Storage();
        // The sorts are collected before any is terminated, because terminating one can take it
        // out of the registry and shift the rest. With three sorts, losing the first would put the
        // third at index 2, and the second would be skipped.
        std::vector<std::shared_ptr<CRWSort>> sorts;
        for (int32_t index = 1, count = storage->GetChildCount(id_); index <= count; ++index) {
            if (auto sort = QueryInterface<CRWSort>(storage->GetChildByIndex(id_, index))) sorts.push_back(std::move(sort));
        }
        for (const auto& sort : sorts) sort->Terminate(mode);
        if (mode != TerminateMode::WholeDocument) {
            ErrorInfoPtr errorInfo;
            RWStatus status = RWStatus::Failed;
            storage->Remove(id_, errorInfo, status);
        }
        return true;
    });
    // This stands outside the trapped block so that the link is cut even after a failure. A second
    // Terminate then finds no document and leaves the registry alone.
    document_.reset();
}

// The face is built from a shared pointer to the list, so the list remembers it only weakly; two
// strong pointers could keep each other alive.
std::shared_ptr<CRWSortsFace> CRWSorts::Face() { return RWHandOutFace(face_, shared_from_this()); }

// Check the status before using the text: when a sort cannot be written, whatever was appended up
// to then is still returned.
std::string RWSortsXML(CRWSorts& sorts, ErrorInfoPtr& errorInfo, RWStatus& status) {
    CRWStringConcatenator buffer;
    sorts.SaveToXML(buffer, errorInfo, status);
    return buffer.TakeString();
}

}  // namespace rw
