/*
 * Ties one grouping object of a level to the sort that orders its groups. Construct stores the
 * document and ID that the registry lookups need; Load or LoadFromXML then registers a CRWSort
 * below the unit, and Save and SaveToXML pass their work to it. The unit keeps no pointer to its
 * sort or level but looks both up by ID on each call.
 */
#include "layout/CRWGroupUnit.h"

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
#include "layout/CRWGroupUnitsFace.h"
#include "layout/RWBandLookups.h"
#include "core/RWModelFace.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGroupUnit";

}  // namespace

void CRWGroupUnit::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                             RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWGroup> CRWGroupUnit::Group() {
    // Answers null instead of raising before Construct and after Terminate, which clears
    // document_. Sort keeps the same rule, so Terminate can call it on a unit that was never
    // bound.
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWGroup>(document_->Storage()->GetAncestor(id_, RWObjectType::Group));
}

std::shared_ptr<CRWSort> CRWGroupUnit::Sort() {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWSort>(RWFirstChildOfType(*document_->Storage(), id_, RWObjectType::Sort));
}

void CRWGroupUnit::Load(const std::shared_ptr<IGroupByUnit>& unit, const std::shared_ptr<ISortSource>& entry,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        const auto sort = RWNewChild<CRWSort>(RWBoundDocument(document_), id_, std::string(), errorInfo);
        if (!sort) return RWStatus::Failed;
        const auto object = RWRequire(unit, "group-by unit")->Object();
        // Without an entry the sort is given its object before CRWSort::Load runs; with one, the
        // object reaches it only as an argument of Load.
        if (!entry) sort->SetVKBObject(object);
        // A failure here leaves the new sort registered under the unit and skips Validate.
        if (RWCallFailed(errorInfo, *sort, &CRWSort::Load, object, entry)) return RWStatus::Failed;
        sort->Validate();
        return RWStatus::Done;
    });
}

void CRWGroupUnit::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        const XMLDOMElement sortElement = RWFirstElementBelow(element, "eS");
        // Raised before any sort is registered, so an element without "eS" adds nothing below the
        // unit.
        if (sortElement.IsNull()) throw RWError(errors::InvalidProcedureCall, "A group unit element needs its sort");
        Variant id;
        RWGetXMLAttributeDefault(id, sortElement, "aID", Variant(std::string()));
        const auto sort = RWNewChild<CRWSort>(RWBoundDocument(document_), id_, id.ToString(), errorInfo);
        return !sort || RWCallFailed(errorInfo, *sort, &CRWSort::LoadFromXML, sortElement) ? RWStatus::Failed
                                                                                          : RWStatus::Done;
    });
}

void CRWGroupUnit::Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        return RWCallFailed(errorInfo, *RWRequire(Sort(), "unit sort"), &CRWSort::Save, sortList) ? RWStatus::Failed
                                                                                                : RWStatus::Done;
    });
}

void CRWGroupUnit::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter writer(buffer, errorInfo);
        if (writer.Text("<eGU").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        // The sort writes to the same buffer between the two tags, which is what nests its element
        // inside "eGU".
        if (RWCallFailed(errorInfo, *RWRequire(Sort(), "unit sort"), &CRWSort::SaveToXML, buffer))
            return RWStatus::Failed;
        return writer.Text("</eGU>").Status();
    });
}

void CRWGroupUnit::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        // The sort goes first: it is found through the registry by this unit's ID, so the lookup
        // needs the unit still bound to its document.
        if (const auto sort = Sort()) sort->Terminate(mode);
        if (mode != TerminateMode::WholeDocument && document_ && document_->Storage())
            RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
        return 0;
    });
    // Stands outside the guarded block so that the unit lets go of the document even when a step
    // above failed.
    document_ = nullptr;
    EndLifetime();
}

std::shared_ptr<CRWGroupUnitFace> CRWGroupUnit::Face() { return RWFaceOf<CRWGroupUnitFace, CRWGroupUnit>(face_, document_, id_); }

UnknownPtr CRWGroupUnit::HostFace() { return Face(); }

}  // namespace rw
