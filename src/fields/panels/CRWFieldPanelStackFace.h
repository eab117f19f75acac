#pragma once

#include <memory>

#include "fields/panels/CRWFieldContainerKindFace.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"

namespace rw {

class CRWFieldPanelStack;

// A panel stack as the host sees it: as a field, as a panel stack and as a field container whose
// fields are its panels, one object under the three interfaces. The fill it answers is the
// current panel's.
class CRWFieldPanelStackFace : public CRWFieldContainerKindFace, public IZEPRWFieldPanelStack {
public:
    explicit CRWFieldPanelStackFace(std::shared_ptr<CRWFieldPanelStack> stack);

    // IZEPRWFieldPanelStack
    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
    std::shared_ptr<IZEPRWPanels> Panels() override;
#define RW_PANEL_STACK_FACE_PAIR(Type, Name) \
    Type Name() override;                    \
    void Set##Name(Type value) override;
    RW_ZEPRW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_FACE_PAIR)
#undef RW_PANEL_STACK_FACE_PAIR

    // IZEPRWFieldContainer: the panels as a host field collection, and in their order.
    UnknownPtr Fields() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    // Null when the stack lies in no section.
    std::shared_ptr<IZEPRWSection> Section() override;

private:
    template <class Body>
    auto CallStack(Body&& body) const {
        return CallKind<CRWFieldPanelStack>(std::forward<Body>(body));
    }
};

}  // namespace rw
