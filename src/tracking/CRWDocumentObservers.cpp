#include "platform/com/ServiceCall.h"
#include "tracking/CRWDocumentObservers.h"

#include <array>
#include <iterator>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/IRWHostFaced.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPObservable.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocumentObservers";

// One row per event, in the order of the ids: the member that fires it, the names of its
// parameters in the order they are added, and whether firing it marks the document changed.
struct EventRow {
    RWDocumentEvent event;
    const char* member;
    std::array<const char*, 2> params;
    bool marksDirty;
};

using E = RWDocumentEvent;
constexpr EventRow kEvents[] = {
    {E::AddDatasets, "OnAddDatasets", {"Objects"}, true},
    {E::AddFields, "OnAddFields", {"Objects"}, true},
    {E::AddGroups, "OnAddGroups", {"Objects"}, true},
    {E::AddLayouts, "OnAddLayouts", {"Objects"}, true},
    {E::AddSubsections, "OnAddSubsections", {"Objects"}, true},
    {E::SelectLayout, "OnSelectLayout", {"LayoutID"}, false},
    {E::ChangeCurrentPanel, "OnChangeCurrentPanel", {"ID"}, false},
    {E::ChangeDefaultDataset, "OnChangeDefaultDataset", {"LayoutID"}, true},
    {E::ChangeDocumentProps, "OnChangeDocumentProps", {"Props"}, true},
    {E::ChangeFieldsProps, "OnChangeFieldsProps", {"Objects", "Props"}, true},
    {E::ChangeGroupProps, "OnChangeGroupProps", {"ID", "Props"}, true},
    {E::ChangeLayoutProps, "OnChangeLayoutProps", {"ID", "Props"}, true},
    {E::ChangeSectionProps, "OnChangeSectionProps", {"ID", "Props"}, true},
    {E::ChangeSelection, "OnChangeSelection", {}, false},
    {E::ChangeSubsectionProps, "OnChangeSubsectionProps", {"ID", "Props"}, true},
    {E::ModifySections, "OnModifySections", {}, true},
    {E::MoveGroup, "OnMoveGroup", {"ID"}, true},
    {E::MoveLayout, "OnMoveLayout", {"ID"}, true},
    {E::RemoveDatasets, "OnRemoveDatasets", {"IDs"}, true},
    {E::RemoveFields, "OnRemoveFields", {"IDs"}, true},
    {E::RemoveGroups, "OnRemoveGroups", {"IDs"}, true},
    {E::RemoveLayouts, "OnRemoveLayouts", {"IDs"}, true},
    {E::RemoveSubsections, "OnRemoveSubsections", {"IDs"}, true},
};

constexpr bool RowsFollowTheIds() {
    for (size_t i = 0; i < std::size(kEvents); ++i) {
        if (static_cast<size_t>(kEvents[i].event) != i) return false;
    }
    return true;
}
static_assert(RowsFollowTheIds(), "one row per event, in the order of the ids");

const EventRow& Row(RWDocumentEvent event) { return kEvents[static_cast<size_t>(event)]; }

// Asked anew for every notification: the host may hand out a different object each time.
std::shared_ptr<IHostServices> HostServices() {
    const auto host = RWRequire(RWRuntime::Here().HostApplication(), "host application");
    return RWRequire(host->Services(), "host services");
}

INameValueListFactory& ListFactory() {
    return *RWRequire(RWRuntime::Here().ListFactory(), "list factory");
}

// Event parameters are ID texts, lists of IDs or property ids, and what the host reads of added or
// changed objects: their faces. The conversion is made here, for every event, so that no caller
// can hand the host a model object.
Variant Param(const std::string& id) { return Variant(id); }
Variant Param(const std::shared_ptr<IIdList>& ids) { return Variant(UnknownPtr(ids)); }
Variant Param(const std::shared_ptr<IPropertyIdList>& properties) {
    return Variant(UnknownPtr(properties));
}
// The collection's face stands for all its IDs at once: an edit over every field of a document
// hands the host one object, not one per field.
Variant Param(const std::shared_ptr<CRWFieldsCollection>& fields) {
    return Variant(UnknownPtr(fields ? fields->Face() : nullptr));
}
// A list of its own: the caller's list of models stays the caller's.
Variant Param(const std::shared_ptr<IObjectList>& objects) {
    if (!objects) return Variant(UnknownPtr());
    const auto faces = RWRequire(HostServices()->NewObjectList(), "object list");
    const int32_t count = objects->Count();
    for (int32_t at = 1; at <= count; ++at) faces->Add(RWHostFace(objects->Item(at)));
    return Variant(UnknownPtr(faces));
}

std::shared_ptr<IObjectList> ObjectListOf(const UnknownPtr& object) {
    auto list = RWRequire(HostServices()->NewObjectList(), "object list");
    list->Add(object);
    return list;
}

std::shared_ptr<IPropertyIdList> PropertyIdListOf(int32_t propertyId) {
    auto list = RWRequire(ListFactory().NewPropertyIdList(0), "property-id list");
    list->Add(propertyId);
    return list;
}

std::shared_ptr<IIdList> IdListOf(const std::string& id) {
    auto list = RWRequire(ListFactory().NewIdList(0), "ID list");
    list->Add(id);
    return list;
}

}  // namespace

IObserverRegistry& CRWDocumentObservers::Registry() const {
    return *RWRequire(registry_, "observer registry");
}

CRWDocument& CRWDocumentObservers::Document() const {
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

bool CRWDocumentObservers::Suppressed(RWDocumentEvent event) {
    if (!Registry().IsLocked()) return false;
    if (Row(event).marksDirty) ++droppedChanges_;
    return true;
}

template <class... Values>
void CRWDocumentObservers::Fire(RWDocumentEvent event, ErrorInfoPtr& errorInfo, RWStatus& status,
                                const Values&... values) {
    const EventRow& row = Row(event);
    // An observer may tear the document down, or drop the host's last hold on it, while it is
    // notified: the hub and the document stay alive until this member is done.
    const auto hub = weak_from_this().lock();
    RunTraced(kClass, row.member, errorInfo, status, [&] {
        if (Suppressed(event)) return RWStatus::Done;
        std::shared_ptr<INameValueList> params;  // null for an event without parameters
        if constexpr (sizeof...(Values) > 0) {
            params = RWRequire(ListFactory().NewList(), "parameter list");
            size_t name = 0;
            (params->Add(row.params[name++], Param(values)), ...);
        }
        auto notification =
            RWRequire(HostServices()->NewEvent(static_cast<int32_t>(event), params), "event");
        CRWDocument& document = Document();
        const auto registry = registry_;
        const auto face = document.Face();  // the host's face holds the document
        // Observers are the host's handlers: their calls are steps of this one even where the
        // library tells them of a change from inside a service's call.
        const NoServiceRunning handlers;
        registry->Fire(std::dynamic_pointer_cast<IZEPObservable>(face), notification);
        if (row.marksDirty) document.SetIsDirty(true);
        return RWStatus::Done;
    });
}

template <class Wrap>
void CRWDocumentObservers::Wrapped(RWDocumentEvent event, const char* procedure,
                                   ErrorInfoPtr& errorInfo, RWStatus& status, Wrap&& wrap) {
    const auto hub = weak_from_this().lock();  // as in Fire
    RunTraced(kClass, procedure, errorInfo, status, [&] {
        if (Suppressed(event)) return RWStatus::Done;
        RWStatus plural = RWStatus::Failed;
        wrap(plural);
        return plural == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

// Null when the collection cannot be made or filled; `errorInfo` then holds the callee's error.
std::shared_ptr<CRWFieldsCollection> CRWDocumentObservers::FieldCollectionOf(
    const std::string& fieldId, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<CRWFieldsCollection> fields;
    RWStatus made = RWStatus::Failed;
    Document().GetFieldsCollection(fields, errorInfo, made);
    if (made == RWStatus::Failed) return nullptr;
    RWRequire(fields, "field collection")->Add(fieldId, errorInfo, made);
    return made == RWStatus::Failed ? nullptr : fields;
}

void CRWDocumentObservers::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        registry_ = RWRequire(HostServices()->NewObserverRegistry(), "observer registry");
        return RWStatus::Done;
    });
}

int32_t CRWDocumentObservers::Lock() {
    int32_t cookie = 0;
    Registry().Lock(cookie);
    return cookie;
}

void CRWDocumentObservers::Unlock(int32_t cookie) { Registry().Unlock(cookie); }

void CRWDocumentObservers::LockNotifications(int32_t& cookie, ErrorInfoPtr& errorInfo,
                                             RWStatus& status) {
    RunTraced(kClass, "LockNotifications", errorInfo, status, [&] {
        cookie = Lock();
        return RWStatus::Done;
    });
}

void CRWDocumentObservers::UnlockNotifications(int32_t cookie, ErrorInfoPtr& errorInfo,
                                               RWStatus& status) {
    RunTraced(kClass, "UnlockNotifications", errorInfo, status, [&] {
        Unlock(cookie);
        return RWStatus::Done;
    });
}

void CRWDocumentObservers::MarkDirtyAfterDroppedChanges(int64_t mark) {
    if (droppedChanges_ != mark && document_) document_->SetIsDirty(true);
}

// ---- Added objects ----

void CRWDocumentObservers::OnAddDataset(const UnknownPtr& dataset, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    Wrapped(E::AddDatasets, "OnAddDataset", errorInfo, status, [&](RWStatus& plural) {
        OnAddDatasets(ObjectListOf(dataset), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnAddDatasets(const std::shared_ptr<IObjectList>& datasets,
                                         ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::AddDatasets, errorInfo, status, datasets);
}

void CRWDocumentObservers::OnAddField(const std::string& fieldId, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    Wrapped(E::AddFields, "OnAddField", errorInfo, status, [&](RWStatus& plural) {
        if (auto fields = FieldCollectionOf(fieldId, errorInfo)) {
            OnAddFields(fields, errorInfo, plural);
        }
    });
}

void CRWDocumentObservers::OnAddFields(const std::shared_ptr<CRWFieldsCollection>& fields,
                                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::AddFields, errorInfo, status, fields);
}

void CRWDocumentObservers::OnAddGroup(const UnknownPtr& group, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    Wrapped(E::AddGroups, "OnAddGroup", errorInfo, status, [&](RWStatus& plural) {
        OnAddGroups(ObjectListOf(group), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnAddGroups(const std::shared_ptr<IObjectList>& groups,
                                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::AddGroups, errorInfo, status, groups);
}

void CRWDocumentObservers::OnAddLayouts(const std::shared_ptr<IObjectList>& layouts,
                                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::AddLayouts, errorInfo, status, layouts);
}

void CRWDocumentObservers::OnAddSubsection(const UnknownPtr& subsection, ErrorInfoPtr& errorInfo,
                                           RWStatus& status) {
    Wrapped(E::AddSubsections, "OnAddSubsection", errorInfo, status, [&](RWStatus& plural) {
        OnAddSubsections(ObjectListOf(subsection), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnAddSubsections(const std::shared_ptr<IObjectList>& subsections,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::AddSubsections, errorInfo, status, subsections);
}

// ---- Current objects, selection and sections ----

void CRWDocumentObservers::OnChangeCurrentPanel(const std::string& panelId,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeCurrentPanel, errorInfo, status, panelId);
}

void CRWDocumentObservers::OnChangeDefaultDataset(const std::string& layoutId,
                                                  const std::string& /*datasetId*/,
                                                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeDefaultDataset, errorInfo, status, layoutId);
}

void CRWDocumentObservers::OnChangeSelection(ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeSelection, errorInfo, status);
}

void CRWDocumentObservers::OnModifySections(ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ModifySections, errorInfo, status);
}

void CRWDocumentObservers::OnSelectLayout(const std::string& layoutId, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    Fire(E::SelectLayout, errorInfo, status, layoutId);
}

void CRWDocumentObservers::OnMoveGroup(const std::string& groupId, ErrorInfoPtr& errorInfo,
                                       RWStatus& status) {
    Fire(E::MoveGroup, errorInfo, status, groupId);
}

void CRWDocumentObservers::OnMoveLayout(const std::string& layoutId, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    Fire(E::MoveLayout, errorInfo, status, layoutId);
}

// ---- Changed properties ----

void CRWDocumentObservers::OnChangeDocumentProp(int32_t propertyId, ErrorInfoPtr& errorInfo,
                                                RWStatus& status) {
    Wrapped(E::ChangeDocumentProps, "OnChangeDocumentProp", errorInfo, status,
            [&](RWStatus& plural) {
                OnChangeDocumentProps(PropertyIdListOf(propertyId), errorInfo, plural);
            });
}

void CRWDocumentObservers::OnChangeDocumentProps(const std::shared_ptr<IPropertyIdList>& properties,
                                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeDocumentProps, errorInfo, status, properties);
}

void CRWDocumentObservers::OnChangeFieldProp(int32_t propertyId, const std::string& fieldId,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::ChangeFieldsProps, "OnChangeFieldProp", errorInfo, status, [&](RWStatus& plural) {
        if (auto fields = FieldCollectionOf(fieldId, errorInfo)) {
            OnChangeFieldsProps(fields, PropertyIdListOf(propertyId), errorInfo, plural);
        }
    });
}

void CRWDocumentObservers::OnChangeFieldProps(const std::string& fieldId,
                                              const std::shared_ptr<IPropertyIdList>& properties,
                                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::ChangeFieldsProps, "OnChangeFieldProps", errorInfo, status, [&](RWStatus& plural) {
        if (auto fields = FieldCollectionOf(fieldId, errorInfo)) {
            OnChangeFieldsProps(fields, properties, errorInfo, plural);
        }
    });
}

void CRWDocumentObservers::OnChangeFieldsProp(const std::shared_ptr<CRWFieldsCollection>& fields,
                                              int32_t propertyId, ErrorInfoPtr& errorInfo,
                                              RWStatus& status) {
    Wrapped(E::ChangeFieldsProps, "OnChangeFieldsProp", errorInfo, status, [&](RWStatus& plural) {
        OnChangeFieldsProps(fields, PropertyIdListOf(propertyId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnChangeFieldsProps(const std::shared_ptr<CRWFieldsCollection>& fields,
                                               const std::shared_ptr<IPropertyIdList>& properties,
                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeFieldsProps, errorInfo, status, fields, properties);
}

void CRWDocumentObservers::OnChangeGroupProp(const std::string& groupId, int32_t propertyId,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::ChangeGroupProps, "OnChangeGroupProp", errorInfo, status, [&](RWStatus& plural) {
        OnChangeGroupProps(groupId, PropertyIdListOf(propertyId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnChangeGroupProps(const std::string& groupId,
                                              const std::shared_ptr<IPropertyIdList>& properties,
                                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeGroupProps, errorInfo, status, groupId, properties);
}

void CRWDocumentObservers::OnChangeLayoutProp(const std::string& layoutId, int32_t propertyId,
                                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::ChangeLayoutProps, "OnChangeLayoutProp", errorInfo, status, [&](RWStatus& plural) {
        OnChangeLayoutProps(layoutId, PropertyIdListOf(propertyId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnChangeLayoutProps(const std::string& layoutId,
                                               const std::shared_ptr<IPropertyIdList>& properties,
                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeLayoutProps, errorInfo, status, layoutId, properties);
}

void CRWDocumentObservers::OnChangeSectionProp(int32_t propertyId, const std::string& sectionId,
                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::ChangeSectionProps, "OnChangeSectionProp", errorInfo, status,
            [&](RWStatus& plural) {
                OnChangeSectionProps(sectionId, PropertyIdListOf(propertyId), errorInfo, plural);
            });
}

void CRWDocumentObservers::OnChangeSectionProps(const std::string& sectionId,
                                                const std::shared_ptr<IPropertyIdList>& properties,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeSectionProps, errorInfo, status, sectionId, properties);
}

void CRWDocumentObservers::OnChangeSubsectionProp(int32_t propertyId,
                                                  const std::string& subsectionId,
                                                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::ChangeSubsectionProps, "OnChangeSubsectionProp", errorInfo, status,
            [&](RWStatus& plural) {
                OnChangeSubsectionProps(subsectionId, PropertyIdListOf(propertyId), errorInfo,
                                        plural);
            });
}

void CRWDocumentObservers::OnChangeSubsectionProps(
    const std::string& subsectionId, const std::shared_ptr<IPropertyIdList>& properties,
    ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::ChangeSubsectionProps, errorInfo, status, subsectionId, properties);
}

// ---- Removed objects ----

void CRWDocumentObservers::OnRemoveDataset(const std::string& datasetId, ErrorInfoPtr& errorInfo,
                                           RWStatus& status) {
    Wrapped(E::RemoveDatasets, "OnRemoveDataset", errorInfo, status, [&](RWStatus& plural) {
        OnRemoveDatasets(IdListOf(datasetId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnRemoveDatasets(const std::shared_ptr<IIdList>& datasetIds,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::RemoveDatasets, errorInfo, status, datasetIds);
}

void CRWDocumentObservers::OnRemoveField(const std::string& fieldId, ErrorInfoPtr& errorInfo,
                                         RWStatus& status) {
    Wrapped(E::RemoveFields, "OnRemoveField", errorInfo, status, [&](RWStatus& plural) {
        OnRemoveFields(IdListOf(fieldId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnRemoveFields(const std::shared_ptr<IIdList>& fieldIds,
                                          ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::RemoveFields, errorInfo, status, fieldIds);
}

void CRWDocumentObservers::OnRemoveGroup(const std::string& groupId, ErrorInfoPtr& errorInfo,
                                         RWStatus& status) {
    Wrapped(E::RemoveGroups, "OnRemoveGroup", errorInfo, status, [&](RWStatus& plural) {
        OnRemoveGroups(IdListOf(groupId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnRemoveGroups(const std::shared_ptr<IIdList>& groupIds,
                                          ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::RemoveGroups, errorInfo, status, groupIds);
}

void CRWDocumentObservers::OnRemoveLayout(const std::string& layoutId, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    Wrapped(E::RemoveLayouts, "OnRemoveLayout", errorInfo, status, [&](RWStatus& plural) {
        OnRemoveLayouts(IdListOf(layoutId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnRemoveLayouts(const std::shared_ptr<IIdList>& layoutIds,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::RemoveLayouts, errorInfo, status, layoutIds);
}

void CRWDocumentObservers::OnRemoveSubsection(const std::string& subsectionId,
                                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    Wrapped(E::RemoveSubsections, "OnRemoveSubsection", errorInfo, status, [&](RWStatus& plural) {
        OnRemoveSubsections(IdListOf(subsectionId), errorInfo, plural);
    });
}

void CRWDocumentObservers::OnRemoveSubsections(const std::shared_ptr<IIdList>& subsectionIds,
                                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    Fire(E::RemoveSubsections, errorInfo, status, subsectionIds);
}

// ---- Registration and teardown ----

void CRWDocumentObservers::Register(const std::shared_ptr<IObserver>& observer,
                                    int32_t registration) {
    TracedReportAndSwallow(kClass, "Register", 0, [&] {
        Registry().Register(observer, registration);
        return 0;
    });
}

void CRWDocumentObservers::Unregister(int32_t registration) {
    TracedReportAndSwallow(kClass, "Unregister", 0, [&] {
        Registry().Unregister(registration);
        return 0;
    });
}

void CRWDocumentObservers::Terminate() {
    document_ = nullptr;
    registry_.reset();
}

}  // namespace rw
