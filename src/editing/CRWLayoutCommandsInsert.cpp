#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "hyperlinks/modRWHyperlink.h"
#include "layout/CRWSubsection.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kAutoTextCaption = 2808;
constexpr int32_t kInsertFieldCaption = 5777;
// A link or selector goes this far above the field it serves.
constexpr double kAbove = 0.25;
constexpr int32_t kPromptAnswersMode = 1;
constexpr int32_t kSwitchesPanels = 2;
constexpr int32_t kName = 87;
constexpr int32_t kHyperlink = 64;
constexpr int32_t kIsHyperlink = 68;
constexpr int32_t kFontUnderline = 40;

// The data source object of the one selected grid/graph; null when there is none.
std::shared_ptr<IServerObject> DataSourceObject(const std::shared_ptr<IRWField>& field) {
    const auto grid = field ? RWCastToFieldGridGraph(field) : nullptr;
    const auto source = grid ? grid->DataSource() : nullptr;
    return source ? source->ServerObject() : nullptr;
}

// Stores the link straight into the record and logs each value as a property change of the
// field, so that redo, which re-makes the field as it was added, makes the link again. Replaying
// the link sets the flag through the text field's setter, which underlines; the underline the
// field has here is logged after it, so that redo ends with the field as it is now.
void WriteLink(CRWFieldsData& data, int32_t row, CRWUndoStack& undoStack, const std::string& id,
               const std::string& name, const std::string& link) {
    const Variant oldName(data.Name(row)), oldLink(data.Hyperlink(row)), oldIsLink(data.IsHyperlink(row));
    const Variant underline(data.FontUnderline(row));
    data.SetName(row, name);
    data.SetHyperlink(row, link);
    data.SetIsHyperlink(row, true);
    undoStack.LogCmdFieldProperty(id, kName, oldName, Variant(name));
    undoStack.LogCmdFieldProperty(id, kHyperlink, oldLink, Variant(link));
    undoStack.LogCmdFieldProperty(id, kIsHyperlink, oldIsLink, Variant(true));
    undoStack.LogCmdFieldProperty(id, kFontUnderline, underline, underline);
}

}  // namespace

// ---- Queries ----

void CRWLayoutCommands::QueryCmdInsertAutoText(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdInsertAutoText", errorInfo, status, [&] {
        enabled = Selection().Mode() != RWSelectionMode::None;
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdInsertLink(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdInsertLink", errorInfo, status, [&] {
        const auto field = SingleSelectedField();
        const auto grid = field ? RWCastToFieldGridGraph(field) : nullptr;
        enabled = grid && grid->DataSource();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdInsertPanelStackSelector(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdInsertPanelStackSelector", errorInfo, status, [&] {
        const auto field = SingleSelectedField();
        enabled = field && field->FieldType() == RWFieldType::PanelStack;
        return RWStatus::Done;
    });
}

// ---- Operations ----

void CRWLayoutCommands::AutoText(const Variant& code, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AutoText", errorInfo, status, [&] {
        const std::string text = RWGetAutoTextCode(code.ToLong());
        CRWLayoutSelection& selection = Selection();
        std::shared_ptr<CRWFields> fields;
        double left = 0, top = 0;
        if (selection.Mode() == RWSelectionMode::Fields) {
            const auto field = RWRequire(selection.SelectedField(), "single selected field");
            fields = FieldsAround(*field);
            left = field->Left();
            top = field->Top();
        } else if (selection.Mode() == RWSelectionMode::Subsection) {
            fields = RWRequire(RWRequire(selection.SelectedSubsection(), "selected subsection")->Fields(),
                               "fields of the subsection");
        } else {
            // Offered in every mode, but only a field or a subsection has a place for the text.
            return RWStatus::Failed;
        }
        return InsertField(
            *fields, kAutoTextCaption,
            [&](int32_t& row, ErrorInfoPtr& failure) { return fields->AddText(text, left, top, 0, 0, row, failure); },
            [](const std::string&, int32_t) {}, errorInfo);
    });
}

void CRWLayoutCommands::ExecuteCmdInsertLink(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdInsertLink", errorInfo, status, [&] {
        const auto grid = RWRequire(SingleSelectedField(), "selected grid/graph");
        const auto source = RWRequire(DataSourceObject(grid), "data source of the grid/graph");
        CRWDocument& document = Document();
        // Both are had before anything changes: a field claiming a link it lacks helps no one.
        const std::string name = source->Name();
        const std::string link = RWGenerateHyperlink(document, source, kPromptAnswersMode, nullptr);
        if (link.empty()) throw RWError(errors::InvalidProcedureCall, "No link can be made to the data source");
        const auto fields = FieldsAround(*grid);
        const auto undoStack = RWRequire(document.UndoStack(), "undo log");
        return InsertField(
            *fields, kInsertFieldCaption,
            [&](int32_t& row, ErrorInfoPtr& failure) {
                return fields->AddText(name, grid->Left(), grid->Top() - kAbove, 0, 0, row, failure);
            },
            [&](const std::string& id, int32_t row) {
                WriteLink(*RWRequire(fields->Data(), "field records"), row, *undoStack, id, name, link);
            },
            errorInfo);
    });
}

void CRWLayoutCommands::ExecuteCmdInsertPanelStackSelector(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdInsertPanelStackSelector", errorInfo, status, [&] {
        const auto stack = RWRequire(SingleSelectedField(), "selected panel stack");
        const auto fields = FieldsAround(*stack);
        return InsertField(
            *fields, kInsertFieldCaption,
            [&](int32_t& row, ErrorInfoPtr& failure) {
                return fields->AddSelector(stack->Left(), stack->Top() - kAbove, 0, 0, 0, 0, 0, row, failure);
            },
            [&](const std::string&, int32_t row) {
                const auto selector =
                    RWRequire(std::dynamic_pointer_cast<CRWFieldSelector>(fields->ItemByIndex(row)), "new selector");
                selector->SetSelectorActionType(kSwitchesPanels);
                // Logged inside the step, so that redo gives back a selector that switches the stack.
                ErrorInfoPtr failure;
                RWStatus added = RWStatus::Failed;
                RWRequire(selector->SelectorTargets(), "selector targets")->Add(stack->ID(), true, failure, added);
                if (added == RWStatus::Failed) RWRaiseError(failure);
            },
            errorInfo);
    });
}

// ---- Shared steps ----

std::shared_ptr<CRWFields> CRWLayoutCommands::FieldsAround(IRWField& field) {
    const auto container =
        RWRequire(RWRequire(Document().Storage(), "object registry")->GetFieldContainer(field.ID()), "container");
    return RWRequire(std::dynamic_pointer_cast<CRWFields>(container->FieldCollection()), "fields of the container");
}

RWStatus CRWLayoutCommands::InsertField(CRWFields& fields, int32_t caption,
                                        const std::function<RWStatus(int32_t& row, ErrorInfoPtr&)>& add,
                                        const std::function<void(const std::string& id, int32_t row)>& complete,
                                        ErrorInfoPtr& errorInfo) {
    CRWDocument& document = Document();
    const auto observers = RWRequire(document.Observers(), "notification hub");
    NotificationLock lock(observers);
    UndoGroup group(document.UndoStack(), RWResourceText(caption));
    int32_t row = -1;
    if (add(row, errorInfo) != RWStatus::Done) return RWStatus::Failed;
    const std::string id = RWRequire(fields.Data(), "field records")->ID(row);
    const RWStatus completed = Trapped(kClass, "InsertField", errorInfo, [&] {
        complete(id, row);
        return RWStatus::Done;
    });
    group.Close();
    lock.Unlock();
    // Announced also after a failed completion: the field is there, and the document changed.
    ErrorInfoPtr hubError;
    RWStatus announced = RWStatus::Failed;
    observers->OnAddField(id, hubError, announced);
    // Unheard, the add would leave the document clean and be lost at close.
    if (announced != RWStatus::Done) document.SetIsDirty(true);
    if (completed != RWStatus::Done) return RWStatus::Failed;
    RWStatus selected = RWStatus::Failed;
    Selection().SelectField(fields.ItemByIndex(row), false, errorInfo, selected);
    return selected;
}

}  // namespace rw
