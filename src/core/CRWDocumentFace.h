#pragma once

#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPObservable.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWObject.h"

namespace rw {

class CRWDocument;

// The document as the host sees it. The host's reference to this face is its reference to the
// document, so the face owns the document, and reaches it only through the door (RWDoorway). Each
// member maps to the document's own operation; how it reports failure is said in IZEPRWDocument.
class CRWDocumentFace : public IZEPRWDocument,
                        public IZEPObservable,
                        public IZEPRWObject,
                        private RWDoorway<CRWDocument, std::shared_ptr<CRWDocument>> {
public:
    explicit CRWDocumentFace(std::shared_ptr<CRWDocument> document);

    // IZEPRWDocument
    bool CanShowCondFormattingDialog(bool forSelection) override;
    bool CanShowFormattingDialog() override;
    bool CanShowPickDatasetDialog(const Variant& reserved) override;
    bool CanShowPropertiesDialog() override;
    bool CanShowViewFilterDialog(bool forSelection) override;
    UnknownPtr Datasets() override;
    UnknownPtr Defaults() override;
    std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() override;
    std::shared_ptr<IDocumentInstance> VKBDocumentInstance() override;
    void SetVKBDocumentInstance(const UnknownPtr& instance) override;
    std::shared_ptr<IServerSession> VKBSession() override;
    std::shared_ptr<IZEPRWObject> FindObject(const std::string& id) override;
    std::string GetPropertyName(int32_t propertyId) override;
    UnknownPtr GridGraphTargets() override;
    std::string ID() override;
    bool IsDirty() override;
    void SetIsDirty(bool dirty) override;
    UnknownPtr Layouts() override;
    void Load(const std::shared_ptr<IServerSession>& session,
              const std::shared_ptr<IDocumentDefinition2>& definition, bool loadPreferences,
              ErrorInfoPtr& errorInfo, RWStatus& status) override;
    int32_t LoadFromXML(const std::string& xml, const Variant& reserved) override;
    double MaxSubsectionHeight() override;
    double MaxWidth() override;
    UnknownPtr NewRWFieldsCollection() override;
    std::shared_ptr<IZEPObservable> Observable() override;
    UnknownPtr Properties() override;
    int32_t Save(const Variant& reserved) override;
    std::string SaveToXML() override;
    UnknownPtr Selection() override;
    RWStatus ShowCondFormattingDialog(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowDocumentPropertiesDialog(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowDocumentPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowFormattingDialog(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowFormattingDialog2(int32_t tabMask, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowFormattingDialog3(int32_t tabMask, const std::string& caption,
                                   ErrorInfoPtr& errorInfo) override;
    RWStatus ShowPickDatasetDialog(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowPropertiesDialog(ErrorInfoPtr& errorInfo) override;
    RWStatus ShowPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) override;
    RWStatus ShowViewFilterDialog(bool flag, ErrorInfoPtr& errorInfo) override;
    void Terminate() override;
    std::shared_ptr<IZEPRWUndoStack> UndoStack() override;
    UnknownPtr Widgets() override;

    // IZEPObservable: the hub's own members, unchanged; 91 once the document has no hub.
    bool Equals(const UnknownPtr& other) override;
    void Register(const std::shared_ptr<IObserver>& observer, int32_t registration) override;
    void Unregister(int32_t registration) override;

    // IZEPRWObject
    ZEPRWObjectType Type() override;

    // The model object this face stands for, for the library's code (and its tests) that is
    // handed the face back.
    std::shared_ptr<CRWDocument> Document() const { return Represented(); }

private:
    // A member that raises its failures, the door's refusal too; it works on the whole document.
    template <class Body>
    auto Plain(Body&& body);
    // A member that answers a status: a refusal of the door is answered as 3 with its error, and
    // the body runs as one host call (RWHostEditStatus).
    template <class Body>
    RWStatus Answered(ErrorInfoPtr& errorInfo, Body&& body);
};

}  // namespace rw
