/*
 * Manages the units of a group-by level as registry children of one collection object, and moves
 * them between the registry, the server definition and XML. The class has no list of its own:
 * counting, lookups and walks ask the registry under id_, so Construct must have set the document
 * and ID first. Load and LoadFromXML build units in the registry, while AddFromXML also hands the
 * new unit's object to the document manipulator. Save and SaveToXML walk the units in registry
 * order.
 */
#include "layout/CRWGroupUnits.h"

#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWSort.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnitsFace.h"
#include "layout/RWBandLookups.h"
#include "core/RWModelFace.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGroupUnits";

}  // namespace

void CRWGroupUnits::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

int32_t CRWGroupUnits::Count() {
    return document_ && document_->Storage() ? document_->Storage()->GetChildCount(id_) : 0;
}

std::shared_ptr<CRWGroupUnit> CRWGroupUnits::ItemByID(const std::string& id) {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWGroupUnit>(document_->Storage()->GetChildByID(id_, id));
}

std::shared_ptr<CRWGroupUnit> CRWGroupUnits::ItemByIndex(int32_t index) {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWGroupUnit>(document_->Storage()->GetChildByIndex(id_, index));
}

// Raises on a collection that is not bound, where Count answers 0 and the item lookups answer
// null. The callers in this class run it inside RunTraced or, in Terminate, behind a check of the
// document.
std::shared_ptr<IZEPIterator> CRWGroupUnits::GetIterator() {
    return RWRequire(RWBoundDocument(document_).Storage(), "object registry")->GetChildren(id_);
}

void CRWGroupUnits::Exists(const std::shared_ptr<IServerObject>& object, bool& found, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "Exists", errorInfo, status, [&] {
        const std::string wanted = RWRequire(object, "object")->ID();
        const auto units = GetIterator();
        while (units->MoveNext()) {
            const auto unit = QueryInterface<CRWGroupUnit>(units->Current());
            // A unit without a sort, or a sort without an object, is passed over and matches no
            // ID.
            const auto sort = unit ? unit->Sort() : nullptr;
            const auto unitObject = sort ? sort->VKBObject() : nullptr;
            if (unitObject && unitObject->ID() == wanted) {
                // Written only on a match; otherwise `found` keeps the value the caller passed in,
                // so it has to be set to false beforehand.
                found = true;
                break;
            }
        }
        return RWStatus::Done;
    });
}

void CRWGroupUnits::Load(const std::shared_ptr<IGroupByUnitList>& units, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        RWRequire(units, "group-by units");
        const auto entries = units->Sorts();
        // A unit list without sorts counts as zero entries, so each unit is then loaded with a
        // null entry.
        const int32_t entryCount = entries ? entries->Count() : 0;
        for (int32_t position = 1; position <= units->Count(); ++position) {
            const auto unit = RWNewChild<CRWGroupUnit>(RWBoundDocument(document_), id_, std::string(), errorInfo);
            // Units and sort entries are paired by position, counted from 1. With three units and
            // two entries, units 1 and 2 get their entries and unit 3 gets null, which gives it
            // its object's default order.
            const auto entry = position <= entryCount ? entries->Item(position) : nullptr;
            if (!unit || RWCallFailed(errorInfo, *unit, &CRWGroupUnit::Load, units->Item(position), entry))
                return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWGroupUnits::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // The search covers every depth below the element and yields matches in document order, so
        // units are made in the order they were written.
        for (const XMLDOMElement& unitElement : element.GetElementsByTagName("eGU")) {
            Variant id;
            // A missing "aID" reads as an empty string, for which CRWGroupUnit::Construct takes
            // the document's next ID; a saved one brings the unit back under its old ID.
            RWGetXMLAttributeDefault(id, unitElement, "aID", Variant(std::string()));
            const auto unit = RWNewChild<CRWGroupUnit>(RWBoundDocument(document_), id_, id.ToString(), errorInfo);
            if (!unit || RWCallFailed(errorInfo, *unit, &CRWGroupUnit::LoadFromXML, unitElement))
                return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWGroupUnits::AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWGroupUnit>& unit,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddFromXML", errorInfo, status, [&] {
        Variant id;
        RWGetXMLAttributeDefault(id, element, "aID", Variant(std::string()));
        auto& document = RWBoundDocument(document_);
        // The unit is registered before it is read, because LoadFromXML registers the sort below
        // the unit's own ID.
        const auto made = RWNewChild<CRWGroupUnit>(RWBoundDocument(document_), id_, id.ToString(), errorInfo);
        if (!made) return RWStatus::Failed;
        const auto level = QueryInterface<CRWGroup>(RWRequire(document.Storage(), "object registry")->GetParent(id_));
        // Starts as failed so that a failed read, which skips the manipulator, takes the same way
        // out as a failed status from the manipulator.
        RWStatus added = RWStatus::Failed;
        if (!RWCallFailed(errorInfo, *made, &CRWGroupUnit::LoadFromXML, element)) {
            const auto sort = made->Sort();
            // Comes after the read because the object to add is taken from the sort the read has
            // just made. The level is named to the manipulator by its COMKey.
            RWRequire(document.DocumentManipulator(false), "document manipulator")
                ->ManipAddUnitToGroup(sort ? sort->VKBObject() : nullptr, RWRequire(level, "group level")->COMKey(),
                                      errorInfo, added);
        }
        if (added == RWStatus::Failed) {
            // Takes the unit and its sort out of the registry again. The mode matters: with
            // WholeDocument the unit would skip its own removal.
            made->Terminate(TerminateMode::GroupLevel);
            return RWStatus::Failed;
        }
        // Set only on success, so a failed call leaves the caller's pointer as it was.
        unit = made;
        return RWStatus::Done;
    });
}

void CRWGroupUnits::Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        // Each unit adds an entry to the list, so it has to be emptied first. Without this, saving
        // two units twice would leave four entries, and Load, which pairs by position, would read
        // the older two.
        RWRequire(sortList, "sort list")->Clear();
        const auto units = GetIterator();
        while (units->MoveNext()) {
            const auto unit = QueryInterface<CRWGroupUnit>(units->Current());
            if (unit && RWCallFailed(errorInfo, *unit, &CRWGroupUnit::Save, sortList)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWGroupUnits::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter writer(buffer, errorInfo);
        // The collection's own ID goes on the outer tag; each unit then writes its element into
        // the same buffer before the closing tag.
        if (writer.Text("<eGUs").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        const auto units = GetIterator();
        while (units->MoveNext()) {
            const auto unit = QueryInterface<CRWGroupUnit>(units->Current());
            if (unit && RWCallFailed(errorInfo, *unit, &CRWGroupUnit::SaveToXML, buffer)) return RWStatus::Failed;
        }
        return writer.Text("</eGUs>").Status();
    });
}

void CRWGroupUnits::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (document_ && document_->Storage()) {
            // The units leave the registry while they are walked: collect them first.
            std::vector<std::shared_ptr<CRWGroupUnit>> units;
            const auto children = GetIterator();
            while (children->MoveNext())
                if (auto unit = QueryInterface<CRWGroupUnit>(children->Current())) units.push_back(std::move(unit));
            // Units go before the collection, since they are its children and were found under its
            // ID.
            for (const auto& unit : units) unit->Terminate(mode);
            RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
        }
        return 0;
    });
    // Done even when a step above failed; from here on Count answers 0 and the item lookups answer
    // null.
    document_ = nullptr;
    EndLifetime();
}

std::shared_ptr<CRWGroupUnitsFace> CRWGroupUnits::Face() { return RWFaceOf<CRWGroupUnitsFace, CRWGroupUnits>(face_, document_, id_); }

}  // namespace rw
