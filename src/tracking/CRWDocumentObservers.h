#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/IObserverRegistry.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {

class CRWDocument;
class CRWFieldsCollection;
class NotificationLock;

// The document's notification hub: every change of the model reaches the host's observers as one
// event with its named parameters. Observers, locks and delivery belong to the document's
// observer registry; the hub asks it whether notifications are held back on every call.
//
// Every notifying member answers status 1 at once, having built and sent nothing, while
// notifications are locked; otherwise status 1 once the event was delivered, or status 3 with
// `errorInfo` (reported) when something failed, the dirty flag then left as it was. Before
// Initialize and after Terminate there is no registry: status 3 with error 91.
//
// Added objects are passed as the model objects they are; the host is handed their faces, in a
// list of the hub's own, and a field collection's face. An object without a face (a face itself
// among them) is refused: status 3 with error 5, nothing sent.
class CRWDocumentObservers : public std::enable_shared_from_this<CRWDocumentObservers> {
public:
    // Keeps the document and obtains a new observer registry from the host services. Status 3
    // with `errorInfo` when the registry cannot be made.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Holds notifications back until the cookie comes back through UnlockNotifications. Locks
    // nest: notifications flow again only when every cookie handed out has come back.
    void LockNotifications(int32_t& cookie, ErrorInfoPtr& errorInfo, RWStatus& status);

    void OnAddDataset(const UnknownPtr& dataset, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnAddDatasets(const std::shared_ptr<IObjectList>& datasets, ErrorInfoPtr& errorInfo,
                       RWStatus& status);
    // Status 3, and nothing sent, when the field collection cannot be made or filled.
    void OnAddField(const std::string& fieldId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnAddFields(const std::shared_ptr<CRWFieldsCollection>& fields, ErrorInfoPtr& errorInfo,
                     RWStatus& status);
    void OnAddGroup(const UnknownPtr& group, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnAddGroups(const std::shared_ptr<IObjectList>& groups, ErrorInfoPtr& errorInfo,
                     RWStatus& status);
    void OnAddLayouts(const std::shared_ptr<IObjectList>& layouts, ErrorInfoPtr& errorInfo,
                      RWStatus& status);
    void OnAddSubsection(const UnknownPtr& subsection, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnAddSubsections(const std::shared_ptr<IObjectList>& subsections,
                          ErrorInfoPtr& errorInfo, RWStatus& status);
    // Does not mark the document changed.
    void OnChangeCurrentPanel(const std::string& panelId, ErrorInfoPtr& errorInfo,
                              RWStatus& status);
    // The event carries the layout only; the dataset ID is not sent.
    void OnChangeDefaultDataset(const std::string& layoutId, const std::string& datasetId,
                                ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeDocumentProp(int32_t propertyId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeDocumentProps(const std::shared_ptr<IPropertyIdList>& properties,
                               ErrorInfoPtr& errorInfo, RWStatus& status);
    // Status 3, and nothing sent, when the field collection cannot be made or filled. `fieldId`
    // is read only until it is copied into the collection, before any observer runs: a field
    // lends its row's own ID.
    void OnChangeFieldProp(int32_t propertyId, const std::string& fieldId, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // Status 3, and nothing sent, when the field collection cannot be made or filled.
    void OnChangeFieldProps(const std::string& fieldId,
                            const std::shared_ptr<IPropertyIdList>& properties,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeFieldsProp(const std::shared_ptr<CRWFieldsCollection>& fields, int32_t propertyId,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeFieldsProps(const std::shared_ptr<CRWFieldsCollection>& fields,
                             const std::shared_ptr<IPropertyIdList>& properties,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeGroupProp(const std::string& groupId, int32_t propertyId, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    void OnChangeGroupProps(const std::string& groupId,
                            const std::shared_ptr<IPropertyIdList>& properties,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeLayoutProp(const std::string& layoutId, int32_t propertyId,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeLayoutProps(const std::string& layoutId,
                             const std::shared_ptr<IPropertyIdList>& properties,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeSectionProp(int32_t propertyId, const std::string& sectionId,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeSectionProps(const std::string& sectionId,
                              const std::shared_ptr<IPropertyIdList>& properties,
                              ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sends no parameters (a null list) and does not mark the document changed.
    void OnChangeSelection(ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeSubsectionProp(int32_t propertyId, const std::string& subsectionId,
                                ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnChangeSubsectionProps(const std::string& subsectionId,
                                 const std::shared_ptr<IPropertyIdList>& properties,
                                 ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sends no parameters (a null list).
    void OnModifySections(ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnMoveGroup(const std::string& groupId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnMoveLayout(const std::string& layoutId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnRemoveDataset(const std::string& datasetId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnRemoveDatasets(const std::shared_ptr<IIdList>& datasetIds, ErrorInfoPtr& errorInfo,
                          RWStatus& status);
    void OnRemoveField(const std::string& fieldId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnRemoveFields(const std::shared_ptr<IIdList>& fieldIds, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    void OnRemoveGroup(const std::string& groupId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnRemoveGroups(const std::shared_ptr<IIdList>& groupIds, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    void OnRemoveLayout(const std::string& layoutId, ErrorInfoPtr& errorInfo, RWStatus& status);
    void OnRemoveLayouts(const std::shared_ptr<IIdList>& layoutIds, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    void OnRemoveSubsection(const std::string& subsectionId, ErrorInfoPtr& errorInfo,
                            RWStatus& status);
    void OnRemoveSubsections(const std::shared_ptr<IIdList>& subsectionIds,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    // Does not mark the document changed.
    void OnSelectLayout(const std::string& layoutId, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Gives back the cookie of one LockNotifications. Status 3 (error 5) for a cookie that is
    // not out; the lock state is then as before.
    void UnlockNotifications(int32_t cookie, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Pass the observer and the registration value to the registry unchanged. A failure (a null
    // observer, no registry) is reported and goes no further.
    void Register(const std::shared_ptr<IObserver>& observer, int32_t registration);
    // Releases the document and the registry. Never raises; may run more than once.
    void Terminate();
    void Unregister(int32_t registration);

    // How many notifications that mark the document changed were dropped because notifications
    // were locked, since the hub was made. An edit that sends no summary after its lock compares
    // this before and after (see NotificationLock).
    int64_t DroppedChanges() const { return droppedChanges_; }
    // Marks the document changed when a change notification was dropped since `mark` (an earlier
    // DroppedChanges). Nothing happens without a document.
    void MarkDirtyAfterDroppedChanges(int64_t mark);

private:
    friend class NotificationLock;

    IObserverRegistry& Registry() const;
    // Whether notifications are held back; a held-back change is counted.
    bool Suppressed(RWDocumentEvent event);
    // Raising forms of the lock calls, for the lock guard inside a trapped edit.
    int32_t Lock();
    void Unlock(int32_t cookie);
    // Builds the event's parameter list from `values` in the catalogue's order, fires it from the
    // document and marks the document changed where the catalogue says so.
    template <class... Values>
    void Fire(RWDocumentEvent event, ErrorInfoPtr& errorInfo, RWStatus& status,
              const Values&... values);
    // A singular member: checks the lock, lets `wrap` build the one-entry list and hand it to
    // its plural member, and answers 3 when that failed.
    template <class Wrap>
    void Wrapped(RWDocumentEvent event, const char* procedure, ErrorInfoPtr& errorInfo,
                 RWStatus& status, Wrap&& wrap);
    std::shared_ptr<CRWFieldsCollection> FieldCollectionOf(const std::string& fieldId,
                                                           ErrorInfoPtr& errorInfo);
    CRWDocument& Document() const;

    CRWDocument* document_ = nullptr;
    std::shared_ptr<IObserverRegistry> registry_;
    int64_t droppedChanges_ = 0;
};

}  // namespace rw
