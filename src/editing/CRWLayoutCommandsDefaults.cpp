#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/FieldRecord.h"
#include "fields/IRWField.h"
#include "fields/IRWFields.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWSubsection.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kApplyDefaultsCaption = 3852;
// The loaders' defaults mode: formatting and size, never name, tooltip, visibility or position.
constexpr int32_t kDefaultsMode = 1;
constexpr int32_t kShowTitleBar = 142;

// The record table that holds the field, found through the field's parent in the registry, and
// the field's row in it.
struct FieldRow {
    std::shared_ptr<CRWFieldsData> data;
    int32_t row = -1;
};

RWStatus FindFieldRow(CRWStorage& storage, const std::string& id, FieldRow& found, ErrorInfoPtr& errorInfo) {
    const auto fields = RWRequire(QueryInterface<IRWFields>(storage.GetParent(id)), "field collection");
    found.data = RWRequire(fields->Data(), "field records");
    return RWCallFailed(errorInfo, *found.data, &CRWFieldsData::GetIndex, id, found.row) ? RWStatus::Failed
                                                                                          : RWStatus::Done;
}

// Member by member, objects by identity.
bool SameRecord(const FieldRecord& left, const FieldRecord& right) {
#define RW_SAME_MEMBER(access, type, name, property) \
    if (!(left.name == right.name)) return false;
    RW_FIELD_RECORD(RW_SAME_MEMBER)
#undef RW_SAME_MEMBER
    return true;
}

// What the subsection loader can write.
auto StoredValues(CRWSubsection& strip) {
    return std::make_tuple(strip.BackColor(), strip.BackStyle(), strip.CanGrowHeight(), strip.CanGrowWidth(),
                           strip.CanShrinkHeight(), strip.CanShrinkWidth(), strip.ForceNewPage(), strip.GradientColor(),
                           strip.GradientVariant(), strip.OwnHeight(), strip.HideIfEmpty(), strip.KeepTogether(),
                           strip.MaxHeight(), strip.MaxWidth(), strip.RepeatHorizontally(), strip.RepeatSection(),
                           strip.ShowInHTMLViewMode(), strip.Tooltip(), strip.Visible(), strip.Width());
}

// The default object of the title bar of the two kinds that have one.
RWDefaultsElement TitleOf(RWFieldType type) {
    return type == RWFieldType::GridGraph ? RWDefaultsElement::GridGraphTitle : RWDefaultsElement::PanelStackTitle;
}

}  // namespace

// What one apply-defaults pass fetches once: each default object at its first use, the default
// grid style, and the registry.
struct CRWLayoutCommands::DefaultsPass {
    explicit DefaultsPass(CRWDocument& document)
        : document(document),
          storage(*RWRequire(document.Storage(), "object registry")),
          definition(RWRequire(document.VKBDocumentDefinition(), "document definition")),
          gridStyle(RWRequire(document.Properties(), "document properties")->DefaultGridStyle()) {}

    // The definition's default object of `element`; null for an element without one (HTML).
    // Raises 91 when the server hands out none.
    const std::shared_ptr<IFormatObject>& Format(RWDefaultsElement element) {
        auto& format = formats.at(static_cast<std::size_t>(element));
        const int32_t kind = RWDefaultsKindOf(element);
        if (!format && kind != 0) {
            format = RWRequire(definition->DefaultFormat(kind), "default format object");
        }
        return format;
    }

    // Runs `write`, which keeps no undo record and sends no notification, on the row, and marks
    // the document changed when the row changed: nothing else would tell a save it is due.
    template <class Write>
    RWStatus Quietly(CRWFieldsData& data, int32_t row, Write&& write) {
        const FieldRecord before = data.Record(row);
        const bool failed = write();
        if (!SameRecord(data.Record(row), before)) document.SetIsDirty(true);
        return failed ? RWStatus::Failed : RWStatus::Done;
    }

    CRWDocument& document;
    CRWStorage& storage;
    std::shared_ptr<IDocumentDefinition> definition;
    std::shared_ptr<IServerObject> gridStyle;
    std::array<std::shared_ptr<IFormatObject>, static_cast<std::size_t>(RWDefaultsElement::PanelStackTitle) + 1>
        formats;
};

void CRWLayoutCommands::QueryCmdInFieldOrSubsectionMode(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdInFieldOrSubsectionMode", errorInfo, status, [&] {
        const RWSelectionMode mode = Selection().Mode();
        enabled = mode == RWSelectionMode::Fields || mode == RWSelectionMode::Subsection;
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdApplyDefaults(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdApplyDefaults", errorInfo, status, [&] {
        CRWDocument& document = Document();
        CRWLayoutSelection& selection = Selection();
        // Closed on every path: a field that fails leaves what was done before it as the step.
        UndoGroup group(RWRequire(document.UndoStack(), "undo log"), RWResourceText(kApplyDefaultsCaption));
        RWStatus applied = RWStatus::Done;
        if (selection.Mode() == RWSelectionMode::Fields) {
            DefaultsPass pass(document);
            const auto fields = WalkSelectedFields();
            while (applied == RWStatus::Done && fields->MoveNext()) {
                applied = ApplyDefaultsToField(RWRequire(QueryInterface<IRWField>(fields->Current()), "selected field"),
                                               pass, errorInfo);
            }
        } else if (selection.Mode() == RWSelectionMode::Subsection) {
            applied = ApplySubsectionDefaults(*RWRequire(selection.SelectedSubsection(), "selected subsection"),
                                              errorInfo);
        }
        group.Close();
        return applied;
    });
}

RWStatus CRWLayoutCommands::ApplyDefaultsToField(const std::shared_ptr<IRWField>& field, DefaultsPass& pass,
                                                 ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kClass, "ApplyDefaultsToField", errorInfo, [&] {
        const RWFieldType type = field->FieldType();
        const auto& format = pass.Format(static_cast<RWDefaultsElement>(type));
        // An HTML field has no default object to take its formatting from.
        if (!format) return RWStatus::Done;
        if (field->LoadFromFormat(format, kDefaultsMode, errorInfo) != RWStatus::Done) return RWStatus::Failed;
        if (!RWDoesFieldSupportProperty(static_cast<int32_t>(type), kShowTitleBar)) return RWStatus::Done;

        FieldRow found;
        if (FindFieldRow(pass.storage, field->ID(), found, errorInfo) != RWStatus::Done) return RWStatus::Failed;
        const std::shared_ptr<IServerObject> title = pass.Format(TitleOf(type));
        if (pass.Quietly(*found.data, found.row, [&] {
                return RWCallFailed(errorInfo, *found.data, &CRWFieldsData::LoadFromFormatTitle, found.row, title,
                                    kDefaultsMode);
            }) != RWStatus::Done)
            return RWStatus::Failed;

        if (const auto grid = RWCastToFieldGridGraph(field)) grid->SetAutoStyle(pass.gridStyle);
        const auto stack = RWCastToFieldPanelStack(field);
        if (!stack) return RWStatus::Done;
        // The current panel's record by the panel's ID: records are only appended, while the
        // panels' order lives in the registry, so a position names no record.
        const auto panels = RWRequire(stack->Panels(), "panels of the stack");
        const auto panel = panels->Current();
        if (!panel) return RWStatus::Done;
        CRWFieldsData& table = *RWRequire(panels->Data(), "panel records");
        int32_t row = -1;
        if (RWCallFailed(errorInfo, table, &CRWFieldsData::GetIndex, panel->ID(), row)) return RWStatus::Failed;
        const std::shared_ptr<IServerObject> panelFormat = pass.Format(RWDefaultsElement::Panel);
        return pass.Quietly(table, row, [&] {
            return RWCallFailed(errorInfo, table, &CRWFieldsData::LoadFromFormat, row, panelFormat, kDefaultsMode);
        });
    });
}

RWStatus CRWLayoutCommands::ApplySubsectionDefaults(CRWSubsection& subsection, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<IFormatObject> format;
    if (RWCallFailed(errorInfo, *RWRequire(Document().Defaults(), "defaults"), &CRWDefaults::GetSubsectionDefaults,
                     format))
        return RWStatus::Failed;
    const auto before = StoredValues(subsection);
    const bool failed = RWCallFailed(errorInfo, subsection, &CRWSubsection::LoadFromFormat,
                                     std::shared_ptr<IServerObject>(format), kDefaultsMode);
    // The subsection's loader neither logs nor notifies, so nothing else marks the document changed.
    if (StoredValues(subsection) != before) Document().SetIsDirty(true);
    return failed ? RWStatus::Failed : RWStatus::Done;
}

void CRWLayoutCommands::ExecuteCmdSetDefaults(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdSetDefaults", errorInfo, status, [&] {
        CRWDocument& document = Document();
        CRWLayoutSelection& selection = Selection();
        CRWDefaults& defaults = *RWRequire(document.Defaults(), "defaults");
        RWStatus populated = RWStatus::Done;
        if (selection.Mode() == RWSelectionMode::Fields) {
            const auto field = selection.SelectedField();
            if (!field) throw RWError(errors::InvalidProcedureCall, "Defaults are taken from one selected field only");
            FieldRow found;
            if (FindFieldRow(*RWRequire(document.Storage(), "object registry"), field->ID(), found, errorInfo) !=
                RWStatus::Done)
                return RWStatus::Failed;
            defaults.PopulateFromField(*found.data, found.row, errorInfo, populated);
        } else if (selection.Mode() == RWSelectionMode::Subsection) {
            defaults.PopulateFromSubsection(*RWRequire(selection.SelectedSubsection(), "selected subsection"),
                                            errorInfo, populated);
        }
        return populated;
    });
}

}  // namespace rw
