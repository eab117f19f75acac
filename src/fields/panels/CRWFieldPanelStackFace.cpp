/*
 * Answers the host's calls on a panel stack by running a small body against the stack through
 * CallStack and wrapping what comes back in host-side faces. The property pairs pass straight to
 * the stack's own gets and lets, so comparison, undo and notification stay there. Panels, Fields
 * and GetIterator need the stack's panel list, which exists between Load and Terminate; Section
 * does not.
 */
#include "fields/panels/CRWFieldPanelStackFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWCommon.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "fields/panels/CRWPanelsFace.h"
#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"
#include "reportwriting/RWError.h"

namespace rw {

CRWFieldPanelStackFace::CRWFieldPanelStackFace(std::shared_ptr<CRWFieldPanelStack> stack)
    : CRWFieldContainerKindFace(std::move(stack)) {}

#define RW_PANEL_STACK_FACE_PAIR(Type, Name)                                                          \
    Type CRWFieldPanelStackFace::Name() {                                                             \
        return CallStack([](CRWFieldPanelStack& stack) { return stack.Name(); });                     \
    }                                                                                                 \
    void CRWFieldPanelStackFace::Set##Name(Type value) {                                              \
        CallStack([&](CRWFieldPanelStack& stack) { stack.Set##Name(value); });                        \
    }
// One list generates both halves of each pair, matching the declarations the header makes from the
// same list.
RW_ZEPRW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_FACE_PAIR)
#undef RW_PANEL_STACK_FACE_PAIR

std::shared_ptr<IZEPRWPanels> CRWFieldPanelStackFace::Panels() {
    return CallStack([](CRWFieldPanelStack& stack) -> std::shared_ptr<IZEPRWPanels> {
        return std::make_shared<CRWPanelsFace>(stack.DocumentLink(), RWRequire(stack.Panels(), "panels of the stack"));
    });
}

UnknownPtr CRWFieldPanelStackFace::Fields() {
    return CallStack([](CRWFieldPanelStack& stack) -> UnknownPtr {
        return std::make_shared<CRWPanelsFieldsFace>(stack.DocumentLink(), RWRequire(stack.Panels(), "panels of the stack"));
    });
}

std::shared_ptr<IZEPIterator> CRWFieldPanelStackFace::GetIterator() {
    return CallStack([](CRWFieldPanelStack& stack) {
        std::shared_ptr<IZEPIterator> iterator;
        ErrorInfoPtr errorInfo;
        // The host's signature has no room for a status, so a failed one becomes a raised error
        // carrying the list's own error information.
        if (RWRequire(stack.Panels(), "panels of the stack")->GetIterator(iterator, errorInfo) == RWStatus::Failed)
            RWRaiseError(errorInfo);
        return RWHostWalk(iterator);
    });
}

std::shared_ptr<IZEPRWSection> CRWFieldPanelStackFace::Section() {
    return CallStack([](CRWFieldPanelStack& stack) -> std::shared_ptr<IZEPRWSection> {
        const auto section = stack.Section();
        // A stack outside any section is a normal state here and answers null instead of raising.
        return section ? section->Face() : nullptr;
    });
}

}  // namespace rw
