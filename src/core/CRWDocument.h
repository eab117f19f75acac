#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWCondFmt;
class CRWDatasets;
class CRWDefaults;
class CRWDocumentFace;
class CRWDocumentManipulator;
class CRWDocumentObservers;
class CRWDocumentProperties;
class CRWDocumentSelection;
class CRWFieldsCollection;
class CRWGridGraphTargets;
class CRWLayouts;
class CRWNameManager;
class CRWReferences;
class CRWSection;
class CRWStorage;
class CRWUndoStack;
class CRWWidgets;
class IDocumentDefinition2;
class IDocumentInstance;
class IServerSession;
class RWRuntime;

namespace test {
class DocumentPeer;
}

// The document: owner of every part of one report document and of the IDs of its objects.
// The accessors never fail: a part that does not exist (not made yet, failed in Construct, or
// released by Terminate) answers null.
class CRWDocument : public IRWObject, public std::enable_shared_from_this<CRWDocument> {
public:
    // The widest coordinate and the tallest subsection a document allows, in inches.
    static constexpr double kMaxExtent = 56.0;

    static std::shared_ptr<CRWDocument> Create();
    ~CRWDocument() override;

    // Takes the first ID (R1) and creates the parts in order, stopping at the first that fails:
    // status 3 with that part's error information, the part and those after it left null and the
    // parts before it in place.
    void Construct(const UnknownPtr& parent, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates every part that exists and releases them all. Each step that fails is reported
    // and the teardown goes on. Idempotent; also run by the destructor. Never raises.
    void Terminate();

    // The next object ID: "R" and a counter that is never lowered. Raises 6 past 2147483647.
    std::string NextID();
    // A new, empty field collection of this document. Status 3 with `errorInfo` on failure.
    void GetFieldsCollection(std::shared_ptr<CRWFieldsCollection>& collection,
                             ErrorInfoPtr& errorInfo, RWStatus& status);

    // IRWObject
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Document; }

    const std::shared_ptr<CRWCondFmt>& CondFmt() const { return condFmt_; }
    const std::shared_ptr<CRWDatasets>& Datasets() const { return datasets_; }
    const std::shared_ptr<CRWDefaults>& Defaults() const { return defaults_; }
    const std::shared_ptr<IDocumentDefinition2>& VKBDocumentDefinition() const {
        return documentDefinition_;
    }
    const std::shared_ptr<IDocumentInstance>& VKBDocumentInstance() const {
        return documentInstance_;
    }
    const std::shared_ptr<IServerSession>& VKBSession() const { return session_; }
    const std::shared_ptr<CRWGridGraphTargets>& GridGraphTargets() const {
        return gridGraphTargets_;
    }
    // Whether the definition holds generic layout nodes: never.
    bool HasGenericNodes() const { return false; }
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool dirty) { isDirty_ = dirty; }
    // The document's registry child of kind Layouts; null before the document is loaded.
    std::shared_ptr<CRWLayouts> Layouts();
    // The manipulator. `skipClear` keeps this access from starting the clean-up of the server
    // definition that precedes the first structural edit after a load or a save.
    std::shared_ptr<CRWDocumentManipulator> DocumentManipulator(bool skipClear);
    double MaxWidth() const { return kMaxExtent; }
    double MaxSubsectionHeight() const { return kMaxExtent; }
    const std::shared_ptr<CRWNameManager>& NameManager() const { return nameManager_; }
    std::shared_ptr<IRWObject> AsIRWObject() { return shared_from_this(); }
    const std::shared_ptr<CRWDocumentObservers>& Observers() const { return observers_; }
    // The document's own page sections; null before the document is loaded.
    std::shared_ptr<CRWSection> PageFooter();
    std::shared_ptr<CRWSection> PageHeader();
    const std::shared_ptr<CRWDocumentProperties>& Properties() const { return properties_; }
    const std::shared_ptr<CRWReferences>& References() const { return references_; }
    const std::shared_ptr<CRWDocumentSelection>& Selection() const { return selection_; }
    const std::shared_ptr<CRWStorage>& Storage() const { return storage_; }
    const std::shared_ptr<CRWUndoStack>& UndoStack() const { return undoStack_; }
    const std::shared_ptr<CRWWidgets>& Widgets() const { return widgets_; }

    // The one face the host holds; the same object for as long as the host keeps it.
    std::shared_ptr<CRWDocumentFace> Face();

private:
    friend class test::DocumentPeer;  // tests put stand-ins in place of parts not built yet

    CRWDocument();
    void ReleaseParts();

    std::shared_ptr<RWRuntime> runtime_;
    std::weak_ptr<CRWDocumentFace> face_;
    bool terminated_ = false;

    bool manipulatorPrepared_ = false;
    bool isDirty_ = false;
    int32_t idCounter_ = 0;
    std::shared_ptr<CRWCondFmt> condFmt_;
    std::shared_ptr<CRWDatasets> datasets_;
    std::shared_ptr<CRWDefaults> defaults_;
    std::shared_ptr<IDocumentDefinition2> documentDefinition_;
    std::shared_ptr<IDocumentInstance> documentInstance_;
    std::shared_ptr<IServerSession> session_;
    std::shared_ptr<CRWGridGraphTargets> gridGraphTargets_;
    std::shared_ptr<CRWDocumentManipulator> documentManipulator_;
    std::shared_ptr<CRWNameManager> nameManager_;
    std::shared_ptr<CRWDocumentObservers> observers_;
    std::shared_ptr<CRWDocumentProperties> properties_;
    std::shared_ptr<CRWReferences> references_;
    UnknownPtr parent_;  // the factory that made the document
    std::shared_ptr<CRWDocumentSelection> selection_;
    std::shared_ptr<CRWStorage> storage_;
    std::shared_ptr<CRWUndoStack> undoStack_;
    std::shared_ptr<CRWWidgets> widgets_;
    std::string id_;
};

}  // namespace rw
