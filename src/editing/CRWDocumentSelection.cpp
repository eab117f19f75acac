/*
 * Forwards property questions about the selected objects to the current layout's selection and
 * handles toggling the document's conditional formatting itself. Initialize has to run first,
 * because the toggle, its query and the making of a new face need the document it stores. Query
 * and Query2 both go through QueryCmd, which either maps the command to a property or walks the
 * document for thresholds. That walk goes from layouts to subsections to fields and passes
 * `enabled` and `state` down by reference, so findings add up across levels. Executing the toggle
 * asks the server first and touches the document only afterwards.
 */
#include "editing/CRWDocumentSelection.h"

#include "core/CRWDocument.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWDocumentSelectionFace.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWEditCommand.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "properties/modRWProperties.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/IThresholds.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocumentSelection";
// The template value that says whether the server applies the thresholds of a grid/graph's
// entries: only 1 does; an empty value reads as -1, a value that cannot be read counts as 1.
constexpr int32_t kTemplateThresholdsValue = 25;

// Whether the grid/graph's template takes part in the walk.
bool AppliesThresholds(const std::shared_ptr<IServerObject>& templateObject) {
    Variant applied;
    // The failed read is tested first, so `applied` is compared only after it was filled in. A
    // value of 0 or the default -1 gives false and the grid/graph is passed over; an unreadable
    // value gives true and its entries are still walked.
    return !RWGetPropertyValueByIndex(templateObject, propset::ConditionalFormattingId, kTemplateThresholdsValue,
                                      Variant(-1), applied, false) ||
           VariantEquals(applied, Variant(1));
}

}  // namespace

void CRWDocumentSelection::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

// Drops the layout without an undo record or a notification, unlike SetCurrentLayout. Afterwards
// Document() and LayoutSelection() raise until they are set up again.
void CRWDocumentSelection::Terminate(TerminateMode) {
    currentLayout_.reset();
    document_ = nullptr;
}

CRWDocument& CRWDocumentSelection::Document() const {
    if (!document_) throw RWError::MissingObject("document of the selection");
    return *document_;
}

// Only a weak reference is cached, so the host decides how long the face lives. The face in turn
// gets a weak reference to the document, so holding a face does not by itself keep the document
// alive.
std::shared_ptr<IZEPRWSelection> CRWDocumentSelection::Face() {
    auto face = face_.lock();
    if (!face) {
        // The local shared pointer keeps the new face alive until it is returned; stored in
        // `face_` alone it would expire at once.
        face = std::make_shared<CRWDocumentSelectionFace>(Document().weak_from_this());
        face_ = face;
    }
    return face;
}

void CRWDocumentSelection::SetCurrentLayout(const std::shared_ptr<CRWLayout>& layout) {
    // Layouts are compared by ID, not by address: another object with the current ID is ignored
    // and the object already held stays.
    if (!layout || (currentLayout_ && currentLayout_->ID() == layout->ID())) return;
    // Has to be read before the assignment below, which may release the old layout.
    const std::string oldID = currentLayout_ ? currentLayout_->ID() : std::string();
    currentLayout_ = layout;
    // The member is already switched, so observers that ask for the current layout see the new
    // one. The undo record is written before they are told, so anything they log in response comes
    // after it.
    ReportAndSwallow(kClass, "CurrentLayout", 0, [&] {
        const std::string newID = layout->ID();
        if (const auto& undo = Document().UndoStack(); undo && undo->Recording()) undo->LogCmdSelectLayout(oldID, newID);
        RWCallIgnoringStatus(*RWRequire(Document().Observers(), "observers"), &CRWDocumentObservers::OnSelectLayout,
                             newID);
        return 0;
    });
}

// The reference is borrowed from the current layout. Fetch it anew for each use, as the methods
// here do, because a change of layout can end its life.
CRWLayoutSelection& CRWDocumentSelection::LayoutSelection() {
    return *RWRequire(RWRequire(CurrentLayout(), "current layout")->Selection(), "layout selection");
}

RWSelectionMode CRWDocumentSelection::Mode() { return LayoutSelection().Mode(); }

bool CRWDocumentSelection::CanShowProperty(int32_t propertyId, int32_t rule) {
    // The layout selection is fetched inside the trap, so a missing current layout becomes the
    // answer false instead of an error for the caller.
    return ReportAndSwallow(kClass, "CanShowProperty", false,
                            [&] { return LayoutSelection().CanShowProperty(propertyId, rule); });
}

bool CRWDocumentSelection::CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) {
    return ReportAndSwallow(kClass, "CanShowProperty2", false,
                            [&] { return LayoutSelection().CanShowProperty2(propertyId, rule, value); });
}

void CRWDocumentSelection::QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag,
                                                std::vector<Variant>& values, ErrorInfoPtr& errorInfo,
                                                RWStatus& status) {
    RunTraced(kClass, "QuerySupportedValues", errorInfo, status, [&] {
        // Starts as failed, so a call that returns without setting its status does not pass for a
        // success.
        RWStatus asked = RWStatus::Failed;
        LayoutSelection().QuerySupportedValues(propertyId, rule, flag, values, errorInfo, asked);
        return asked;
    });
}

// ---- Commands ----

void CRWDocumentSelection::Execute(int32_t command, const Variant& argument, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "Execute", errorInfo, status, [&] {
        if (command != RWEditCommand::ToggleAllCondFormatting) return RWStatus::Done;
        RWStatus toggled = RWStatus::Failed;
        ExecuteCmdToggleAllCondFormatting(argument.ToBool(), errorInfo, toggled);
        return toggled;
    });
}

void CRWDocumentSelection::QueryCmd(int32_t command, bool withState, Variant& state, bool& enabled,
                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmd", errorInfo, status, [&] {
        // Both outputs are reset before any early return, so a disabled command never hands back
        // the caller's old values.
        enabled = false;
        state = Variant();
        if (command == RWEditCommand::ToggleAllCondFormatting) {
            RWStatus walked = RWStatus::Failed;
            QueryCmdToggleAllCondFormatting(enabled, state, errorInfo, walked);
            return walked;
        }
        // The catalogue reports an id outside its range; such a command stays disabled.
        const int32_t propertyId = RWGetPropFromEditCmd(command);
        // Tested after the lookup so that the lookup still reports a bad id. For 267, one past the
        // range, the error is reported and the command stays disabled with status 1.
        if (!RWIsEditCommand(command)) return RWStatus::Done;
        // Both calls trap their own errors, so without a current layout the command comes back
        // disabled while the status is still 1.
        enabled = withState ? CanShowProperty2(propertyId, 1, state) : CanShowProperty(propertyId, 1);
        return RWStatus::Done;
    });
}

void CRWDocumentSelection::Query2(int32_t command, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo,
                                  RWStatus& status) {
    QueryCmd(command, true, state, enabled, errorInfo, status);
}

void CRWDocumentSelection::Query(int32_t command, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // QueryCmd writes a state even when none is asked for, and for command 229 the walk works it
    // out anyway, so it needs somewhere to go.
    Variant discarded;
    QueryCmd(command, false, discarded, enabled, errorInfo, status);
}

void CRWDocumentSelection::ExecuteCmdToggleAllCondFormatting(bool show, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdToggleAllCondFormatting", errorInfo, status, [&] {
        CRWDocument& document = Document();
        RWStatus sent = RWStatus::Failed;
        // The server call takes a hide flag, the reverse of `show`: showing the formats sends
        // false.
        RWRequire(document.DocumentManipulator(false), "document manipulator")
            ->ManipHideDocumentThresholds(!show, errorInfo, sent);
        if (sent == RWStatus::Failed) return RWStatus::Failed;
        // The server now answers the thresholds differently; the next query walks them again.
        RWRequire(document.CondFmt(), "conditional formatting")->InvalidateCache();
        // Nothing is logged or told, so nothing else would keep the change from being lost on close.
        document.SetIsDirty(true);
        return RWStatus::Done;
    });
}

// ---- The walk of command 229 ----

bool CRWDocumentSelection::NoteThresholds(const std::shared_ptr<IThresholdSetList>& list, bool& enabled,
                                          Variant& state) {
    // A null or empty list leaves both outputs untouched, since they may already hold findings
    // from earlier lists.
    if (!list || list->Count() == 0) return false;
    // Existence alone enables the command. Two disabled sets give `enabled` true, leave `state`
    // false and return false, so the search for an enabled one goes on.
    enabled = true;
    // Positions count from 1 up to and including the count: three sets are read as 1, 2 and 3.
    for (int32_t position = 1; position <= list->Count(); ++position) {
        if (RWRequire(list->Item(position), "threshold set")->IsEnabled()) {
            state = Variant(true);
            return true;
        }
    }
    return false;
}

// False means either that the layout was walked to its end or that the walk failed, so the caller
// must check `status` before relying on the result.
bool CRWDocumentSelection::WalkLayout(CRWLayout& layout, bool& enabled, Variant& state, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
    RWRequire(layout.Subsections(), "subsections of the layout")->GetIterator(subsections, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    while (subsections->MoveNext()) {
        const auto subsection = RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection");
        // A subsection's own thresholds are checked before its fields; one that offers no
        // threshold sets is simply passed over.
        const auto own = QueryInterface<IThresholdSetOwner>(subsection->Thresholds());
        if (own && NoteThresholds(own->ThresholdSets(), enabled, state)) return true;
        std::shared_ptr<CRWFieldContainerIterator> fields;
        if (RWCallFailed(errorInfo, *subsection, &CRWSubsection::GetFieldContainerIterator, fields)) {
            status = RWStatus::Failed;
            return false;
        }
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "field");
            // Other fields offer their threshold sets directly. A grid/graph holds them per entry
            // of its template, so it takes the longer path below.
            if (field->FieldType() != RWFieldType::GridGraph) {
                if (NoteThresholds(QueryInterface<IThresholdSetList>(field->Thresholds()), enabled, state)) return true;
                continue;
            }
            const auto gridGraph = RWCastToFieldGridGraph(field);
            const auto templateObject = gridGraph ? gridGraph->Template() : nullptr;
            // A grid/graph without a template, or whose template does not apply thresholds, adds
            // nothing and must not enable the command.
            if (!templateObject || !AppliesThresholds(templateObject)) continue;
            const auto entries = QueryInterface<IThresholdEntries>(templateObject);
            if (!entries) continue;
            for (const auto& entry : entries->ThresholdEntries()) {
                if (NoteThresholds(RWRequire(entry, "template entry")->ThresholdSets(), enabled, state)) return true;
            }
        }
    }
    return false;
}

void CRWDocumentSelection::QueryCmdToggleAllCondFormatting(bool& enabled, Variant& state, ErrorInfoPtr& errorInfo,
                                                           RWStatus& status) {
    RunTraced(kClass, "QueryCmdToggleAllCondFormatting", errorInfo, status, [&] {
        // These are the answers for a document without thresholds; the walk only ever turns them
        // to true.
        enabled = false;
        state = Variant(false);
        CRWDocument& document = Document();
        const auto layouts = RWRequire(RWRequire(document.Layouts(), "layouts")->GetIterator(), "layout walk");
        while (layouts->MoveNext()) {
            RWStatus walked = RWStatus::Done;
            const bool found = WalkLayout(*RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout"),
                                          enabled, state, errorInfo, walked);
            // Checked before `found`, because a failed walk also returns false and would otherwise
            // look like a layout without enabled thresholds.
            if (walked == RWStatus::Failed) return RWStatus::Failed;
            // One enabled set settles both answers, so the remaining layouts cannot change them.
            if (found) break;
        }
        // Applied last so that it overrules the walk, and only for `enabled`: with an enabled
        // threshold in a document that forbids the toggle, the result is disabled with state true.
        if (!RWRequire(document.Properties(), "document properties")->AllowCondFormattingToggle()) enabled = false;
        return RWStatus::Done;
    });
}

}  // namespace rw
