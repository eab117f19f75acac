#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWFields;
class CRWFieldsCollection;
class CRWLayout;
class CRWLayoutSelection;
class CRWPanels;
class CRWSelectedFieldsIterator;
class CRWSubsection;
class IRWField;
class IRWFieldContainer;
class RWClipboardPayload;
class XMLDOMElement;

// The numbered edit commands of one layout. A command is asked for its enabled flag before it
// runs; a disabled one does nothing. Commands with an operation of their own are rows of one
// constant table (CRWLayoutCommandTable.cpp); every other id in 0-266 changes the property the
// catalogue maps it to on whatever the layout's selection holds. Ids outside 0-266 are disabled.
//
// The class keeps only its document and layout: the selection is read afresh at every call.
// Every member traps its failures, reports them and answers status 3 with the error information.
class CRWLayoutCommands {
public:
    virtual ~CRWLayoutCommands() = default;

    // Keeps both. Status 1.
    void Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lets both go; every later call fails with 91.
    void Terminate(TerminateMode mode);
    // Queries the command and runs it when enabled. Status 1 when it ran or was disabled; 3 with
    // the error information of the query or the operation that failed.
    void Execute(int32_t command, Variant argument, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The command's enabled flag (false unless the command's rule holds). `rule` is not read.
    void Query(int32_t command, int32_t rule, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same, and `state`: Empty for a command of the table (a Boolean for toggling all
    // conditional formatting), the selection's current value for a property command.
    void Query2(int32_t command, int32_t rule, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo,
                RWStatus& status);
    // Appends to `values` what the property may take for the selection. Fields: `rule` 0 the
    // values every field offers (with `flag` only fields that support the property count, and
    // fields offering none are passed over), 1 each value any field offers, once, in order of
    // first appearance; another rule adds nothing. A subsection: what it offers. Any other mode:
    // status 3 without error information, nothing added. Nothing is emptied first.
    void QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag, std::vector<Variant>& values,
                              ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- The command table ----
    // A row's handlers get the command id (so one handler can serve several ids) and answer
    // through the error information and status of the call. A query handler finds `enabled`
    // false and `state` Empty and sets them when its rule holds.
    using QueryHandler = void (*)(CRWLayoutCommands& commands, int32_t command, Variant& state, bool& enabled,
                                  ErrorInfoPtr& errorInfo, RWStatus& status);
    using ExecuteHandler = void (*)(CRWLayoutCommands& commands, int32_t command, const Variant& argument,
                                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // One command with an operation of its own. A row without a query answers the command
    // disabled, so its operation is never run: the operations still to come stand in the table
    // that way.
    struct CommandRow {
        int32_t command;
        const char* name;
        QueryHandler query;
        ExecuteHandler execute;
    };
    // The row of `command`; null for an id without one (a property command, or outside 0-266).
    static const CommandRow* FindCommand(int32_t command);
    // Every row, in ascending command order.
    static std::span<const CommandRow> CommandTable();

    // ---- Grid and ordering shared by the geometry commands ----
    // `value` moved to the nearest multiple of `step`, a value half-way between two rounding up.
    // A step that is not a positive finite number leaves the value as it is.
    static double SnapToGrid(double value, double step);
    // Sorts `values` ascending in place and makes `order[k]` the index the k-th value had before
    // (0-based). Equal values keep their earlier order, so fields at one position stay in
    // selection order; a NaN sorts after every number. O(n log n).
    static void SortArrayOfDoubles(std::vector<double>& values, std::vector<int32_t>& order);

private:
    // The table's adapters for handlers of the plain shapes: a query answering only `enabled`,
    // an operation answering only its status.
    template <void (CRWLayoutCommands::*Handler)(bool&, ErrorInfoPtr&, RWStatus&)>
    static void Ask(CRWLayoutCommands& commands, int32_t, Variant&, bool& enabled, ErrorInfoPtr& errorInfo,
                    RWStatus& status) {
        (commands.*Handler)(enabled, errorInfo, status);
    }
    template <void (CRWLayoutCommands::*Handler)(ErrorInfoPtr&, RWStatus&)>
    static void Run(CRWLayoutCommands& commands, int32_t, const Variant&, ErrorInfoPtr& errorInfo,
                    RWStatus& status) {
        (commands.*Handler)(errorInfo, status);
    }

    // An operation serving several commands, told which one runs.
    template <void (CRWLayoutCommands::*Handler)(int32_t, ErrorInfoPtr&, RWStatus&)>
    static void RunFor(CRWLayoutCommands& commands, int32_t command, const Variant&, ErrorInfoPtr& errorInfo,
                       RWStatus& status) {
        (commands.*Handler)(command, errorInfo, status);
    }
    // An operation that takes a flag, fixed by its row.
    template <void (CRWLayoutCommands::*Handler)(bool, ErrorInfoPtr&, RWStatus&), bool Flag>
    static void RunWith(CRWLayoutCommands& commands, int32_t, const Variant&, ErrorInfoPtr& errorInfo,
                        RWStatus& status) {
        (commands.*Handler)(Flag, errorInfo, status);
    }

    // A query serving several commands, told which one is asked.
    template <void (CRWLayoutCommands::*Handler)(int32_t, bool&, ErrorInfoPtr&, RWStatus&)>
    static void AskFor(CRWLayoutCommands& commands, int32_t command, Variant&, bool& enabled,
                       ErrorInfoPtr& errorInfo, RWStatus& status) {
        (commands.*Handler)(command, enabled, errorInfo, status);
    }

    // The dispatchers: a row's handler, else the property change of the command.
    void ExecuteCmd(int32_t command, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status);
    void QueryCmd(int32_t command, int32_t rule, bool flag, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo,
                  RWStatus& status);

    // ---- Handlers ----
    // Select all: enabled when a subsection of the layout holds a field of its own (fields in
    // panel stacks do not count). Status 3 when the subsections cannot be walked.
    void QueryCmdSelectAll(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdSelectAll(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Toggle all conditional formatting, from the document's kept answers: enabled when the
    // document allows the toggle and has thresholds; `state` whether one is enabled. The
    // operation is the document selection's, with `argument` as its show flag.
    void QueryCmdCondFormatting(Variant& state, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdCondFormatting(const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status);

    // The commands that need only field mode (check edges, align and size to grid, nudge) share
    // this query.
    void QueryCmdInFieldMode(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Check edges (33): makes room for the selected fields. Every subsection a selected field
    // overhangs grows to that field's bottom edge, as one undo step; the layout's required width
    // grows to the selection's right edge, at most the document's largest extent, with no undo
    // record. Outside field mode nothing happens, status 1. A failure in the bottom edges stops
    // the command before the right edge: status 3, the heights set until then kept as the step.
    void ExecuteCmdCheckEdges(ErrorInfoPtr& errorInfo, RWStatus& status);
    void CheckBottomEdges(ErrorInfoPtr& errorInfo, RWStatus& status);
    void CheckRightEdges(ErrorInfoPtr& errorInfo, RWStatus& status);

    // Alignment (2-8): the fields' left edges, centres or right edges to one x; tops, middles or
    // bottoms to one y; or each field's position to the grid. One undo step; a failure part-way
    // keeps what moved as that step and answers 3.
    void QueryCmdAlignHorizontally(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void QueryCmdAlignVertically(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Align(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status);
    void AlignToGrid(ErrorInfoPtr& errorInfo, RWStatus& status);

    // Distribution (41 and 43 within the selection's span, 42 over the document's Width, 44 over
    // the height of the first field's subsection; 41 and 42 horizontal): even gaps when the fields
    // fit side by side, else their centres at even steps (the plain form keeping the first and the
    // last field). One undo step. The queries want 3 fields (2 for 42 and 44) in one container.
    void QueryCmdDistribute(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void QueryCmdDistributeRTP(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Distribute(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Sizing (182 to the grid, 183-186 to the narrowest, shortest, tallest or widest field), one
    // undo step each. Width commands pass over vertical lines, height commands over horizontal
    // ones; their queries want 2 fields, one of which is not such a line.
    void QueryCmdSizeToNarrowestOrWidest(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void QueryCmdSizeToShortestOrTallest(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdSizeToGrid(ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdSizeToNarrowestOrWidest(bool narrowest, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdSizeToShortestOrTallest(bool shortest, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Whether 2 or more fields are selected and one is not a line across the axis.
    bool AnyFieldToSize(bool horizontal);
    // Gives every field that is not a line across the axis the least or greatest size of them.
    RWStatus SizeToReference(int32_t caption, bool horizontal, bool smallest);

    // Z-order (263 bring forward, 264 bring to front, 265 send backward, 266 send to back) of the
    // one selected field, through its own members. Bringing is enabled while the field is not
    // front-most in its container, sending while it is not at the back.
    void QueryCmdZOrderBring(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void QueryCmdZOrderSend(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdZOrder(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The one selected field in field mode; null otherwise.
    std::shared_ptr<IRWField> SingleSelectedField();

    // Nudge (116 down, 117 left, 118 right, 119 up) by one grid step read at the moment, through
    // the selection's Nudge.
    void ExecuteCmdNudge(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- The selected fields as the geometry commands walk them ----
    // The number of selected fields in field mode; 0 in any other mode.
    int32_t SelectedFieldCount();
    // Whether the selected fields all lie in one field container.
    bool InSingleContainer();
    // A walk over the selected fields; raises when it cannot be made.
    std::shared_ptr<CRWSelectedFieldsIterator> WalkSelectedFields();
    // The same walk after one pass that checks every field is still there: raises for one that
    // is gone, so a command that takes it before opening its step changes nothing then. (The
    // walk lends one handle rebound at each step: a field must not be kept past its step.)
    std::shared_ptr<CRWSelectedFieldsIterator> WalkLiveSelectedFields();
    // The position or size along an axis (`horizontal`: Left and Width, else Top and Height).
    // They raise what the field raises.
    static double GetLeftOrTop(IRWField& field, bool horizontal);
    static double GetWidthOrHeight(IRWField& field, bool horizontal);
    static void SetLeftOrTop(IRWField& field, bool horizontal, double value);

    // ---- Copy, cut, delete, duplicate, paste (CRWLayoutCommandsClipboard.cpp) ----
    // Copy, cut and duplicate ask QueryCmdInFieldMode.
    // Field mode, or a subsection whose section holds two or more.
    void QueryCmdDelete(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Something selected and the clipboard's payload text beginning with the payload's root tag.
    void QueryCmdPaste(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Status 3 when the payload cannot be written or the clipboard did not take it; the
    // clipboard is then as it was or emptied, never half written.
    void ExecuteCmdCopy(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Copy, then delete only when the copy landed.
    void ExecuteCmdCut(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Fields: one undo step and one server batch, last selected first, then nothing selected.
    // A subsection: after the user's OK, removed as its list removes it. A removal that fails
    // answers 3; what was removed before it stays removed, as one undo step.
    void ExecuteCmdDelete(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The selection's own payload pasted by the duplicate route; the clipboard is not touched.
    void ExecuteCmdDuplicate(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the clipboard's payload and pastes it as PasteFields does.
    void ExecuteCmdPaste(ErrorInfoPtr& errorInfo, RWStatus& status);

    // The two halves of delete; each raises what its lookups raise.
    RWStatus DeleteSelectedFields(ErrorInfoPtr& errorInfo);
    RWStatus DeleteSelectedSubsection(ErrorInfoPtr& errorInfo);

    // ---- Pasting a payload (CRWLayoutCommandsPaste.cpp) ----
    // Re-creates the payload's fields: each in its own container, or all in the one selected
    // container when they share another one. The whole payload is checked first: a payload that
    // is not one this library writes, or whose fields name no container of this document on
    // the duplicate route, answers 3 with nothing changed, no undo step and no message. Fields
    // the target cannot hold are skipped and named to the user (status 1). A field that fails
    // to land ends the paste with 3; what landed before it stays, as one undo step.
    void PasteFields(std::string_view payload, ErrorInfoPtr& errorInfo, RWStatus& status);
    // In field mode whether the selected fields share one container (its ID into `containerID`),
    // in subsection mode always (the subsection's ID); false in any other mode.
    bool IsSingleFieldContainerSelected(std::string& containerID);
    // Whether every node names the same "aPID" (into `containerID`); false, `containerID` empty,
    // at the first that differs.
    static bool DoCopiedFieldsBelongToSingleContainer(const std::vector<XMLDOMElement>& fields,
                                                      std::string& containerID);
    // Each node back into its container of `containers` (one per node), one grid step off, under
    // a new ID and name; a grid/graph of another document is skipped and the user told. The new
    // fields are selected; `count` says how many landed.
    void DuplicateFieldsFromXML(const RWClipboardPayload& payload,
                                const std::vector<std::shared_ptr<IRWFieldContainer>>& containers, int32_t& count,
                                ErrorInfoPtr& errorInfo, RWStatus& status);
    // Each node into the container, at its own offsets, under a new ID and name, skipping what the
    // container cannot hold; `count` and `kind` (0 mixed, -1 none) describe what landed.
    void PasteFieldsIntoSingleContainer(const RWClipboardPayload& payload, const std::string& containerID,
                                        int32_t& count, int32_t& kind, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The container each node names, found before anything changes. Raises 5 for a payload of
    // another document or a node naming no live subsection or panel of this one.
    std::vector<std::shared_ptr<IRWFieldContainer>> DuplicateTargets(const RWClipboardPayload& payload);

    // ---- Defaults, formatting and subsections (CRWLayoutCommandsDefaults.cpp,
    //      CRWLayoutCommandsFormatting.cpp, CRWLayoutCommandsSubsections.cpp) ----
    // Apply defaults (10) and set defaults (174): field or subsection mode.
    void QueryCmdInFieldOrSubsectionMode(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Re-formats the selected fields, each from the default object of its kind (an HTML field,
    // which has none, is left as it is), or the selected subsection from the subsection defaults,
    // as one undo step. Writes that keep no undo record (title bars, a stack's current panel, the
    // subsection) mark the document changed when they changed something. A field that fails stops
    // the command with 3; the fields done before keep their formatting, as that one step.
    void ExecuteCmdApplyDefaults(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The default objects and settings one apply-defaults pass fetches once.
    struct DefaultsPass;
    // One field of apply defaults; raises what its lookups raise, status 3 from a loader.
    RWStatus ApplyDefaultsToField(const std::shared_ptr<IRWField>& field, DefaultsPass& pass, ErrorInfoPtr& errorInfo);
    // The subsection from the subsection defaults; raises what its lookups raise.
    RWStatus ApplySubsectionDefaults(CRWSubsection& subsection, ErrorInfoPtr& errorInfo);
    // Makes the one selected field's formatting (or the subsection's) the default of its kind.
    // Several selected fields: status 3 before anything is written. No undo step.
    void ExecuteCmdSetDefaults(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Paste formatting (141): paste enabled, field mode, and a clipboard payload that passes the
    // paste checks and holds at most one field element at any depth. The payload's verdict is
    // kept per clipboard change, so a refresh reads nothing while the clipboard stays as it is.
    // A payload that is refused answers 3 with its error information, disabled.
    void QueryCmdPasteFormatting(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Loads the formatting group of the payload's field (its formatting and the kind's own
    // values; the field store reads the size only from a whole element) into every selected
    // field through their setters, as one undo step ("Change Field Properties"). The payload is
    // checked whole, and against the kind of every selected field, first: a refused one, or one
    // without a field, answers 3 with no field changed. A field failing later answers 3 with
    // its error, what the fields before it took taken back: no field changed, no step.
    void ExecuteCmdPasteFormatting(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Restore image size (149): one image field with a picture loaded, given its natural size.
    void QueryCmdRestoreImageSize(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdRestoreImageSize(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Add subsection before (0) or after (1) the selected one: subsection mode outside the detail
    // section. The status is the strip list's.
    void QueryCmdAddSubsection(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ExecuteCmdAddSubsection(bool after, ErrorInfoPtr& errorInfo, RWStatus& status);

    // What the paste-formatting query found in the clipboard as it was at one change.
    struct PasteFormattingVerdict {
        bool known = false;
        uint64_t stamp = 0;
        bool enabled = false;
        ErrorInfoPtr refusal;  // set when the payload was refused
    };

    // ---- Supported values over the selected fields, in selection order ----
    // Each reports its own failure and keeps what it collected until then.
    void QueryIntersectionOfSupportedValuesUnionProperties(int32_t propertyId, std::vector<Variant>& values);
    void QueryIntersectionOfSupportedValuesIntersectProperties(int32_t propertyId, std::vector<Variant>& values);
    void QueryUnionOfSupportedValues(int32_t propertyId, std::vector<Variant>& values);
    // Calls `visit` with the values each selected field offers, in selection order; with
    // `supportingOnly`, fields that do not support the property are passed over.
    template <class Visit>
    void ForEachOffer(int32_t propertyId, bool supportingOnly, Visit&& visit);
    // Keeps in `values` what the first field's offer and every later one have in common.
    void IntersectOffers(int32_t propertyId, bool supportingOnly, std::vector<Variant>& values);

    // ---- Inserting fields beside the selection (CRWLayoutCommandsInsert.cpp) ----
    // Auto text (86): enabled whenever something is selected.
    void QueryCmdInsertAutoText(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A text field holding the auto-text macro of `code` (converted to 32 bits; an unknown code
    // gives "{&}"), laid exactly over the one selected field in its container, or at 0,0 of the
    // selected subsection; one undo step; the new field is then selected alone. Status 3 with
    // nothing added for a code that does not convert, several selected fields or a failed add;
    // in document or layout mode status 3 without error information.
    void AutoText(const Variant& code, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Insert link (87): field mode, one grid/graph with a data source.
    void QueryCmdInsertLink(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A text field a quarter inch above the grid/graph (not above 0) named after its data source
    // and linking to it, as one undo step that redo gives back whole. Status 3 with nothing
    // changed when the source's name or link cannot be had or the add fails.
    void ExecuteCmdInsertLink(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Insert panel-stack selector (88): field mode, one panel stack.
    void QueryCmdInsertPanelStackSelector(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A selector a quarter inch above the stack that switches its panels, the stack its only
    // target, as one undo step that redo gives back whole. Status 3 with nothing changed when the
    // add fails.
    void ExecuteCmdInsertPanelStackSelector(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The field collection holding `field`; raises 91 when the registry knows no container.
    std::shared_ptr<CRWFields> FieldsAround(IRWField& field);
    // Adds one field through `add` under a notification lock and one undo group captioned
    // `caption`, completes it through `complete`, then closes the group, unlocks, announces the
    // field and selects it alone. A failed completion still announces what was added (status 3).
    RWStatus InsertField(CRWFields& fields, int32_t caption,
                         const std::function<RWStatus(int32_t& row, ErrorInfoPtr&)>& add,
                         const std::function<void(const std::string& id, int32_t row)>& complete,
                         ErrorInfoPtr& errorInfo);

    // ---- Panel-stack commands 130-138 (CRWLayoutCommandsPanels.cpp) ----
    // Field mode, one selected panel stack, and the command's rule on the current position and
    // the number of panels.
    void QueryCmdPanelStack(int32_t command, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The command's call on the selected stack's panel list, answering its status; a number
    // without a row does nothing (status 1).
    void ExecuteCmdPanelStack(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The panel list of the one selected panel stack; null when something else is selected.
    std::shared_ptr<CRWPanels> SelectedPanels();

    CRWDocument& Document() const;
    CRWLayoutSelection& Selection() const;

    CRWDocument* document_ = nullptr;  // the document owns the layout, which owns these commands
    CRWLayout* layout_ = nullptr;
    PasteFormattingVerdict pasteFormatting_;
};

}  // namespace rw
