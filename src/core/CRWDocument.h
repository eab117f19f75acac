#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "editing/RWSelectionMode.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "core/RWDoor.h"
#include "tracking/IRWManipulatorDocument.h"
#include "tracking/RWCallGrounds.h"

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
class CRWPictureCache;
class CRWReferences;
class CRWSection;
class CRWStorage;
class CRWStringConcatenator;
class CRWUndoStack;
class CRWWidgets;
class IDefinitionNode;
class IDocumentDefinition2;
class RWRuntime;

namespace test {
class DocumentPeer;
}

// The document: owner of every part of one report document and of the IDs of its objects.
// The accessors never fail: a part that does not exist (not made yet, failed in Construct, or
// released by Terminate) answers null, and an operation that needs it fails with 91.
// The document is also what its manipulator and the server lookups read (IRWManipulatorDocument):
// those accessors answer by value, as interfaces.
class CRWDocument : public IRWObject,
                    public IRWManipulatorDocument,
                    public std::enable_shared_from_this<CRWDocument> {
public:
    // The widest coordinate and the tallest subsection a document allows, in inches.
    static constexpr double kMaxExtent = 56.0;

    static std::shared_ptr<CRWDocument> Create();
    ~CRWDocument() override;

    // ---- Construction, identity, teardown ----

    // Takes the first ID (R1), creates the parts in order, stopping at the first that fails
    // (status 3 with that part's error information, the part and those after it left null and
    // the parts before it in place), then makes the thread's property catalogue.
    void Construct(const UnknownPtr& parent, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates every part that exists, in order, and releases them all. Each step that fails is
    // reported and the teardown goes on. Idempotent; also run by the destructor. Never raises.
    void Terminate();
    // The next object ID: "R" and a counter that is never lowered. Raises 6 past 2147483647.
    std::string NextID();
    // A new, empty field collection of this document. Status 3 with `errorInfo` on failure.
    void GetFieldsCollection(std::shared_ptr<CRWFieldsCollection>& collection,
                             ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Load, save ----

    // Builds the document's children, keeps the session, the instance (made from the definition
    // unless the host set one) and the instance's definition, reads the preferences when asked,
    // then has each part load. Stops at the first failing step with status 3; nothing is rolled
    // back. A document whose children already exist (a second Load) fails with 5 and is left
    // exactly as it was.
    void Load(const std::shared_ptr<IServerSession>& session,
              const std::shared_ptr<IDocumentDefinition2>& definition, bool loadPreferences,
              ErrorInfoPtr& errorInfo, RWStatus& status);
    // Registers the page header, the layout list and the page footer under the document.
    void ConstructChildren(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sets the ruler unit and the grid steps from the user's preferences. Status 3 when the
    // reader cannot be initialised or the system's measurement setting is not a number (13).
    void LoadPreferences(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Has the parts write themselves into the definition; on success the document is clean and
    // the next manipulator access cleans the definition again. A failure leaves both flags.
    void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the whole document's "eD" element to `buffer` (null: a new builder of capacity
    // 1000). Stops at the first failing part with status 3; what was appended stays.
    void SaveToXML(std::shared_ptr<CRWStringConcatenator>& buffer, ErrorInfoPtr& errorInfo,
                   RWStatus& status);
    // Lets the user pick a dataset for the single selected grid/graph: 1 applied, 2 cancelled,
    // 3 failed (also when, after the pick, no single grid/graph is selected). Never raises.
    RWStatus ShowPickDatasetDialog(ErrorInfoPtr& errorInfo);
    // Shows the template view-filter dialog: 1 applied, 2 cancelled, 3 failed. Never raises.
    RWStatus ShowViewFilterDialog(bool flag, ErrorInfoPtr& errorInfo);

    // ---- Which dialogs may be shown ----
    // Each only ever sets `result` to true; otherwise it keeps what the caller put in. Status 3
    // (91 before Load: there is no current layout) when the selection cannot be read.

    void CanShowCondFormattingDialog(bool forSelection, bool& result, ErrorInfoPtr& errorInfo,
                                     RWStatus& status);
    void CanShowFormattingDialog(bool& result, ErrorInfoPtr& errorInfo, RWStatus& status);
    void CanShowPickDatasetDialog(bool& result, ErrorInfoPtr& errorInfo, RWStatus& status);
    void CanShowPropertiesDialog(bool& result, ErrorInfoPtr& errorInfo, RWStatus& status);
    void CanShowViewFilterDialog(bool forSelection, bool& result, ErrorInfoPtr& errorInfo,
                                 RWStatus& status);

    // ---- IRWObject ----
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Document; }

    // ---- IRWManipulatorDocument ----
    std::shared_ptr<IServerSession> VKBSession() const override { return session_; }
    std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() const override;
    std::shared_ptr<IDocumentInstance> VKBDocumentInstance() const override {
        return documentInstance_;
    }
    std::shared_ptr<CRWUndoStack> UndoLog() const override { return undoStack_; }
    std::shared_ptr<IRWWidgets> Widgets() const override;
    std::shared_ptr<IRWReferences> References() const override;
    // Raises 91 without a registry, 5 when no field has that ID.
    std::string FieldCOMKey(const std::string& objectID) const override;
    // A new provider reference from the grid/graph to the node key (CRWSDP.Construct1); null with
    // status 3 when it cannot be made.
    std::shared_ptr<IRWReference> NewSDP(const std::string& referringID,
                                         const std::string& targetNodeKey, ErrorInfoPtr& errorInfo,
                                         RWStatus& status) override;

    // ---- Accessors ----
    const std::shared_ptr<CRWCondFmt>& CondFmt() const { return condFmt_; }
    const std::shared_ptr<CRWDatasets>& Datasets() const { return datasets_; }
    const std::shared_ptr<CRWDefaults>& Defaults() const { return defaults_; }
    const std::shared_ptr<CRWGridGraphTargets>& GridGraphTargets() const {
        return gridGraphTargets_;
    }
    // The instance a later Load uses instead of making one.
    void SetVKBDocumentInstance(std::shared_ptr<IDocumentInstance> instance) {
        documentInstance_ = std::move(instance);
    }
    // Whether the definition holds generic layout nodes: never.
    bool HasGenericNodes() const { return false; }
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool dirty) { isDirty_ = dirty; }
    // The document's registry child of kind Layouts; null before the document is loaded.
    std::shared_ptr<CRWLayouts> Layouts();
    // The manipulator. Unless `skipClear`, the first access after a load or a save first removes
    // the control group-by sections and template control lists of the definition's three trees;
    // a failure there is reported and the manipulator still answered.
    std::shared_ptr<CRWDocumentManipulator> DocumentManipulator(bool skipClear);
    double MaxWidth() const { return kMaxExtent; }
    double MaxSubsectionHeight() const { return kMaxExtent; }
    const std::shared_ptr<CRWNameManager>& NameManager() const { return nameManager_; }
    std::shared_ptr<IRWObject> AsIRWObject() { return shared_from_this(); }
    const std::shared_ptr<CRWDocumentObservers>& Observers() const { return observers_; }
    // The document's pictures by source, made on first use.
    CRWPictureCache& PictureCache();
    // The document's own page sections; null before the document is loaded.
    std::shared_ptr<CRWSection> PageFooter();
    std::shared_ptr<CRWSection> PageHeader();
    const std::shared_ptr<CRWDocumentProperties>& Properties() const { return properties_; }
    const std::shared_ptr<CRWDocumentSelection>& Selection() const { return selection_; }
    const std::shared_ptr<CRWStorage>& Storage() const { return storage_; }
    const std::shared_ptr<CRWUndoStack>& UndoStack() const { return undoStack_; }
    // The project defaults read when the document loaded.
    const RWProjectDefaults& ProjectDefaults() const { return projectDefaults_; }
    // Whether the next manipulator access cleans the definition first.
    bool ManipulatorPrepared() const { return manipulatorPrepared_; }

    // The one face the host holds; the same object for as long as the host keeps it.
    std::shared_ptr<CRWDocumentFace> Face();
    // What the host's calls under way work on; kept past Terminate, which a handler may ask for
    // while a call runs.
    RWCallGrounds& CallGrounds() { return callGrounds_; }
    // The entry check of the document's calls: the thread that made the document is the only one
    // that may call it (docs/host-faces.md, "One door").
    const RWDoor& Door() const { return door_; }

    // Whether the node is a control's group-by section, which the clean-up before the first edit
    // unwraps (ClearControls).
    static bool IsControlGroupBySection(const std::shared_ptr<IDefinitionNode>& node);
    // A node's children as the clean-up leaves them: each control group-by section replaced by
    // the children that take its place, through nested ones (every child but a group header or
    // footer, which leave with it). A load reads strips, fields, bands and layouts from these, so
    // that what it reads keeps its node when the first edit cleans the tree.
    static std::vector<std::shared_ptr<IDefinitionNode>> CleanedChildren(const IDefinitionNode& node);

private:
    friend class test::DocumentPeer;  // tests put stand-ins in place of parts not built yet

    CRWDocument();
    bool ConstructParts(const UnknownPtr& parent, ErrorInfoPtr& errorInfo);
    void ClearControls(const std::shared_ptr<IDefinitionNode>& root, ErrorInfoPtr& errorInfo,
                       RWStatus& status);
    // The tree's nodes, each before its children and the children in their order.
    static std::vector<std::shared_ptr<IDefinitionNode>> NodesRootFirst(
        const std::shared_ptr<IDefinitionNode>& root);
    void ClearDefinitionControls();
    RWStatus LoadParts(bool loadPreferences, ErrorInfoPtr& errorInfo);
    RWStatus AppendDocumentXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);
    // The selection mode of the current layout; raises 91 without a selection or current layout.
    RWSelectionMode SelectionMode();
    void ReleaseParts();

    std::shared_ptr<RWRuntime> runtime_;
    std::weak_ptr<CRWDocumentFace> face_;
    bool terminated_ = false;

    bool manipulatorPrepared_ = false;
    bool isDirty_ = false;
    int32_t idCounter_ = 0;
    std::size_t lastXMLSize_ = 0;  // of the last whole-document XML, to size the next one's buffer
    std::shared_ptr<CRWCondFmt> condFmt_;
    std::shared_ptr<CRWDatasets> datasets_;
    std::shared_ptr<CRWDefaults> defaults_;
    std::shared_ptr<IDocumentDefinition> documentDefinition_;
    std::shared_ptr<IDocumentInstance> documentInstance_;
    std::shared_ptr<IServerSession> session_;
    std::shared_ptr<CRWGridGraphTargets> gridGraphTargets_;
    std::shared_ptr<CRWDocumentManipulator> documentManipulator_;
    std::shared_ptr<CRWNameManager> nameManager_;
    std::shared_ptr<CRWDocumentObservers> observers_;
    std::shared_ptr<CRWDocumentProperties> properties_;
    std::shared_ptr<CRWPictureCache> pictureCache_;
    std::shared_ptr<CRWReferences> references_;
    UnknownPtr parent_;  // the factory that made the document
    std::shared_ptr<CRWDocumentSelection> selection_;
    std::shared_ptr<CRWStorage> storage_;
    std::shared_ptr<CRWUndoStack> undoStack_;
    std::shared_ptr<CRWWidgets> widgets_;
    std::string id_;
    RWProjectDefaults projectDefaults_;
    RWCallGrounds callGrounds_;
    RWDoor door_;
};

}  // namespace rw
