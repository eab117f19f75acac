#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/IRWHostFaced.h"
#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWBody;
class CRWDataset;
class CRWDocument;
class CRWGroup;
class CRWGroups;
struct RWGroupChoices;
class CRWLayoutFace;
class CRWLayoutProperties;
class CRWLayoutSections;
class CRWLayoutSelection;
class CRWLayoutSubsections;
class CRWSection;
class CRWSort;
class CRWSorts;
class CRWStringConcatenator;

// One report design of the document. Its bands are its registry children, in this order: page
// header, report header, the group chain's anchor, report footer, page footer; the anchor holds
// the outermost level or the body. The layout keeps only its identity, its node's key, its
// default dataset's ID, the shared strip height and four companions. The members with a status
// answer 3 with `errorInfo` at the first failing step, keeping what was built before. The members
// stay virtual so that tests can stand in for a layout.
class CRWLayout : public virtual IRWObject, public IRWHostFaced, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Layout; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the layout has left the registry.
    std::shared_ptr<CRWLayoutFace> Face();
    UnknownPtr HostFace() override;

    // Binds the layout to `document` (an empty `id` takes the document's next ID) and makes its
    // companions: properties, section list, selection, subsection list. No band is made.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);

    // The document the layout is bound to; raises 91 before Construct.
    CRWDocument& OwnerDocument();

    // ---- Bands (null when absent) ----
    virtual std::shared_ptr<CRWSection> PageHeader();
    virtual std::shared_ptr<CRWSection> ReportHeader();
    virtual std::shared_ptr<CRWSection> ReportFooter();
    virtual std::shared_ptr<CRWSection> PageFooter();
    virtual std::shared_ptr<CRWGroups> Groups();
    // The body when it hangs right under the anchor (the layout has no level).
    virtual std::shared_ptr<CRWBody> GroupsBody();
    // The body, wherever it hangs in the chain; null when no level holds one.
    virtual std::shared_ptr<CRWBody> Body();

    // ---- Fields and companions ----
    // The document's dataset of DefaultDatasetID; null when the ID is empty or names none.
    virtual std::shared_ptr<CRWDataset> DefaultDataset();
    virtual std::string DefaultDatasetID() { return defaultDatasetID_; }
    // The key of the layout's node in the server definition. The setter only stores.
    virtual std::string COMKey() { return comKey_; }
    virtual void SetCOMKey(const std::string& key) { comKey_ = key; }
    // The height that every subsection of the layout's horizontally rendered sections shows, in
    // inches. The setter only stores: the subsection that changes it logs and notifies.
    virtual double HorizontalHeight() { return horizontalHeight_; }
    virtual void SetHorizontalHeight(double height) { horizontalHeight_ = height; }
    virtual std::shared_ptr<CRWLayoutProperties> Properties() { return properties_; }
    // The layout's sections in drawing order; rebuilt first when a rebuild is owed (OweReset).
    virtual std::shared_ptr<CRWLayoutSections> Sections();
    virtual std::shared_ptr<CRWLayoutSelection> Selection() { return selection_; }
    // The layout's subsections in drawing order; rebuilt first when a rebuild is owed.
    virtual std::shared_ptr<CRWLayoutSubsections> Subsections();

    // ---- Loading ----
    // Builds the bands of the document's layout from the roots of the content, page header and
    // page footer trees; a page section root also fills the document's own page section.
    virtual void LoadNoGenericNodes(const std::shared_ptr<IDefinitionNode>& contentRoot,
                                    const std::shared_ptr<IDefinitionNode>& pageHeaderRoot,
                                    const std::shared_ptr<IDefinitionNode>& pageFooterRoot, ErrorInfoPtr& errorInfo,
                                    RWStatus& status);
    // Builds the bands of a layout from its own layout node; its default dataset is settled first,
    // from the node's format, else the definition's default.
    virtual void Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the root of the document's page header (or page footer) tree into `section`, the
    // document's section of that kind, through LoadNode; a root of another type is read into it
    // all the same.
    virtual void LoadDocumentPageSection(const std::shared_ptr<IDefinitionNode>& root,
                                         const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo,
                                         RWStatus& status);
    // Reads `node` and the band nodes below it into the layout; new levels and bodies go under
    // the level `parentLevelID` (empty: the anchor). A node of an unknown type is skipped with
    // everything below it.
    virtual void LoadNode(const std::shared_ptr<IDefinitionNode>& node, const std::string& parentLevelID,
                          ErrorInfoPtr& errorInfo, RWStatus& status);
    // Locates the properties element below `element` and reads nothing. Status 1.
    virtual void LoadFromXML(const XMLDOMElement& element, const std::string& reserved, ErrorInfoPtr& errorInfo,
                             RWStatus& status);

    // ---- Changes and persistence ----
    // Rebuilds the flat section and subsection lists and renames every listed section's strips,
    // with the notifications locked (and unlocked on every path). Costs time linear in sections
    // and strips.
    virtual void Reset(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Leaves the flat lists as they are for now and owes their rebuild: the next read of either
    // list, or PayOwedReset, rebuilds them. A run of edits of the chain owes one rebuild, and
    // while one is owed a section's own call for a rebuild waits for it too.
    void OweReset() { resetOwed_ = true; }
    bool ResetOwed() const { return resetOwed_; }
    // Reset when a rebuild is owed; status 1 at once otherwise.
    void PayOwedReset(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the properties and bands into the server definition: the report header, the chain,
    // the report footer, and the layout's own page sections when they are not the document's.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the default dataset into the layout's own layout node, as Save does (a load reads it
    // before the definition's default); the one-layout form, the content tree's root, keeps it in
    // the definition alone. Status 3 when the layout's node is not found.
    virtual void SaveDefaultDataset(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same where a reload needs it: a node that keeps an entry gets the layout's default
    // dataset; one without a format gets one only when the layout's default is not the
    // definition's, which a reload reads there. So a change taken back leaves no format behind on
    // a node that had none. Status 3 when the layout's node is not found.
    virtual void KeepDefaultDatasetForReload(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the layout's "eL" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the bands and the companions with `mode`. Never raises.
    virtual void Terminate(TerminateMode mode);

    // ---- Default dataset ----
    // The host's setter: a change with check whose outcome goes no further than the error
    // reporter. Never raises.
    virtual void SetDefaultDataset(const std::shared_ptr<CRWDataset>& dataset);
    // Makes `dataset` (null: none) the default dataset. With `check`, the same dataset does
    // nothing, the user is asked first when levels or detail sorts exist (No: nothing changes), and
    // the levels and detail sorts the new dataset cannot support are removed in the change's undo
    // group: the levels before the server is told of the change, the detail sorts (the model's
    // alone) after it. A failure before the server took the change (a refused removal, a refused
    // change) takes everything back and answers 3: model, server and undo log as they were. A
    // dataset that is not one of the document's answers 3 before anything changes. A change that
    // stands gives every layout node its layout's default dataset (SaveDefaultDataset), so that a
    // reload without a save reads each layout's own.
    virtual void ChangeDefaultDataset(const std::shared_ptr<CRWDataset>& dataset, bool check,
                                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // The caption of the undo step of a change of default dataset.
    static std::string DefaultDatasetCaption();
    // Removes the detail sorts the default dataset no longer holds (all of them without one),
    // keeping the order of the rest; a list it changed is logged as one detail-sorts change.
    // Status 3 at the first removal that fails.
    virtual void RemoveOutstandingSorts(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The object of that ID and server object type among the units of the default dataset's
    // template; null (the failure reported) without a default dataset.
    virtual std::shared_ptr<IServerObject> GetVKBObjectFromDefaultDataSet(const std::string& objectID,
                                                                          int32_t objectType);

    // ---- Dialogs ----
    // Whether a strip of the detail header, detail or detail footer is selected in the layout.
    virtual bool CanShowDetailPropertiesDialog();
    // Edits the flags of the selected detail strip's body in the detail dialog and applies them as
    // one undo step, captioned `caption` or, when empty, with the dialog's own caption; the
    // document is then marked changed. Status 1 applied, 2 cancelled or nothing changed, 3 with
    // `errorInfo` when the dialog fails, and before anything is shown without a selected detail
    // strip.
    virtual void ShowDetailPropertiesDialog(const std::string& caption, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Edits the level `groupID` of this layout in the group-level dialog and applies what changed
    // as one undo step, then tells the host once of the level's changed settings (and of the
    // sections when a header or footer was shown or hidden). `caption` is not used. Statuses as
    // the detail dialog's; 3 before anything is shown for an ID of no level of this layout. The
    // notifications and the undo group are given back on every path.
    virtual void ShowGroupPropertiesDialog(const std::string& groupID, const std::string& caption,
                                           ErrorInfoPtr& errorInfo, RWStatus& status);

    // The auto-text macro of a code: "{&USER}" for 0 … "{&NPAGES}" for 7, "{&}" for any other.
    std::string GetAutoTextCode(int32_t code);

private:
    // The five bands, each new and registered last under the layout.
    void ConstructChildren(ErrorInfoPtr& errorInfo, RWStatus& status);
    // What one band node does to the layout; sets `enter` when its children are read too, under
    // `parentLevelID` (which a group-by node changes to its new level).
    RWStatus LoadOneNode(const std::shared_ptr<IDefinitionNode>& node, std::string& parentLevelID, bool& enter,
                         ErrorInfoPtr& errorInfo);
    // Places a new level or body under the level `parentLevelID` (after its group header, first
    // when it has none) or under the anchor.
    RWStatus Place(const std::shared_ptr<IRWObject>& band, const std::string& parentLevelID, ErrorInfoPtr& errorInfo);
    // The section of the selected strip when it is a detail header, detail or detail footer;
    // null otherwise.
    std::shared_ptr<CRWSection> SelectedDetailSection();
    // Applies the group-level dialog's choices that differ from `current` to `level`.
    RWStatus ApplyGroupChoices(CRWGroup& level, const RWGroupChoices& current, const RWGroupChoices& chosen,
                               ErrorInfoPtr& errorInfo);
    // The shared strip height becomes the tallest own height of the strips of the horizontally
    // rendered sections.
    void SettleHorizontalHeight();
    // Whether `node` is the content tree's root, which the one-layout form is bound to.
    static bool IsContentRoot(const IDefinitionNode& node);
    // Each layout node a reload would read otherwise than the model holds after this layout's
    // default dataset changed, given the definition's default before the change; status 3 at the
    // first that fails.
    RWStatus KeepDefaultDatasetsForReload(CRWDocument& document, const std::string& definitionDefaultBefore,
                                          ErrorInfoPtr& errorInfo);
    // The default dataset ID into a layout node's format.
    void KeepDefaultDatasetIn(const std::shared_ptr<IServerObject>& format);
    // Saves a page section of the layout unless it is bound to the document's page section node.
    RWStatus SaveOwnPageSection(const std::shared_ptr<CRWSection>& section, const std::shared_ptr<CRWSection>& shared,
                                ErrorInfoPtr& errorInfo);

    // Whether a change of the default dataset may drop levels or detail sorts.
    bool HasGroupingsToLose();
    // Each sort of the levels and the detail by ID, with whether it is valid; and the same given
    // back to the sorts of those IDs, for a change of default dataset that is taken back.
    std::vector<std::pair<std::string, bool>> SortValidity();
    void RestoreSortValidity(const std::vector<std::pair<std::string, bool>>& validity);
    // Validates every sort of the levels and the detail against the default dataset.
    void ValidateSorts();
    // Each sort of the levels' units, outermost level first, then each detail sort.
    void ForEachSort(const std::function<void(CRWSort&)>& visit);
    // Removes the sorts that are no longer valid, validating each once. Status 3 at the first
    // removal that fails.
    RWStatus RemoveInvalidSorts(CRWSorts& sorts, ErrorInfoPtr& errorInfo);

    double horizontalHeight_ = 0;
    bool resetOwed_ = false;
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its layouts
    std::shared_ptr<CRWLayoutProperties> properties_;
    std::shared_ptr<CRWLayoutSections> sections_;
    std::shared_ptr<CRWLayoutSelection> selection_;
    std::shared_ptr<CRWLayoutSubsections> subsections_;
    std::string comKey_;
    std::string defaultDatasetID_;
    std::string id_;
    std::weak_ptr<CRWLayoutFace> face_;
};

}  // namespace rw
