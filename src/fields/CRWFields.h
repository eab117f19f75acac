#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/FieldCreateInfo.h"
#include "fields/IRWFields.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDataset;
class CRWDocument;
class CRWFieldsData;
class CRWStorage;
class CRWStringConcatenator;
class CRWSubsection;
class FieldXMLReading;
class RWXMLElementStage;
class IRWFieldContainer;
class IServerObject;
class IServerObjectList;

// The fields of a subsection or panel, and the one place where fields come into being and go
// away, each mirrored on the server's definition when the collection lies in a subsection. The
// registry's children of the collection are its fields in z-order; the record table never
// shrinks. The members stay virtual so that tests can stand in for it.
class CRWFields : public virtual IRWFields, public virtual IRWObject, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Fields; }

    // Binds the collection to `document` with its record table; an empty `id` takes the
    // document's next ID. The caller registers the collection under its container.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The record table; null before Construct.
    std::shared_ptr<CRWFieldsData> Data() override { return data_; }
    // The collection's own registry key, the parent key of its fields.
    std::string ContainerID() const { return id_; }
    // The registry parent of the collection; null when it has none.
    std::shared_ptr<IRWFieldContainer> Container();
    // The subsection the collection lies in, kept once found; null while there is none.
    std::shared_ptr<CRWSubsection> Subsection();
    // The field object of a row: a new handle for a kind kept as a record, the registered object
    // for a panel, panel stack or selector. Null, reported, for a row it cannot hand out.
    std::shared_ptr<IRWField> ItemByIndex(int32_t index);

    // One field from one "eF" element: mode 1 at (`x`, `y`), 2 one designer grid step right of
    // and below the element's position, 3 at the element's position, 4 (undo replay) with the
    // element's ID at its "aIx". Status 3 with `errorInfo`, nothing made, for another mode or a
    // malformed element.
    virtual RWStatus AddFromXML(int32_t mode, int32_t& index, const XMLDOMElement& element,
                                ErrorInfoPtr& errorInfo, double x, double y);
    RWStatus AddFromXML(int32_t& index, const XMLDOMElement& element, int32_t mode,
                        ErrorInfoPtr& errorInfo, double x, double y) override {
        return AddFromXML(mode, index, element, errorInfo, x, y);
    }
    // The same from an element already checked and read whole (FieldXMLReading), which is not
    // read again.
    virtual RWStatus AddFromXML(int32_t mode, int32_t& index, const FieldXMLReading& reading,
                                ErrorInfoPtr& errorInfo, double x, double y);

    // The adding members: each makes one new field front-most from the request and answers its
    // row in `index`. Status 3 with `errorInfo`, nothing left behind, when the field cannot be
    // made (an HTML field in a subsection, which the server cannot hold, among them).
    RWStatus AddHTML(double left, double top, double width, double height, int32_t& index,
                     ErrorInfoPtr& errorInfo);
    RWStatus AddImage(const std::string& source, double left, double top, double width, double height,
                      int32_t& index, ErrorInfoPtr& errorInfo);
    // `orientation` 0 takes `length` as the width, 1 as the height; any other passes no size.
    RWStatus AddLine(double left, double top, int32_t orientation, double length, int32_t& index,
                     ErrorInfoPtr& errorInfo);
    RWStatus AddShape(double left, double top, double width, double height, bool roundedCorners,
                      int32_t& index, ErrorInfoPtr& errorInfo);
    // A panel with its own, empty field collection (and its node when in a subsection).
    RWStatus AddPanel(double left, double top, double width, double height, int32_t& index,
                      ErrorInfoPtr& errorInfo);
    // A panel stack; in a subsection with its node and one panel, which is current.
    RWStatus AddPanelStack(double left, double top, double width, double height, int32_t& index,
                           ErrorInfoPtr& errorInfo);
    // A selector of display `style`; in a subsection with its control node (the control read once
    // and removed again). Style 0 or 2 takes orientation 0, style 4 is multiselect.
    RWStatus AddSelector(double left, double top, double width, double height, int32_t style, int32_t flashStyle,
                         int32_t orientation, int32_t& index, ErrorInfoPtr& errorInfo);
    RWStatus AddText(const std::string& text, double left, double top, double width, double height,
                     int32_t& index, ErrorInfoPtr& errorInfo);
    RWStatus AddText2(const std::string& text, int32_t horizontalAlignment, double left, double top,
                      double width, double height, int32_t& index, ErrorInfoPtr& errorInfo);
    // The grid/graphs: an empty template; from `dataset` (its own template when `copyTemplate`,
    // else a new one over its working set); over `templateUnits` of `dataset`; linked to `dataset`.
    // Without a dataset (or units): status 3 with `errorInfo` (5), nothing made.
    RWStatus AddGridGraph(double left, double top, double width, double height, int32_t& index,
                          ErrorInfoPtr& errorInfo);
    RWStatus AddGridGraphFromDataset(const std::shared_ptr<CRWDataset>& dataset, bool copyTemplate, double left,
                                     double top, double width, double height, int32_t& index,
                                     ErrorInfoPtr& errorInfo);
    RWStatus AddGridGraphFromUnits(const std::shared_ptr<CRWDataset>& dataset,
                                   const std::shared_ptr<IServerObjectList>& templateUnits, double left, double top,
                                   double width, double height, int32_t& index, ErrorInfoPtr& errorInfo);
    RWStatus AddGridGraphLinked(const std::shared_ptr<CRWDataset>& dataset, double left, double top, double width,
                                double height, int32_t& index, ErrorInfoPtr& errorInfo);
    RWStatus ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) override;
    int32_t Count() override;
    bool Exists(const std::string& id) override;
    int32_t FieldsType() override { return 0; }
    // Removes the field of row `index` as one undo step ("Remove field"), first from the
    // selection when `deselect`, once the server has taken what mirrors it. Status 3 with
    // `errorInfo` for a row that is not a live field of this collection; a refused server removal
    // answers 3 with the server's error information. Either way nothing has changed: the field
    // stays in place, selected as it was, and nothing is logged or notified.
    RWStatus Remove(int32_t index, bool deselect, ErrorInfoPtr& errorInfo) override;
    // The field under `id`: a new handle for a field kept as a record, the registered object for a
    // lasting one. Raises 5 for an ID that is not a live field of this collection or a kind without
    // a handle yet.
    std::shared_ptr<IRWField> ItemByID(const std::string& id) override;
    // A forward iterator over the fields; raises the failure when it cannot be made.
    RWStatus GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo) override;
    // A new iterator over the fields held directly by the container, in z-order: `direction` 0
    // from the back to the front, 1 the other way. Status 3 with `errorInfo` when it cannot be
    // made.
    virtual void GetIterator(int32_t direction, std::shared_ptr<CRWFieldsIterator>& iterator,
                             ErrorInfoPtr& errorInfo, RWStatus& status);
    // Adds the fields of the "eFs" element in the load mode (4 keeps their IDs; 1 keeps each
    // field's own position). The whole element is checked first: status 3 with `errorInfo`, and
    // nothing made, for a malformed one; a field that then fails ends the load, the fields made
    // before it stay.
    virtual void LoadFromXML(int32_t loadMode, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Appends the "eFs" element with its "aID" and the fields in z-order.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same inside a traced walk over many collections (a section's strips): no trace lines of
    // its own, a failure reported as SaveToXML reports it.
    // The element is gathered on `stage` (the strip's own) as far as it can be; the fields' records
    // go to `buffer` after what the stage holds.
    RWStatus SaveToXMLInWalk(RWXMLElementStage& stage, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);
    // Mode 6 passes the first teardown pass to every field and keeps the collection; 0 lets the
    // record table go without touching the registry; any other ends every field and takes the
    // collection out of the registry. A field that cannot be removed is passed over. Never raises.
    virtual void Terminate(TerminateMode mode);
    // Whether the collection is constructed and not yet terminated.
    bool IsBound() const { return document_ != nullptr; }

private:
    class Creation;

    // The body of SaveToXML, raising its failures.
    RWStatus AppendXML(RWXMLElementStage& stage, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);

    CRWStorage& Storage() const;
    CRWDocument& Document() const;
    // Raises 5 for a load mode outside 1-4.
    static void RequireLoadMode(int32_t mode);
    // The body of AddFromXML, after the mode was checked.
    RWStatus AddRead(int32_t mode, int32_t& index, const FieldXMLReading& reading, ErrorInfoPtr& errorInfo, double x,
                     double y);
    // The single creator of fields (modes 0-4); see the adding members and AddFromXML.
    RWStatus AddField(int32_t mode, FieldCreateInfo& info, const XMLDOMElement& element, int32_t& index,
                      ErrorInfoPtr& errorInfo);
    // The steps of AddField between its guards; `made` learns each thing made as it is made.
    RWStatus MakeField(int32_t mode, FieldCreateInfo& info, const XMLDOMElement& element, int32_t& index,
                       Creation& made, ErrorInfoPtr& errorInfo);
    // A text with the alignment applied only when one is given; geometry left, top, width, height.
    RWStatus AddTextField(const std::string& text, std::optional<int32_t> alignment,
                          const std::array<double, 4>& geometry, int32_t& index, ErrorInfoPtr& errorInfo);
    void FillNewField(int32_t index, const FieldCreateInfo& info, ErrorInfoPtr& errorInfo);
    // The row's values from the element's reading under the mode's masks; a grid/graph also takes
    // back the providers the element lists. Raises what fails.
    void FillFromXML(int32_t mode, int32_t index, const FieldCreateInfo& info, ErrorInfoPtr& errorInfo);
    // Drops one field: mode 6 the references to it, 0 nothing, any other (3 keeping the
    // selection) the selection, its own references, its lasting object and its registry node.
    RWStatus TerminateField(TerminateMode mode, int32_t index, ErrorInfoPtr& errorInfo);
    RWStatus AddFieldToCOMTree(int32_t index, ErrorInfoPtr& errorInfo);
    // ---- Grid/graph templates (CRWFieldsTemplates.cpp) ----
    // Each answers 3 with `errorInfo` when a server call or lookup fails; a key is stored in the
    // row only once its node is made.
    // The request an element makes of a grid/graph: its dataset ("aDS"). Raises 5 for a dataset
    // the document lacks.
    void ReadTemplateRequest(const XMLDOMElement& style, FieldCreateInfo& info);
    RWStatus AddDerivedMetrics(int32_t index, const std::vector<std::string>& metricIDs, ErrorInfoPtr& errorInfo);
    RWStatus AddTemplateToCOMTree(int32_t mode, int32_t index, FieldCreateInfo& info, const XMLDOMElement& element,
                                  ErrorInfoPtr& errorInfo);
    RWStatus AddTemplateToCOMTreeFromXML(int32_t index, FieldCreateInfo& info, const XMLDOMElement& element,
                                         ErrorInfoPtr& errorInfo);
    // The template node of a field made from an element, linked or not as the element says.
    RWStatus AddTemplateNodeFromXML(int32_t index, FieldCreateInfo& info, const XMLDOMElement& element, bool linked,
                                    ErrorInfoPtr& errorInfo);
    // Links the template node of the field at `index` to its dataset, or unlinks it, unless it is so.
    RWStatus LinkTemplateAsField(int32_t index, bool linked, ErrorInfoPtr& errorInfo);
    RWStatus AddTemplateToCOMTreeNew(int32_t index, FieldCreateInfo& info, ErrorInfoPtr& errorInfo);
    // A new template node whose template reads `dataSource` (none: no data); given a server
    // template instead, the node's own template takes that one's content.
    RWStatus AddEmptyTemplateViaManipulation(int32_t index, const std::shared_ptr<IServerObject>& dataSource,
                                             ErrorInfoPtr& errorInfo);
    RWStatus AddLinkedTemplateViaManipulation(int32_t index, const std::shared_ptr<IServerObject>& dataSource,
                                              ErrorInfoPtr& errorInfo);
    RWStatus AddTemplateFromDatasetViaManipulation(int32_t index, const std::shared_ptr<IServerObject>& dataSource,
                                                   ErrorInfoPtr& errorInfo);
    RWStatus CopyTemplateViaManipulation(int32_t index, const std::shared_ptr<IRWFieldContainer>& source,
                                         int32_t sourceIndex, ErrorInfoPtr& errorInfo);
    RWStatus RemoveTemplateViaManipulation(int32_t index, ErrorInfoPtr& errorInfo);
    // The server's template that an element's style ("eS", null for none) names ("aTID"); null
    // when it names none or the server has no such template, asked without a report.
    std::shared_ptr<IServerObject> NamedTemplate(const XMLDOMElement& style);
    // The row of the live grid/graph the element was copied from, when its template is still the
    // one the element names ("aPID", "aID", "aTID"); -1 with `source` null otherwise.
    int32_t TemplateSource(int32_t index, const XMLDOMElement& element, std::shared_ptr<IRWFieldContainer>& source);
    // The key of the container node's last child: where the server puts a template it was not asked
    // to name.
    std::string LastTemplateKey();
    // The new template's layout: "LayoutMode" 2 and "EnhancedSeriesEffect" 1 in its "GraphInfo".
    RWStatus StoreGraphInfo(int32_t index, ErrorInfoPtr& errorInfo);
    // The title bar of a new grid/graph from the definition's default title format.
    RWStatus ReadTemplateTitle(int32_t index, ErrorInfoPtr& errorInfo);
    // ---- Aliases of a template's units (CRWFieldsTemplateUnits.cpp) ----
    // Gives each unit of the template (each metric of the metrics unit) the alias the dataset of
    // `dataSource` shows its object under. Status 3 with `errorInfo` when the dataset or a unit
    // cannot be read; the units done before keep their aliases.
    RWStatus CopyAliases(const std::shared_ptr<IServerObject>& templateObject,
                         const std::shared_ptr<IServerObject>& dataSource, ErrorInfoPtr& errorInfo);
    // ---- Panels (CRWFieldsPanels.cpp) ----
    // The panel's node under the container's node; its key becomes the panel's COMKey.
    RWStatus AddPanelToCOMTree(int32_t index, ErrorInfoPtr& errorInfo);
    // Loads the new panel of `index` from its node (without one outside a subsection).
    RWStatus LoadPanel(int32_t mode, int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo);
    // Passes `mode` to the lasting object of row `index` (a panel ends its contents); nothing for
    // a field kept as a record.
    void TerminateLasting(TerminateMode mode, int32_t index);
    // ---- Panel stacks (CRWFieldsPanelStacks.cpp) ----
    // The stack's node under the container's node; its key becomes the stack's COMKey.
    RWStatus AddPanelStackToCOMTree(int32_t index, ErrorInfoPtr& errorInfo);
    // A new stack of row `index`: loaded from its node (an empty panel list without one), then its
    // title bar from the definition's default title format.
    RWStatus LoadNewPanelStack(int32_t index, ErrorInfoPtr& errorInfo);
    // The new stack's first panel, made current. Raises what the panel list answers.
    void AddFirstPanel(int32_t index);
    // ---- Selectors (CRWFieldsSelectors.cpp) ----
    // The control node under the container's node and a control in it: COMControlNodeKey and
    // COMKey. A control that cannot be added takes its node back.
    RWStatus AddSelectorToCOMTree(int32_t index, ErrorInfoPtr& errorInfo);
    // Loads the new selector of `index` from its control, then removes the control again.
    RWStatus LoadNewSelector(int32_t index, ErrorInfoPtr& errorInfo);
    // The style, orientation, multi-selection and flash style of a new selector.
    void FillNewSelector(int32_t index, const FieldCreateInfo& info);
    // Removes the selector's control node; nothing for a selector without one.
    RWStatus RemoveSelectorViaManipulation(int32_t index, ErrorInfoPtr& errorInfo);
    RWStatus RemoveFieldViaManipulation(int32_t index, ErrorInfoPtr& errorInfo);
    // Takes what mirrors the field of `index` off the server, by its kind; nothing for a field the
    // server never got.
    RWStatus RemoveFromServer(int32_t index, ErrorInfoPtr& errorInfo);
    void DropReferences(const std::string& fieldID, bool made, bool targeted);
    void DropFromSelection(const std::string& fieldID);

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its collections
    std::shared_ptr<CRWFieldsData> data_;
    std::weak_ptr<CRWSubsection> subsection_;
    std::string id_;
};

}  // namespace rw
