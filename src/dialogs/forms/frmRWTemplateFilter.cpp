/*
 * Edits the view filters of a document's grid/graph templates through working copies and sends the
 * changed ones to the server. LoadForm keeps the document for the length of the run, and Prepare
 * collects one entry per grid/graph and fills the list. Selecting a list row, by the user or by
 * code, raises the click handler, which stores the filter shown so far and loads the chosen one
 * into the shared editor. OK stores the filter still in the editor and then sends the changed
 * entries as one batch. Throughout, currentIndex_ has to name the entry whose filter the editor
 * holds, since edits are written back to that entry.
 */
#include "dialogs/forms/frmRWTemplateFilter.h"

#include <optional>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayoutSubsectionsIterator.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/desktop/WaitPointer.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CLabel.h"
#include "platform/forms/ControlDesign.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IFilterExpression.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/EditBatch.h"

namespace rw {

namespace {

// These keys tie the design table, the click subscription, the tab order and the control lookups
// together, so the spelling must stay the same in all of them.
constexpr const char* kForm = "frmRWTemplateFilter";
constexpr const char* kList = "cboGrigGraphs";
constexpr const char* kFilterControl = "ctlFilterExpression";

// What the list's flat look takes off: the border the frame hides on every side, and the line
// the shape draws round the frame.
constexpr float kListBorder = 30;
constexpr float kShapeLine = 15;
constexpr float kListWidth = 2400;
constexpr float kLabelGap = 120;

// The shape and the frame have no size here because their place depends on the label's width,
// which is known only once its caption is set. InitializeControls computes them.
constexpr ControlDesign kControls[] = {
    {ControlKind::Label, "lblGridGraphs", -1, 120, 180, 2385, 195, "Grid/Graphs:"},
    {ControlKind::Shape, "shpGridGraphs", -1, 0, 0, 0, 0},
    {ControlKind::Frame, "fraGridGraphs", -1, 0, 0, 0, 0},
    {ControlKind::ComboBox, kList, -1, 0, 0, kListWidth, 315, "", "fraGridGraphs"},
    {ControlKind::Label, "lblCondition", -1, 120, 600, 1545, 195, "Condition:"},
    {ControlKind::Hosted, kFilterControl, -1, 120, 960, 8535, 2775, "", nullptr, -1,
     clsid::FilterExpressionControl.data()},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kOK, 5160, 3960, 1110, 330, "OK"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kCancel, 6360, 3960, 1110, 330, "Cancel"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kHelp, 7560, 3960, 1110, 330, "Help"},
};

constexpr RWLibraryForm::CaptionRow kCaptions[] = {
    {nullptr, -1, 6140},
    {"lblGridGraphs", -1, 6141},
    {"lblCondition", -1, 6142},
};
// Exactly one of the next two tables is applied. The read-only one has no row for OK, which is
// hidden in that mode, and gives Cancel another text.
constexpr RWLibraryForm::CaptionRow kEditingButtons[] = {
    {"cmdAction", RWLibraryForm::kOK, 2598},
    {"cmdAction", RWLibraryForm::kCancel, 2511},
};
constexpr RWLibraryForm::CaptionRow kReadOnlyButtons[] = {
    {"cmdAction", RWLibraryForm::kCancel, 6143},
};
constexpr RWLibraryForm::CaptionRow kHelpButton[] = {
    {"cmdAction", RWLibraryForm::kHelp, 2528},
};

constexpr RWLibraryForm::TabRow kTabOrder[] = {
    {"lblGridGraphs", -1}, {"fraGridGraphs", -1},       {kList, -1},
    {"lblCondition", -1},  {kFilterControl, -1},         {"cmdAction", RWLibraryForm::kOK},
    {"cmdAction", RWLibraryForm::kCancel}, {"cmdAction", RWLibraryForm::kHelp},
};

// Both sides of the comparison in Changed go through this function, so they are rendered with the
// same options and differ only where the filters do.
std::string TextOf(IFilterExpression& filter) {
    std::string text;
    RWRequire(filter.Expression(), "filter expression")->GetText(true, 0, text);
    return text;
}

}  // namespace

frmRWTemplateFilter::frmRWTemplateFilter() : RWLibraryForm(RWLibraryFormTraitsOf(kForm)) {
    SetCaption("View Filter");
    SetClientSize(8790, 4440);
    // Setting the list index from code raises this click as well. PopulateListControl relies on
    // that to show the first filter, and ReselectShownEntry has to suppress it.
    Events().OnClick(kList, [this](int16_t) { cboGrigGraphs_Click(); });
}

void frmRWTemplateFilter::Design() {
    DesignControls(*this, kControls);
    // The list's border is placed beside the caption, however long its text turns out.
    Get<CLabel>("lblGridGraphs").SetAutoSize(true);
}

void frmRWTemplateFilter::LoadForm(CRWDocument& document, bool flag, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Set before the list is filled, so that the first click knows there is no earlier entry to
    // store.
    isLoading_ = true;
    // Declared outside the try block so that the pointer lasts until LoadForm returns, while a
    // failure to create it still comes back as a status.
    std::optional<WaitPointer> pointer;
    try {
        pointer.emplace(mousepointer::Default);
    } catch (...) {
        status = RWStatus::Failed;
        errorInfo = ReportCurrentError(kForm, "LoadForm");
        return;
    }
    // Must be set before the run starts, because the preparation steps reach the document through
    // TheDocument.
    document_ = &document;
    const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) { Prepare(flag, stepError, stepStatus); };
    // Nothing is left to read after OK: AcceptChanges has sent the filters by then.
    const auto nothingToRead = [](ErrorInfoPtr&, RWStatus& stepStatus) { stepStatus = RWStatus::Done; };
    const int32_t result = RunLoadForm(errorInfo, prepare, nothingToRead);
    // After a run the caller hears of the error that closed it, or of none.
    if (result != kFailed) errorInfo = nullptr;
    status = static_cast<RWStatus>(result);
    // The caller's document may go once the run is over: later calls answer 91 instead.
    document_ = nullptr;
}

void frmRWTemplateFilter::Prepare(bool readOnly, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Failure is the starting value, so each early return below reports it without setting it
    // again.
    status = RWStatus::Failed;
    LoadDescriptors(readOnly);
    // Captions come before this call because the list's border is placed from the label's width,
    // which follows its text.
    if (RWCallFailed(errorInfo, *this, &frmRWTemplateFilter::InitializeControls, readOnly)) return;
    SetTabOrder();
    if (RWCallFailed(errorInfo, *this, &frmRWTemplateFilter::PopulateDataStructure)) return;
    // Needs the entries from the step before. It also shows the first filter, through the click
    // that selecting a row raises.
    if (RWCallFailed(errorInfo, *this, &frmRWTemplateFilter::PopulateListControl)) return;
    // A fatal error while the first entry was shown has already closed the form.
    if (Result() == kFailed) {
        errorInfo = ErrorInfo();
        return;
    }
    // From here on a click first stores the entry shown before it loads another.
    isLoading_ = false;
    status = RWStatus::Done;
}

void frmRWTemplateFilter::LoadDescriptors(bool readOnly) {
    // A text that cannot be loaded does not stop the dialog: Prepare gets no status from here and
    // goes on.
    TracedReportAndSwallow(kForm, "LoadDescriptors", 0, [&] {
        const auto apply = [this](std::span<const CaptionRow> rows) {
            for (const auto& row : rows) {
                const std::string text = RWResourceText(row.messageId);
                // A row without a control name sets the caption of the form itself.
                row.control ? Control(row.control, row.index).SetCaption(text) : SetCaption(text);
            }
        };
        apply(kCaptions);
        apply(readOnly ? std::span<const CaptionRow>(kReadOnlyButtons) : std::span<const CaptionRow>(kEditingButtons));
        apply(kHelpButton);
        return 0;
    });
}

void frmRWTemplateFilter::InitializeControls(bool readOnly, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "InitializeControls", errorInfo, status, [&] {
        auto& list = Get<CComboBox>(kList);
        // The list sits 30 units up and to the left inside its frame, so the frame cuts its border
        // off. With a list 2400 wide the frame is 2400 - 60 = 2340, showing the list from 30 to
        // 2370. The shape is 2370 wide and starts 15 further left than the frame, which leaves a
        // 15-unit line on both sides.
        list.SetLeft(-kListBorder);
        list.SetTop(-kListBorder);
        list.SetWidth(kListWidth);
        const auto& label = Control("lblGridGraphs");
        auto& shape = Control("shpGridGraphs");
        shape.SetHeight(list.Height() - kListBorder);
        shape.SetLeft(label.Left() + label.Width() + kLabelGap);
        shape.SetTop(label.Top() - kListBorder);
        shape.SetWidth(list.Width() - kListBorder);
        auto& frame = Control("fraGridGraphs");
        frame.SetHeight(list.Height() - 2 * kListBorder);
        frame.SetLeft(shape.Left() + kShapeLine);
        frame.SetTop(shape.Top() + kShapeLine);
        frame.SetWidth(list.Width() - 2 * kListBorder);
        auto& filter = FilterControl();
        // The control's editing switches all follow the one flag, so read-only mode allows neither
        // new conditions nor changes or removals.
        filter.SetEditable(!readOnly);
        filter.SetShowPrompts(false);
        filter.SetShowAdvancedOptions(false);
        filter.SetAllowNewConditions(!readOnly);
        filter.SetAllowConditionChanges(!readOnly);
        filter.SetAllowConditionRemoval(!readOnly);
        if (readOnly) Control("cmdAction", kOK).SetVisible(false);
        return RWStatus::Done;
    });
}

void frmRWTemplateFilter::SetTabOrder() { ApplyTabOrder(kTabOrder); }

void frmRWTemplateFilter::PopulateDataStructure(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "PopulateDataStructure", errorInfo, status, [&] {
        // The position of an entry in this vector is also its row in the list, so the order must
        // not change once the list is filled.
        entries_.clear();
        const auto layouts = RWRequire(TheDocument().Layouts(), "layouts")->GetIterator();
        while (RWRequire(layouts, "layout walk")->MoveNext()) {
            auto& layout = *RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout");
            std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
            if (RWCallFailed(errorInfo, *RWRequire(layout.Subsections(), "subsections"),
                             &CRWLayoutSubsections::GetIterator, subsections)) {
                // errorInfo already holds the error of the failed call, so only the status is left
                // to return.
                return RWStatus::Failed;
            }
            while (RWRequire(subsections, "subsection walk")->MoveNext()) {
                auto& subsection = *RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection");
                std::shared_ptr<CRWFieldContainerIterator> fields;
                if (RWCallFailed(errorInfo, subsection, &CRWSubsection::GetFieldContainerIterator, fields)) {
                    return RWStatus::Failed;
                }
                while (RWRequire(fields, "field walk")->MoveNext()) {
                    const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "field");
                    const auto gridGraph = RWCastToFieldGridGraph(field);
                    if (!gridGraph) continue;
                    // The reference stays good while the entry is filled because nothing is added
                    // to the vector in between.
                    auto& entry = entries_.emplace_back();
                    entry.COMKey = field->COMKey();
                    entry.DataSourceID = gridGraph->DataSourceID();
                    entry.ID = field->ID();
                    entry.Name = field->Name();
                    const auto shown = QueryInterface<ITemplate>(gridGraph->Template());
                    // ViewFilter stays null when the template has no filter or does not offer
                    // ITemplate. Changed and InitializeFilterExpression both treat null as no
                    // original filter.
                    if (shown) entry.ViewFilter = shown->ViewFilter();
                }
            }
        }
        // An empty result has to stop the preparation, because the steps after it take for granted
        // that entry 0 exists.
        return entries_.empty() ? RWStatus::Failed : RWStatus::Done;
    });
}

void frmRWTemplateFilter::PopulateListControl(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "PopulateListControl", errorInfo, status, [&] {
        auto& list = Get<CComboBox>(kList);
        // Rows are added in the order of entries_, since the click handler uses the row number
        // directly as an index into it.
        for (const auto& entry : entries_) list.AddItem(entry.Name);
        // The list's own click shows the entry chosen.
        list.SetListIndex(PositionToShow());
        return RWStatus::Done;
    });
}

// Each doubtful case falls back to row 0: another selection mode, no field or several selected, a
// field of another type, or a name that is not listed.
int32_t frmRWTemplateFilter::PositionToShow() {
    const auto& selected = RWRequire(TheDocument().Selection(), "selection");
    if (selected->Mode() != RWSelectionMode::Fields) return 0;
    const auto layout = RWRequire(selected->CurrentLayout(), "current layout");
    const auto& selection = RWRequire(layout->Selection(), "layout selection");
    if (RWRequire(selection->SelectedFields(), "selected fields")->Count() != 1) return 0;
    const auto field = selection->SelectedField();
    if (!field || field->FieldType() != RWFieldType::GridGraph) return 0;
    // The match is by name, so with entries A, B, B and the second B selected in the layout the
    // answer is 1.
    const std::string name = field->Name();
    for (std::size_t position = 0; position < entries_.size(); ++position) {
        if (entries_[position].Name == name) return static_cast<int32_t>(position);
    }
    return 0;
}

void frmRWTemplateFilter::cboGrigGraphs_Click() {
    // ReselectShownEntry is only correcting the list. Running on would try to store the same entry
    // again and repeat the error.
    if (reselecting_) return;
    RunHandler("cboGrigGraphs_Click", true, [&](ErrorInfoPtr& errorInfo) {
        const int32_t chosen = Get<CComboBox>(kList).ListIndex();
        // A list without a selection answers a negative index, which must not reach the vector.
        if (chosen < 0 || chosen >= EntryCount()) return;
        // While loading, the comparison is skipped along with the store. currentIndex_ starts at
        // 0, so a first click on row 0 would otherwise look like no change and its filter would
        // never be shown.
        if (!isLoading_) {
            if (chosen == currentIndex_) return;
            // The editor still holds the old entry's filter here. Going from row 0 to row 2 writes
            // to entries_[0] first, and only then does currentIndex_ become 2.
            if (RWCallFailed(errorInfo, *this, &frmRWTemplateFilter::StoreFilterExpression,
                             entries_.at(static_cast<std::size_t>(currentIndex_)))) {
                // The list must keep naming the filter the control shows, or OK stores it into
                // another template.
                ReselectShownEntry();
                return CheckErrorType(errorInfo);
            }
        }
        currentIndex_ = chosen;
        if (RWCallFailed(errorInfo, *this, &frmRWTemplateFilter::InitializeFilterExpression,
                         entries_[static_cast<std::size_t>(chosen)])) {
            CheckErrorType(errorInfo);
        }
    });
}

// The flag has to be cleared on both paths: left set, it would make the list ignore the user's
// clicks from then on.
void frmRWTemplateFilter::ReselectShownEntry() {
    reselecting_ = true;
    try {
        Get<CComboBox>(kList).SetListIndex(currentIndex_);
    } catch (...) {
        reselecting_ = false;
        throw;
    }
    reselecting_ = false;
}

void frmRWTemplateFilter::InitializeFilterExpression(TemplateFilterEntry& entry, ErrorInfoPtr& errorInfo,
                                                     RWStatus& status) {
    RunTraced(kForm, "InitializeFilterExpression", errorInfo, status, [&] {
        auto& document = TheDocument();
        // Stays null when the document has no dataset under the entry's DataSourceID; the control
        // is then initialized without one.
        std::shared_ptr<IZEPRWDataset> dataset;
        if (const auto& datasets = document.Datasets()) {
            if (const auto found = datasets->Item(entry.DataSourceID)) dataset = found->Face();
        }
        // The working filter is the entry's own from its first showing on; it joins the entry
        // only once it holds the template's expression, so a failure leaves nothing half made.
        auto working = entry.Expression;
        const bool fresh = !working;
        if (fresh) working = NewFilter();
        const auto expression = RWRequire(working->Expression(), "filter expression");
        auto& control = FilterControl();
        // This call fills filterEditor_, so it must come before any use of the editor below.
        if (RWCallFailed(errorInfo, control, &IFilterExpressionControl::Initialize, document.Face(), dataset,
                         filterEditor_)) {
            return RWStatus::Failed;
        }
        auto& editor = *RWRequire(filterEditor_, "filter editor");
        // The copy is made by loading the template's expression into the editor and saving it into
        // the new filter. This happens on the first showing only; later showings must keep what
        // the user has edited.
        if (fresh && entry.ViewFilter) {
            if (RWCallFailed(errorInfo, editor, &IFilterExpressionEditor::LoadExpression,
                             RWRequire(entry.ViewFilter->Expression(), "view filter expression")) ||
                RWCallFailed(errorInfo, editor, &IFilterExpressionEditor::SaveExpression, expression)) {
                return RWStatus::Failed;
            }
            // The copying is not an edit by the user. Without this the next store could take it
            // for one.
            editor.ClearChangeState();
        }
        entry.Expression = working;
        // After the copy the editor was last loaded from the template's expression, so it is
        // loaded again from the working one, which is the expression the user's edits are saved
        // to.
        if (RWCallFailed(errorInfo, editor, &IFilterExpressionEditor::LoadExpression, expression)) {
            return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void frmRWTemplateFilter::StoreFilterExpression(TemplateFilterEntry& entry, ErrorInfoPtr& errorInfo,
                                                RWStatus& status) {
    RunTraced(kForm, "StoreFilterExpression", errorInfo, status, [&] {
        auto& editor = *RWRequire(filterEditor_, "filter editor");
        // Only state 1 counts as something to write; with any other state the working filter stays
        // as it is and the call succeeds.
        if (editor.ChangeState() != 1) return RWStatus::Done;
        const auto expression = RWRequire(RWRequire(entry.Expression, "working filter")->Expression(),
                                          "filter expression");
        if (RWCallFailed(errorInfo, editor, &IFilterExpressionEditor::SaveExpression, expression)) {
            return RWStatus::Failed;
        }
        // Cleared only after the save succeeded, so a refused save leaves the edits marked as
        // pending.
        editor.ClearChangeState();
        return RWStatus::Done;
    });
}

void frmRWTemplateFilter::SaveModifiedExpressions(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "SaveModifiedExpressions", errorInfo, status, [&] {
        auto& document = TheDocument();
        // One step: the filters are saved together or not at all.
        EditBatch batch(&document);
        RWStatus saved = RWStatus::Done;
        for (const auto& entry : entries_) {
            // An entry without a working filter was never shown, so the user cannot have edited
            // it.
            if (!entry.Expression || !Changed(entry)) continue;
            if (RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "document manipulator"),
                             &CRWDocumentManipulator::ManipSetViewFilter, document, entry.COMKey,
                             QueryInterface<IServerObject>(entry.Expression))) {
                saved = RWStatus::Failed;
                // One refusal decides the whole batch, so the remaining entries are not tried.
                break;
            }
        }
        // End receives the outcome of the loop and gives the final status, so an error in closing
        // the batch is reported too.
        return batch.End(errorInfo, saved);
    });
}

// Decided by comparing contents, not by whether the user edited: a condition changed and then
// changed back gives the same text and is not sent. Where the template had no filter, the new one
// counts as changed as soon as its expression has a root.
bool frmRWTemplateFilter::Changed(const TemplateFilterEntry& entry) {
    if (!entry.ViewFilter) return RWRequire(entry.Expression->Expression(), "filter expression")->Root() != nullptr;
    return TextOf(*entry.Expression) != TextOf(*entry.ViewFilter);
}

// New filters come from the format factory of the document definition's server object. Each link
// of that chain is required, so a missing one ends the step with an error instead of giving back
// null.
std::shared_ptr<IFilterExpression> frmRWTemplateFilter::NewFilter() {
    const auto source = QueryInterface<IDefinitionSource>(TheDocument().VKBDocumentDefinition());
    const auto object = RWRequire(RWRequire(source, "definition source")->ServerObject(), "definition object");
    const auto made = RWRequire(object->FormatFactory(), "format factory")->NewObject(server::kTypeFilter, nullptr);
    return RWRequire(QueryInterface<IFilterExpression>(made), "new filter");
}

CRWDocument& frmRWTemplateFilter::TheDocument() const {
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

IFilterExpressionControl& frmRWTemplateFilter::FilterControl() {
    return *RWRequire(QueryInterface<IFilterExpressionControl>(Get<CHostedControl>(kFilterControl).Object()),
                      "filter expression control");
}

// The edits of the entry on display exist only in the editor until they are stored, so the store
// must come before the comparison and sending. If it fails, nothing is sent.
void frmRWTemplateFilter::AcceptChanges(ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Failed;
    if (RWCallFailed(errorInfo, *this, &frmRWTemplateFilter::StoreFilterExpression,
                     entries_.at(static_cast<std::size_t>(currentIndex_)))) {
        return;
    }
    SaveModifiedExpressions(errorInfo, status);
}

void frmRWTemplateFilter::Form_KeyDown(int16_t& keyCode, int16_t) {
    RunHandler("Form_KeyDown", false, [&](ErrorInfoPtr&) {
        if (keyCode != CFormUser::KeyF1) return;
        // The key code is passed by reference, so the caller finds 0 and does not see the F1 that
        // Help has used up. Other keys leave with their code unchanged.
        keyCode = 0;
        cmdAction_Click(kHelp);
    });
}

}  // namespace rw
