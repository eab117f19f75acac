/*
 * Decides whether an edit command is available on a layout's selection, runs it, and gathers the
 * values the selection offers for a property. Execute asks Query first and runs ExecuteCmd only
 * for an enabled command; both dispatchers look in the command table and then try the id as a
 * property command. Initialize must supply the document and layout before other calls, and
 * Terminate lets go of them. Most operations run inside RunTraced and answer through an error
 * information and a status, while the small helpers throw and rely on the traced caller around
 * them.
 */
#include "editing/CRWLayoutCommands.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWEditCommand.h"
#include "fields/CRWFields.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "fields/simple/CRWFieldKind.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "properties/modRWProperties.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
// The rule the dispatch asks property commands with: one supporting field is enough.
constexpr int32_t kAnyFieldRule = 1;

// Whether `list` holds a value equal to `value`.
bool Offers(const std::vector<Variant>& list, const Variant& value) {
    for (const auto& offered : list) {
        if (VariantEquals(offered, value)) return true;
    }
    return false;
}

// Removes, from the last item to the first, every item of `values` that `list` does not offer.
void KeepOffered(std::vector<Variant>& values, const std::vector<Variant>& list) {
    // Going backwards, an erase shifts only items already tested. The index is compared before it
    // is decremented, so an empty vector is skipped and the unsigned index does not wrap inside
    // the loop. With values 1, 2, 3 and a list of 2, 3, 4, it keeps 3 and 2, erases 1 and leaves
    // 2, 3.
    for (auto at = values.size(); at-- > 0;) {
        if (!Offers(list, values[at])) values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace

void CRWLayoutCommands::Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        // Only addresses are kept, so both objects must outlive these commands or Terminate must
        // come first.
        document_ = &document;
        layout_ = &layout;
        return RWStatus::Done;
    });
}

// The mode makes no difference here. Afterwards Document and Selection throw a missing-object
// error instead of following an old pointer.
void CRWLayoutCommands::Terminate(TerminateMode) {
    document_ = nullptr;
    layout_ = nullptr;
}

CRWDocument& CRWLayoutCommands::Document() const {
    if (!document_) throw RWError::MissingObject("document of the commands");
    return *document_;
}

CRWLayoutSelection& CRWLayoutCommands::Selection() const {
    if (!layout_) throw RWError::MissingObject("layout of the commands");
    // Fetched from the layout at each use and not stored, so the commands work on the selection
    // the layout has now.
    return *RWRequire(layout_->Selection(), "selection of the layout");
}

// ---- Public operations ----

void CRWLayoutCommands::Execute(int32_t command, Variant argument, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Execute", errorInfo, status, [&] {
        bool enabled = false;
        RWStatus asked = RWStatus::Failed;
        Query(command, kAnyFieldRule, enabled, errorInfo, asked);
        if (asked == RWStatus::Failed) return RWStatus::Failed;
        // A disabled command is not an error: it ends as Done with nothing run. Only a query that
        // failed stops Execute with Failed.
        if (!enabled) return RWStatus::Done;
        RWStatus ran = RWStatus::Failed;
        ExecuteCmd(command, argument, errorInfo, ran);
        return ran == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

void CRWLayoutCommands::Query(int32_t command, int32_t rule, bool& enabled, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "Query", errorInfo, status, [&] {
        // The dispatcher needs somewhere to put the state; callers who want it use Query2.
        Variant discarded;
        RWStatus asked = RWStatus::Failed;
        QueryCmd(command, rule, false, discarded, enabled, errorInfo, asked);
        return asked;
    });
}

void CRWLayoutCommands::Query2(int32_t command, int32_t rule, Variant& state, bool& enabled,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Query2", errorInfo, status, [&] {
        RWStatus asked = RWStatus::Failed;
        QueryCmd(command, rule, true, state, enabled, errorInfo, asked);
        return asked;
    });
}

void CRWLayoutCommands::QuerySupportedValues(int32_t propertyId, int32_t rule, bool flag,
                                             std::vector<Variant>& values, ErrorInfoPtr& errorInfo,
                                             RWStatus& status) {
    RunTraced(kClass, "QuerySupportedValues", errorInfo, status, [&] {
        CRWLayoutSelection& selection = Selection();
        switch (selection.Mode()) {
            case RWSelectionMode::Fields:
                // Rule 0 keeps the values common to the fields, with `flag` counting only fields
                // that support the property, and rule 1 collects them all. For fields offering 1,
                // 2 and 2, 3, rule 0 gives 2 and rule 1 gives 1, 2, 3. Another rule adds nothing
                // and still ends as Done. `values` is not cleared, so whatever the caller leaves
                // in it takes part in the result.
                if (rule == 0 && flag) {
                    QueryIntersectionOfSupportedValuesUnionProperties(propertyId, values);
                } else if (rule == 0) {
                    QueryIntersectionOfSupportedValuesIntersectProperties(propertyId, values);
                } else if (rule == 1) {
                    QueryUnionOfSupportedValues(propertyId, values);
                }
                return RWStatus::Done;
            case RWSelectionMode::Subsection:
                // A single subsection answers for itself, so there is nothing to combine and the
                // rule and flag play no part.
                RWRequire(selection.SelectedSubsection(), "selected subsection")->QuerySupportedValues(propertyId, values);
                return RWStatus::Done;
            default:
                // Nothing selected offers values: a refusal, not a failure to report.
                return RWStatus::Failed;
        }
    });
}

// ---- Dispatchers ----

void CRWLayoutCommands::QueryCmd(int32_t command, int32_t, bool, Variant& state, bool& enabled,
                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmd", errorInfo, status, [&] {
        // Both outputs are reset before the lookup, so an unknown id or a failing handler cannot
        // leave a caller's old answer standing. Handlers such as QueryCmdSelectAll count on this
        // and only ever set `enabled` to true.
        enabled = false;
        state = Variant();
        if (const CommandRow* row = FindCommand(command)) {
            if (!row->query) return RWStatus::Done;
            RWStatus asked = RWStatus::Failed;
            row->query(*this, command, state, enabled, errorInfo, asked);
            // Any status but Failed becomes Done, so callers need to test for one value only.
            return asked == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
        }
        // The catalogue reports an id outside its range; such a command stays disabled rather
        // than standing for property 0.
        const int32_t propertyId = RWGetPropFromEditCmd(command);
        if (RWIsEditCommand(command)) enabled = Selection().CanShowProperty2(propertyId, kAnyFieldRule, state);
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmd(int32_t command, const Variant& argument, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "ExecuteCmd", errorInfo, status, [&] {
        // Starts as Done, unlike the queries: a row without an operation, or an id that is neither
        // in the table nor an edit command, runs nothing and is no failure. Whether the command is
        // enabled is not asked here; Execute has done that.
        RWStatus ran = RWStatus::Done;
        if (const CommandRow* row = FindCommand(command)) {
            if (row->execute) row->execute(*this, command, argument, errorInfo, ran);
        } else if (RWIsEditCommand(command)) {
            Selection().ChangeProperty(RWGetPropFromEditCmd(command), argument, errorInfo, ran);
        }
        return ran == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

// ---- Handlers ----

void CRWLayoutCommands::QueryCmdSelectAll(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdSelectAll", errorInfo, status, [&] {
        if (!layout_) throw RWError::MissingObject("layout of the commands");
        std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
        RWStatus walked = RWStatus::Failed;
        RWRequire(layout_->Subsections(), "subsections of the layout")->GetIterator(subsections, errorInfo, walked);
        // The iterator may be used only after a successful status, so this test has to stand
        // before the walk.
        if (walked == RWStatus::Failed) return RWStatus::Failed;
        while (subsections->MoveNext()) {
            const auto subsection = RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection");
            const auto fields = subsection->Fields();
            // One field anywhere is enough to make the command useful, so the walk stops at the
            // first subsection that has any.
            if (fields && fields->Count() > 0) {
                enabled = true;
                break;
            }
        }
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdSelectAll(ErrorInfoPtr& errorInfo, RWStatus& status) {
    Selection().SelectAll(errorInfo, status);
}

// Does not trace itself; what RWRequire throws is caught by QueryCmd, which calls it through the
// table.
void CRWLayoutCommands::QueryCmdCondFormatting(Variant& state, bool& enabled, ErrorInfoPtr&, RWStatus& status) {
    CRWDocument& document = Document();
    CRWCondFmt& condFmt = *RWRequire(document.CondFmt(), "conditional formatting");
    // Enabled only if the document's properties allow the toggle and there is conditional
    // formatting to switch. The state below is filled in either case, so a disabled command still
    // shows its position.
    enabled = RWRequire(document.Properties(), "document properties")->AllowCondFormattingToggle() &&
              condFmt.HasConditionalFormatting();
    state = Variant(condFmt.HasEnabledConditionalFormatting());
    status = RWStatus::Done;
}

void CRWLayoutCommands::ExecuteCmdCondFormatting(const Variant& argument, ErrorInfoPtr& errorInfo,
                                                 RWStatus& status) {
    // Goes to the document's selection and not to the layout's, as the query above likewise reads
    // the whole document's conditional formatting.
    RWRequire(Document().Selection(), "selection of the document")
        ->Execute(RWEditCommand::ToggleAllCondFormatting, argument, errorInfo, status);
}

void CRWLayoutCommands::QueryCmdInFieldMode(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdInFieldMode", errorInfo, status, [&] {
        enabled = Selection().Mode() == RWSelectionMode::Fields;
        return RWStatus::Done;
    });
}

// ---- The selected fields ----

int32_t CRWLayoutCommands::SelectedFieldCount() {
    CRWLayoutSelection& selection = Selection();
    // Zero outside field mode lets a caller compare counts without checking the mode first, and
    // avoids requiring selected fields that may not exist.
    if (selection.Mode() != RWSelectionMode::Fields) return 0;
    return RWRequire(selection.SelectedFields(), "selected fields")->Count();
}

bool CRWLayoutCommands::InSingleContainer() {
    std::string container;
    // The container's name is an output the call insists on; only the yes or no is used. The mode
    // is not tested, so without selected fields this throws instead of answering false.
    return RWRequire(Selection().SelectedFields(), "selected fields")->ContainedInSingleContainer(container);
}

std::shared_ptr<CRWSelectedFieldsIterator> CRWLayoutCommands::WalkSelectedFields() {
    std::shared_ptr<CRWSelectedFieldsIterator> fields;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
        RWRequire(Selection().SelectedFields(), "selected fields")->GetIterator(fields, errorInfo, status);
    });
    return RWRequire(fields, "walk over the selected fields");
}

std::shared_ptr<CRWSelectedFieldsIterator> CRWLayoutCommands::WalkLiveSelectedFields() {
    // Walks the whole selection once, so that an item that is not a field throws before the caller
    // has changed any of the others.
    auto fields = WalkSelectedFields();
    while (fields->MoveNext()) RWRequire(QueryInterface<IRWField>(fields->Current()), "selected field");
    // Back before the first item, so the caller starts with MoveNext as on a fresh walk.
    fields->Reset();
    return fields;
}

double CRWLayoutCommands::GetLeftOrTop(IRWField& field, bool horizontal) {
    // `horizontal` picks the axis here and in the two helpers below, so one calculation can serve
    // both directions.
    return horizontal ? field.Left() : field.Top();
}

double CRWLayoutCommands::GetWidthOrHeight(IRWField& field, bool horizontal) {
    return horizontal ? field.Width() : field.Height();
}

void CRWLayoutCommands::SetLeftOrTop(IRWField& field, bool horizontal, double value) {
    if (horizontal) {
        field.SetLeft(value);
    } else {
        field.SetTop(value);
    }
}

// ---- Supported values ----

template <class Visit>
void CRWLayoutCommands::ForEachOffer(int32_t propertyId, bool supportingOnly, Visit&& visit) {
    // Calls `visit` once for each selected field in turn. The list it passes is one buffer,
    // cleared for the next field, so a visitor has to copy what it wants to keep. Unless
    // `supportingOnly` skips it, a field with no offers is still visited with an empty list, which
    // matters to an intersection.
    const auto fields = WalkSelectedFields();
    std::vector<Variant> offered;
    while (fields->MoveNext()) {
        const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "selected field");
        if (supportingOnly && !field->Supports(propertyId)) continue;
        offered.clear();
        // Every kind offers its values through its own class; a field of no known kind offers none.
        if (const auto kind = QueryInterface<CRWFieldKind>(field)) kind->QuerySupportedValues(propertyId, offered);
        visit(offered);
    }
}

void CRWLayoutCommands::IntersectOffers(int32_t propertyId, bool supportingOnly, std::vector<Variant>& values) {
    // A flag, because an empty `values` cannot stand for "no field yet". For offers of 1, then 2,
    // then 3, the second field empties the result; a test for emptiness would wrongly start again
    // from 3.
    bool first = true;
    ForEachOffer(propertyId, supportingOnly, [&](const std::vector<Variant>& offered) {
        // Where only supporting fields count, one that offers nothing has no say either.
        if (supportingOnly && offered.empty()) return;
        if (first) {
            values.insert(values.end(), offered.begin(), offered.end());
            first = false;
        } else {
            KeepOffered(values, offered);
        }
    });
}

void CRWLayoutCommands::QueryIntersectionOfSupportedValuesUnionProperties(int32_t propertyId,
                                                                          std::vector<Variant>& values) {
    // A failure is reported and goes no further, so the caller still ends as Done, with `values`
    // as far as the walk had got.
    TracedReportAndSwallow(kClass, "QueryIntersectionOfSupportedValuesUnionProperties", 0, [&] {
        IntersectOffers(propertyId, true, values);
        return 0;
    });
}

void CRWLayoutCommands::QueryIntersectionOfSupportedValuesIntersectProperties(int32_t propertyId,
                                                                              std::vector<Variant>& values) {
    TracedReportAndSwallow(kClass, "QueryIntersectionOfSupportedValuesIntersectProperties", 0, [&] {
        // Passing false gives every selected field a say: offers of 1, 2, then none, then 2, 3
        // leave nothing, where the variant above skips the empty one and leaves 2.
        IntersectOffers(propertyId, false, values);
        return 0;
    });
}

void CRWLayoutCommands::QueryUnionOfSupportedValues(int32_t propertyId, std::vector<Variant>& values) {
    TracedReportAndSwallow(kClass, "QueryUnionOfSupportedValues", 0, [&] {
        ForEachOffer(propertyId, false, [&](const std::vector<Variant>& offered) {
            for (const auto& value : offered) {
                // Tested against the result so far, so a repeat is dropped whether it comes from
                // another field or the same one, and values stay in the order they first appeared.
                if (!Offers(values, value)) values.push_back(value);
            }
        });
        return 0;
    });
}

}  // namespace rw
