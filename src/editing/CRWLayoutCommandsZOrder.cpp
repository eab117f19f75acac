/*
 * Moves the one selected field forward or backward among the fields of its container, and tells
 * whether such a move is possible. The queries and the command get the field from
 * SingleSelectedField, so they work only in Fields mode with exactly one field selected.
 */
#include <algorithm>
#include <iterator>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";

// Pairs a command number with the field method that carries it out; a further move needs only a
// new row.
struct ZOrderRow {
    int32_t command;
    void (IRWField::*move)();
};

constexpr ZOrderRow kZOrderRows[] = {
    {263, &IRWField::BringForward},
    {264, &IRWField::BringToFront},
    {265, &IRWField::SendBackward},
    {266, &IRWField::SendToBack},
};

}  // namespace

std::shared_ptr<IRWField> CRWLayoutCommands::SingleSelectedField() {
    CRWLayoutSelection& selection = Selection();
    return selection.Mode() == RWSelectionMode::Fields ? selection.SelectedField() : nullptr;
}

void CRWLayoutCommands::QueryCmdZOrderBring(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdZOrderBring", errorInfo, status, [&] {
        if (const auto field = SingleSelectedField()) {
            const auto container =
                RWRequire(RWRequire(Document().Storage(), "registry")->GetFieldContainer(field->ID()), "container");
            const auto fields = RWRequire(container->FieldCollection(), "fields of the container");
            // Orders run from 1 to the number of fields in the container. Among three fields, the
            // one at 3 is already in front (3 < 3 is false), and the one at 2 can still come
            // forward.
            enabled = field->ZOrder() < fields->Count();
        }
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdZOrderSend(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdZOrderSend", errorInfo, status, [&] {
        const auto field = SingleSelectedField();
        // Order 1 is the back, so nothing is left to send behind. No single field also gives false
        // here, whereas the bring query then leaves enabled untouched.
        enabled = field && field->ZOrder() > 1;
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdZOrder(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdZOrder", errorInfo, status, [&] {
        const auto row = std::find_if(std::begin(kZOrderRows), std::end(kZOrderRows),
                                      [command](const ZOrderRow& candidate) { return candidate.command == command; });
        // The command number is checked before the selection, so an unknown one raises this error
        // even when no field is selected.
        if (row == std::end(kZOrderRows)) throw RWError(errors::InvalidProcedureCall, "No z-order move for this command");
        const auto field = RWRequire(SingleSelectedField(), "selected field");
        ((*field).*(row->move))();
        return RWStatus::Done;
    });
}

}  // namespace rw
