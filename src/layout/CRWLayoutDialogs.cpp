// The layout's own small dialogs: the detail's flags and one group-by level's settings.
#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWDetailProps.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/RWBandLookups.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayout";
// The detail caption is used as plain text through RWResourceText. The two group captions after it
// are templates: each goes through RWFormatResource with the level's caption as its one argument.
constexpr int32_t kDetailUndoCaption = 10734;
constexpr int32_t kGroupUndoCaption = 2935;
constexpr int32_t kGroupWindowCaption = 3880;
// The page-by style the outermost level's dialog is given for the level outside it.
constexpr int32_t kOutermostParentStyle = 1;

using Sent = CRWGroup::PageByStyleSpread;

// One setting of a level that the group-level dialog edits, in the order it is applied. The
// page-by style, the one setting the server holds, is applied as it was sent before.
struct LevelSetting {
    RWPropertyID propertyId;
    // Compares the two snapshots taken around the dialog, not the live level, so applying one
    // setting cannot change whether a later one counts as changed.
    bool (*differs)(const RWGroupChoices& current, const RWGroupChoices& chosen);
    // Only the page-by style row reads `sent`; the other rows ignore it and take their value from
    // `chosen`.
    void (*apply)(CRWGroup& level, const RWGroupChoices& chosen, const Sent& sent);
};

// The changed property IDs reach the observers in the order of these rows. Header and footer
// visibility has no row, because it belongs to the level's sections and needs a rebuild of the
// flat lists; ApplyGroupChoices handles it after the table.
constexpr LevelSetting kLevelSettings[] = {
    {RWPropertyID::KeepTogether,
     [](const RWGroupChoices& a, const RWGroupChoices& b) { return a.keepGroupTogether != b.keepGroupTogether; },
     [](CRWGroup& level, const RWGroupChoices& c, const Sent&) { level.SetKeepGroupTogether(c.keepGroupTogether); }},
    {RWPropertyID::PageBreakBetweenGroups,
     [](const RWGroupChoices& a, const RWGroupChoices& b) { return a.pageBreakBetweenGroups != b.pageBreakBetweenGroups; },
     [](CRWGroup& level, const RWGroupChoices& c, const Sent&) {
         level.SetPageBreakBetweenGroups(c.pageBreakBetweenGroups);
     }},
    {RWPropertyID::PageByStyle,
     [](const RWGroupChoices& a, const RWGroupChoices& b) { return a.pageByStyle != b.pageByStyle; },
     [](CRWGroup& level, const RWGroupChoices&, const Sent& sent) { level.StorePageByStyle(sent); }},
    {RWPropertyID::RenderChildrenHorizontally,
     [](const RWGroupChoices& a, const RWGroupChoices& b) {
         return a.renderChildrenHorizontally != b.renderChildrenHorizontally;
     },
     [](CRWGroup& level, const RWGroupChoices& c, const Sent&) {
         level.SetRenderChildrenHorizontally(c.renderChildrenHorizontally);
     }},
    {RWPropertyID::RestartPageNumbering,
     [](const RWGroupChoices& a, const RWGroupChoices& b) { return a.restartPageNumbering != b.restartPageNumbering; },
     [](CRWGroup& level, const RWGroupChoices& c, const Sent&) { level.SetRestartPageNumbering(c.restartPageNumbering); }},
};

// A missing section counts as hidden, so a level without a group footer enters the dialog with
// showFooter false.
bool Shows(const std::shared_ptr<CRWSection>& section) { return section && section->Visible(); }

// Reads the level once into plain values. The result serves both as the baseline for the later
// comparison and as the starting point of the copy the dialog edits.
RWGroupChoices ChoicesOf(CRWGroup& level) {
    RWGroupChoices choices;
    choices.keepGroupTogether = level.KeepGroupTogether();
    choices.pageBreakBetweenGroups = level.PageBreakBetweenGroups();
    choices.pageByStyle = level.PageByStyle();
    choices.renderChildrenHorizontally = level.RenderChildrenHorizontally();
    choices.restartPageNumbering = level.RestartPageNumbering();
    choices.showFooter = Shows(level.GroupFooter());
    choices.showHeader = Shows(level.GroupHeader());
    return choices;
}

// Sets the section's visibility when the choice differs from what it shows.
void ShowAsChosen(const std::shared_ptr<CRWSection>& section, bool shown, bool chosen) {
    // The section is required only when its visibility is to change. With no footer, shown and
    // chosen both false pass through untouched, while a choice to show it fails here instead of
    // being dropped.
    if (shown != chosen) RWRequire(section, "group section")->SetVisible(chosen);
}

}  // namespace

std::shared_ptr<CRWSection> CRWLayout::SelectedDetailSection() {
    // Before Construct there is no selection object, which answers null here just as a selection
    // of another mode does; callers need no separate check.
    if (!selection_ || selection_->Mode() != RWSelectionMode::Subsection) return nullptr;
    const auto strip = selection_->SelectedSubsection();
    auto section = strip ? strip->Section() : nullptr;
    if (!section) return nullptr;
    switch (section->SectionType()) {
        case RWSectionType::DetailFooter:
        case RWSectionType::DetailHeader:
        case RWSectionType::Detail: return section;
        default: return nullptr;
    }
}

// Uses the same lookup as ShowDetailPropertiesDialog, so true means that the dialog would get past
// its own selection check, as long as the selection stays as it is.
bool CRWLayout::CanShowDetailPropertiesDialog() { return SelectedDetailSection() != nullptr; }

void CRWLayout::ShowDetailPropertiesDialog(const std::string& caption, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ShowDetailPropertiesDialog", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto section = SelectedDetailSection();
        if (!section) throw RWError(errors::InvalidProcedureCall, "No strip of a detail section is selected");
        const auto body = RWRequire(section->Body(), "body");
        // These two locals go into the form and come back edited. The body is not touched until
        // they have been compared with it, so a cancelled dialog leaves nothing to take back.
        bool horizontal = body->RenderChildrenHorizontally();
        bool repeat = body->RepeatDetailHeader();
        const auto form = RWRequire(RWDialogs().NewDetailProps(), "detail properties dialog");
        // Declared after the form, so it is destroyed first, while the form it refers to still
        // exists. It covers the early returns and a raise alike.
        const UnloadAtEnd unloaded(*form);
        // Starts as Failed so that a LoadForm that returns without setting a status is not taken
        // for a confirmed dialog.
        RWStatus result = RWStatus::Failed;
        form->LoadForm(horizontal, repeat, errorInfo, result);
        if (result != RWStatus::Done) return result;
        // Confirming without a change is answered like a cancel. If the body had horizontal true
        // and repeat false and both come back so, this returns before an undo group is opened and
        // before the document is marked changed.
        if (horizontal == body->RenderChildrenHorizontally() && repeat == body->RepeatDetailHeader())
            return RWStatus::NotApplicable;
        UndoGroup group(document.UndoStack(), caption.empty() ? RWResourceText(kDetailUndoCaption) : caption);
        body->SetRenderChildrenHorizontally(horizontal);
        body->SetRepeatDetailHeader(repeat);
        group.Close();
        // The body's setters tell no one; the host saves what changed only when the document says so.
        document.SetIsDirty(true);
        return RWStatus::Done;
    });
}

void CRWLayout::ShowGroupPropertiesDialog(const std::string& groupID, const std::string&, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    RunTraced(kClass, "ShowGroupPropertiesDialog", errorInfo, status, [&] {
        // The level is looked up among this layout's own levels, so an ID from another layout of
        // the document fails here, before a form is made.
        const auto level = RWRequire(Groups(), "group levels")->Item(groupID);
        if (!level) throw RWError(errors::InvalidProcedureCall, "No group-by level " + groupID + " in this layout");
        // Stays constant while `chosen` is edited by the form; ApplyGroupChoices needs both to
        // tell which settings the user changed.
        const RWGroupChoices current = ChoicesOf(*level);
        RWGroupChoices chosen = current;
        const auto parent = level->Parent();
        const int32_t parentStyle = parent ? parent->PageByStyle() : kOutermostParentStyle;
        const std::string levelCaption = level->Caption();
        const auto form = RWRequire(RWDialogs().NewGroupProps(), "group properties dialog");
        const UnloadAtEnd unloaded(*form);
        form->SetCaption(RWFormatResource(kGroupWindowCaption, {Variant(levelCaption)}));
        RWStatus result = RWStatus::Failed;
        // The parent's style is passed by value as context, and only `chosen` carries the user's
        // edits back. For a level without a parent the style is kOutermostParentStyle.
        form->LoadForm(levelCaption, chosen, parentStyle, errorInfo, result);
        if (result != RWStatus::Done) return result;
        if (chosen == current) return RWStatus::NotApplicable;
        return ApplyGroupChoices(*level, current, chosen, errorInfo);
    });
}

// Works in two locked phases, settings first and then header and footer visibility, and ends with
// one OnChangeGroupProps. If the user changes keepGroupTogether and hides the footer, the list
// holds just the KeepTogether ID, OnModifySections goes out once for the footer, and
// OnChangeGroupProps follows. If only the footer changes, OnChangeGroupProps still goes out, with
// an empty list.
RWStatus CRWLayout::ApplyGroupChoices(CRWGroup& level, const RWGroupChoices& current, const RWGroupChoices& chosen,
                                      ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    auto& observers = *RWRequire(document.Observers(), "observers");
    UndoGroup group(document.UndoStack(), RWFormatResource(kGroupUndoCaption, {Variant(level.Caption())}));
    const auto changed = RWRequire(RWRequire(RWRuntime::Current()->ListFactory(), "list factory")->NewPropertyIdList(0),
                                   "property-id list");
    {
        NotificationLock lock(observers);
        // A refusal raises before the level changes in any other way.
        const auto sent = current.pageByStyle != chosen.pageByStyle ? level.SendPageByStyle(chosen.pageByStyle)
                                                                   : CRWGroup::PageByStyleSpread{};
        for (const auto& setting : kLevelSettings) {
            if (!setting.differs(current, chosen)) continue;
            setting.apply(level, chosen, sent);
            changed->Add(static_cast<int32_t>(setting.propertyId));
        }
        lock.Unlock();
    }
    if (current.showHeader != chosen.showHeader || current.showFooter != chosen.showFooter) {
        NotificationLock lock(observers);
        ShowAsChosen(level.GroupHeader(), current.showHeader, chosen.showHeader);
        ShowAsChosen(level.GroupFooter(), current.showFooter, chosen.showFooter);
        // Runs after both sections have their new visibility, so one rebuild covers both, and
        // still under the lock. A failure returns before group.Close and before either
        // notification, leaving the lock and the undo group to their destructors.
        if (RWCallFailed(errorInfo, *this, &CRWLayout::Reset)) return RWStatus::Failed;
        // The lock has to be given back before OnModifySections, which is meant to reach the host.
        lock.Unlock();
        if (RWCallFailed(errorInfo, observers, &CRWDocumentObservers::OnModifySections)) return RWStatus::Failed;
    }
    // Closed before the last notification, so that what an observer does in answer to it does not
    // fall into this undo group.
    group.Close();
    RWStatus notified = RWStatus::Failed;
    observers.OnChangeGroupProps(level.ID(), changed, errorInfo, notified);
    // By now the level is changed and the undo group closed, so a status other than Done from here
    // concerns the notification, not the edit.
    return notified;
}

}  // namespace rw
