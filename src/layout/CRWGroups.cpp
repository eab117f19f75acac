#include "layout/CRWGroups.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWLayout.h"
#include "layout/RWBandLookups.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGroups";
constexpr int32_t kAnySubtype = -1;

// The server objects a level may group by: type, and the subtype it needs.
struct GroupableKind {
    int32_t type;
    int32_t subtype;
};

constexpr GroupableKind kGroupableKinds[] = {
    {12, kAnySubtype},  // attribute
    {47, kAnySubtype},  // consolidation
    {1, 257},           // custom group
};

bool IsGroupable(const IServerObject& object) {
    const int32_t type = object.Type();
    for (const auto& kind : kGroupableKinds) {
        if (kind.type == type && (kind.subtype == kAnySubtype || kind.subtype == object.Subtype())) return true;
    }
    return false;
}

[[noreturn]] void NotYet(const char* what) {
    throw RWError(errors::InvalidProcedureCall, std::string("Group-by levels cannot be ") + what + " yet");
}

// Whether some dataset of the document holds the object.
RWStatus AnyDatasetHolds(CRWDocument& document, const std::shared_ptr<IServerObject>& object, bool& holds,
                         ErrorInfoPtr& errorInfo) {
    std::shared_ptr<IZEPIterator> datasets;
    if (RWCallFailed(errorInfo, *RWRequire(document.Datasets(), "datasets"), &CRWDatasets::GetIterator, datasets))
        return RWStatus::Failed;
    while (!holds && datasets->MoveNext()) {
        const auto dataset = QueryInterface<CRWDataset>(datasets->Current());
        holds = dataset && dataset->Exists(object);
    }
    return RWStatus::Done;
}

}  // namespace

void CRWGroups::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWGroupsFace> CRWGroups::Face() { return RWFaceOf<CRWGroupsFace, CRWGroups>(face_, document_, id_); }

// ---- Lookups ----

std::shared_ptr<CRWLayout> CRWGroups::Layout() {
    if (auto cached = layout_.lock()) return cached;
    auto found = RWParentOfType<CRWLayout>(document_, id_, RWObjectType::Layout);
    layout_ = found;
    return found;
}

std::shared_ptr<CRWGroup> CRWGroups::GetChild() {
    if (!document_ || !document_->Storage()) return nullptr;
    const auto first = document_->Storage()->GetFirstChild(id_);
    return first && first->ObjectType() == RWObjectType::Group ? QueryInterface<CRWGroup>(first) : nullptr;
}

std::shared_ptr<CRWBody> CRWGroups::GetBody() {
    if (!document_ || !document_->Storage()) return nullptr;
    const auto first = document_->Storage()->GetFirstChild(id_);
    return first && first->ObjectType() == RWObjectType::Body ? QueryInterface<CRWBody>(first) : nullptr;
}

std::shared_ptr<CRWGroup> CRWGroups::Item(const std::string& id) {
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    const auto object = storage.GetObject(id);
    if (!object) return nullptr;
    auto level = QueryInterface<CRWGroup>(object);
    if (!level) throw RWError(errors::TypeMismatch, "Object " + id + " is no group-by level");
    for (std::string parent = storage.GetParentID(id); !parent.empty(); parent = storage.GetParentID(parent)) {
        if (parent == id_) return level;
    }
    return nullptr;
}

int32_t CRWGroups::Count() {
    std::shared_ptr<CRWGroupsIterator> levels;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    GetIterator(levels, errorInfo, status);
    return status == RWStatus::Failed || !levels ? 0 : levels->Count();
}

void CRWGroups::GetIterator(std::shared_ptr<CRWGroupsIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        auto made = std::make_shared<CRWGroupsIterator>();
        if (RWCallFailed(errorInfo, *made, &CRWGroupsIterator::Initialize, RWBoundDocument(document_), *this))
            return RWStatus::Failed;
        iterator = made;
        return RWStatus::Done;
    });
}

void CRWGroups::Exists(const std::shared_ptr<IServerObject>& object, bool& exists, ErrorInfoPtr& errorInfo,
                       RWStatus& status) {
    RunTraced(kClass, "Exists", errorInfo, status, [&] {
        const std::string wanted = RWRequire(object, "grouping object")->ID();
        // Only the first unit of each level counts.
        for (auto level = GetChild(); level; level = level->Child()) {
            const auto units = level->Units();
            const auto unit = units && units->Count() > 0 ? units->ItemByIndex(1) : nullptr;
            const auto sort = unit ? unit->Sort() : nullptr;
            const auto grouped = sort ? sort->VKBObject() : nullptr;
            if (grouped && grouped->ID() == wanted) {
                exists = true;
                break;
            }
        }
        return RWStatus::Done;
    });
}

void CRWGroups::CanAdd(const std::string&, const std::shared_ptr<IServerObject>& object, bool& canAdd,
                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CanAdd", errorInfo, status, [&] {
        canAdd = false;
        auto& document = RWBoundDocument(document_);
        const auto layout = RWRequire(Layout(), "layout");
        const auto body = layout->Body();
        const auto sorts = body ? body->Sorts() : nullptr;
        const bool empty = !GetChild() && (!sorts || sorts->Count() == 0);
        if (!empty) {
            bool exists = false;
            if (RWCallFailed(errorInfo, *this, &CRWGroups::Exists, object, exists)) return RWStatus::Failed;
            if (exists) return RWStatus::Done;
        }
        if (!IsGroupable(*RWRequire(object, "grouping object"))) return RWStatus::Done;
        if (empty) return AnyDatasetHolds(document, object, canAdd, errorInfo);
        // A layout with levels or sorts but no default dataset has nothing the object could come from.
        const auto dataset = layout->DefaultDataset();
        canAdd = dataset && dataset->Exists(object);
        return RWStatus::Done;
    });
}

// ---- Persistence ----

void CRWGroups::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto children = RWRequire(RWBoundDocument(document_).Storage(), "object registry")->GetChildren(id_);
        while (children->MoveNext()) {
            const auto child = QueryInterface<IRWObject>(children->Current());
            if (const auto body = QueryInterface<CRWBody>(child)) {
                if (RWCallFailed(errorInfo, *body, &CRWBody::Save)) return RWStatus::Failed;
            } else if (const auto level = QueryInterface<CRWGroup>(child)) {
                if (RWCallFailed(errorInfo, *level, &CRWGroup::Save)) return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

void CRWGroups::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<eGs").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        std::shared_ptr<CRWBody> body = GetBody();
        for (auto level = GetChild(); level; level = level->Child()) {
            if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveToXML, int32_t{-1}, buffer)) return RWStatus::Failed;
            if (const auto inner = level->Body()) body = inner;
        }
        if (body && RWCallFailed(errorInfo, *body, &CRWBody::SaveToXML, buffer)) return RWStatus::Failed;
        return xml.Text("</eGs>").Status();
    });
}

void CRWGroups::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (!document_ || !document_->Storage()) return 0;
        auto& storage = *document_->Storage();
        std::vector<std::shared_ptr<IRWObject>> children;
        const auto walk = storage.GetChildren(id_);
        while (walk->MoveNext()) children.push_back(QueryInterface<IRWObject>(walk->Current()));
        for (const auto& child : children) {
            if (const auto body = QueryInterface<CRWBody>(child)) body->Terminate(mode);
            else if (const auto level = QueryInterface<CRWGroup>(child)) level->Terminate(mode);
        }
        if (mode != TerminateMode::WholeDocument) RWCallIgnoringStatus(storage, &CRWStorage::Remove, id_);
        return 0;
    });
    document_ = nullptr;
    layout_.reset();
}

// ---- Edits ----

void CRWGroups::AddGroupAsRoot(const std::string&, const std::shared_ptr<IServerObject>&, std::shared_ptr<CRWGroup>&,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddGroupAsRoot", errorInfo, status, [&]() -> RWStatus { NotYet("added"); });
}

void CRWGroups::AddGroupAsRelative(const std::string&, const std::shared_ptr<IServerObject>&, const std::string&,
                                   int32_t, std::shared_ptr<CRWGroup>&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddGroupAsRelative", errorInfo, status, [&]() -> RWStatus { NotYet("added"); });
}

void CRWGroups::AddFromXML(const XMLDOMElement&, std::shared_ptr<CRWGroup>&, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "AddFromXML", errorInfo, status, [&]() -> RWStatus { NotYet("re-inserted"); });
}

void CRWGroups::Move(const std::string&, const std::string&, int32_t, const Variant&, ErrorInfoPtr& errorInfo,
                     RWStatus& status) {
    RunTraced(kClass, "Move", errorInfo, status, [&]() -> RWStatus { NotYet("moved"); });
}

void CRWGroups::Remove(const std::string&, const Variant&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&]() -> RWStatus { NotYet("removed"); });
}

}  // namespace rw
