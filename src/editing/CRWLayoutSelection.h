#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TerminateMode.h"
#include "editing/RWSelectionMode.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWDocumentProperties;
class CRWFieldsCollection;
class CRWFieldsData;
class CRWLayout;
class CRWLayoutCommands;
class CRWPropValues;
class CRWStorage;
class CRWStringConcatenator;
class CRWSubsection;

// What is selected in one layout: nothing, the document, a set of fields, the layout itself or one
// subsection. Each field record's selection state is 1 exactly while the field's ID is in the set
// of selected fields; every member keeps it so. Selecting is not undoable; every change of what is
// selected sends one selection notification (ClearSelection none).
//
// The members with a status trap their failures, report them and answer 3 with the error
// information; a failing member changes nothing it has not said. The queries trap too and then
// answer their default (None, null, 0.0 or false). The members stay virtual so that tests can
// stand in for the selection.
class CRWLayoutSelection : public virtual IUnknown {
public:
    // The layout as the registry holds it, for callers that need to keep it; 91 once terminated.
    std::shared_ptr<CRWLayout> Layout() const;
    ~CRWLayoutSelection() override;

    // Keeps the document and the layout and makes the layout's edit commands. Status 3 with
    // `errorInfo` when the commands cannot be made.
    virtual void Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Ends the commands and lets everything go; every later call fails with 91. Never raises.
    virtual void Terminate(TerminateMode mode);

    // ---- What is selected ----
    virtual RWSelectionMode Mode() { return mode_; }
    // The one selected field in field mode; null when none or several are selected.
    virtual std::shared_ptr<IRWField> SelectedField();
    // The selected fields in field mode; null in any other mode.
    virtual std::shared_ptr<CRWSelectedFields> SelectedFields();
    // The selected subsection in subsection mode; null otherwise.
    virtual std::shared_ptr<CRWSubsection> SelectedSubsection();
    // The bounds of the selected fields, each field in its own container's coordinates: the least
    // Left or Top, the greatest right or bottom edge. -1.0 for an empty set; 0.0 outside field
    // mode or when the fields cannot be walked.
    virtual double SelectionBottom();
    virtual double SelectionLeft();
    virtual double SelectionRight();
    virtual double SelectionTop();

    // ---- Properties of what is selected ----
    // Whether the property applies: the document's flag, the subsection's by its section kind, or
    // over the fields by `rule` (0 every field supports it, 1 one does; another rule false).
    // False while nothing, or the layout, is selected.
    virtual bool CanShowProperty(int32_t propertyId, int32_t rule);
    // The same, and `value` takes the current value (for fields their common value, empty when
    // they differ).
    virtual bool CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value);
    // Applies the list to the document, the subsection (their status) or every selected field as
    // one undo step (status 3 with the field's error when a field's list failed part-way; what it
    // applied before stays). `caption` may be empty. Nothing, or the layout, selected: status 3,
    // nothing changed.
    virtual void ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                                  ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same for one property.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Selecting ----
    // Selects nothing and notifies.
    virtual void Clear(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Selects nothing, without a notification.
    virtual void ClearSelection(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sets the selection state of every field of the layout, panels and their fields included,
    // leaving the set of selected fields as it is. Status 3 at the first container that fails.
    virtual void ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo, RWStatus& status);
    // In subsection mode selects nothing and notifies; otherwise does nothing.
    virtual void DeselectSubsection(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Takes the field out of the selected fields and notifies, the mode becoming None with the
    // last one; its state becomes 0 even when it was not selected. Outside field mode nothing.
    // Status 3 (error 5), nothing changed, for an ID that is neither selected nor a field.
    virtual void RemoveFromSelectedFields(const std::string& fieldID, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lets go of what the document no longer holds (the fields and strips of a layout removed):
    // the selected fields that are gone leave the set, the mode becoming None with the last one,
    // and a selected strip that is gone is deselected. Status 1 when anything went, 2 when nothing
    // did. Sends nothing: the caller tells the observers once the selection can be read through
    // the document again (the layout removed no longer current). Costs time linear in the
    // selection.
    virtual void DropRemovedObjects(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Selects every field that a subsection of the layout holds directly (a panel stack as one
    // field, nothing inside it) and notifies, also when there is none.
    virtual void SelectAll(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Select the document (the layout); nothing when it is already selected.
    virtual void SelectDocument(ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual void SelectLayout(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Selects the field, a panel of a panel stack standing for its stack: alone, or added to the
    // selected fields when `addToSelection`. A field already selected changes nothing (the others
    // stay selected). An added field must share the container of the first selected one, or both
    // must lie directly in subsections; one that may not join is passed over, status 1, nothing
    // sent. Null does nothing.
    virtual void SelectField(const std::shared_ptr<IRWField>& field, bool addToSelection, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Selects exactly the fields of the list, of any containers, a panel of a panel stack
    // standing for its stack (once, however often it is named). The whole list is checked first:
    // an ID that is no field of the document answers 3 (error 5) with everything as it was. An
    // empty list changes nothing.
    virtual void SelectFields(const std::shared_ptr<CRWFieldsCollection>& fields, ErrorInfoPtr& errorInfo,
                              RWStatus& status);
    // Selects the subsection; nothing when it is the one selected. Null: status 3 (91).
    virtual void SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr& errorInfo,
                                  RWStatus& status);
    // A new, empty set of selected fields of this layout.
    virtual std::shared_ptr<CRWSelectedFields> NewSelectedFields();

    // ---- Commands ----
    // The layout's edit command; status 3 when it fails, else 1 (also when it is disabled).
    virtual void ExecuteEditCmd(int32_t command, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether the command is enabled; QueryEditCmd2 also gives its state.
    virtual void QueryEditCmd(int32_t command, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual void QueryEditCmd2(int32_t command, bool& enabled, Variant& state, ErrorInfoPtr& errorInfo,
                               RWStatus& status);
    // The values the property may take for what is selected (CRWLayoutCommands).
    virtual void QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag, std::vector<Variant>& values,
                                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves every selected field by `distance` inches along x (`horizontal`) or y, clamped so that
    // the selection stays within 0 and the document's largest extent, as one undo step with one
    // notification of Left or Top. Outside field mode, or for a distance of 0 or one that is not
    // finite: status 3 without error information, nothing changed. A selected ID whose field is
    // gone: 3 before anything changes. A failure part-way keeps what moved as the step, announces
    // it and answers 3.
    virtual void Nudge(bool horizontal, double distance, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Grows (or, negative, shrinks) every selected field's width (`width`) or height by `distance`
    // in the same way, without a clamp of its own; a distance of 0 still makes the step and the
    // notification. Refusals and failures as Nudge's.
    virtual void Resize(bool width, double distance, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves the selected fields into the subsection or panel `containerID`, each re-made there
    // under a new ID at its Left + `dx` and Top + `dy`, last selected first, as one undo step; the
    // new fields become the selection. Checked before anything changes: outside field mode, for
    // an ID that is no live subsection or panel, a target that is a selected field or lies inside
    // one, or a field that cannot be written and read back: status 3, nothing changed. The fields
    // move whole or not at all (WholeEdit): a field that fails part-way takes back what moved
    // before it, answers 3 and selects the fields again as they were.
    virtual void CutAndPaste(const std::string& containerID, double dx, double dy, ErrorInfoPtr& errorInfo,
                             RWStatus& status);

    // ---- Copying ----
    // Appends the "eO" payload of the selected fields (kind 3) or the selected subsection (16)
    // to `buffer`, made with room for 1000 bytes when null. Any other mode: status 3, nothing
    // written. A failing write leaves what was appended, without the end tag.
    virtual void SaveToXML(std::shared_ptr<CRWStringConcatenator>& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);

private:
    struct ModeRow;
    // What the mode makes of the property members; null for a mode without properties.
    static const ModeRow* ModeRowOf(RWSelectionMode mode);

    // Where a field's selection state lives: its record table and row; whether it is a panel of a
    // panel stack.
    struct FieldRecord {
        std::shared_ptr<CRWFieldsData> table;
        int32_t row = -1;
        bool stackPanel = false;
    };
    // The record of the live field `id`; no table when the document holds no such field.
    FieldRecord RecordOf(const std::string& id);
    // The field a selection takes for `id` (a panel of a stack gives the stack), with its record
    // in `record`. Raises 5 for an ID that is no field of the document.
    std::string Selectable(const std::string& id, FieldRecord& record);
    // Whether the field may join a selection whose first field is `firstID`: the same container,
    // or both directly in subsections.
    bool MayJoin(const std::string& id, const std::string& firstID);
    // Adds the field to the set with state 1; raises 457 for a field already in it.
    void Select(const std::string& id, const FieldRecord& record);
    // Resets the state of every selected field, then holds a new empty set and no mode.
    void Deselect();
    // The mode `mode`, when it is not that already: the previous selection cleared, then one
    // notification.
    RWStatus Enter(RWSelectionMode mode, ErrorInfoPtr& errorInfo);
    RWStatus Notify(ErrorInfoPtr& errorInfo);
    // Nudge's (`moves`) and Resize's common work: moves or sizes every selected field by
    // `distance` along the axis as one undo step, then announces the position or size for the
    // fields changed, also when a field fails part-way.
    RWStatus ShiftSelectedFields(bool moves, bool horizontal, double distance);

    // Before a field leaves the selection: while an undo step replays, what is selected is kept, to
    // be selected again should the manager keep the step where it was.
    void KeepForAStepKept();
    // Raises 5 when the container `id` is a selected field or lies inside one.
    void RequireOutsideSelection(const std::string& id);
    // The least (or greatest) `edge` of the selected fields, as the bounds answer it.
    double Bound(const char* procedure, double (*edge)(IRWField&), bool greatest);
    // Each raises 91 once the selection is terminated (or before Initialize).
    CRWDocument& Document() const;
    CRWStorage& Storage() const;
    CRWDocumentProperties& Properties() const;
    CRWLayoutCommands& Commands() const;

    RWSelectionMode mode_ = RWSelectionMode::None;
    std::shared_ptr<CRWLayoutCommands> commands_;
    CRWDocument* document_ = nullptr;  // the document owns the layout, which owns its selection
    CRWLayout* layout_ = nullptr;
    std::shared_ptr<CRWSelectedFields> selected_;
    std::weak_ptr<CRWSubsection> subsection_;  // the registry owns the subsection
};

}  // namespace rw
