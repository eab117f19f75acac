#pragma once

#include <memory>

#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"

namespace rw {

class CRWFieldPanelStack;

// A panel stack as the host sees it: as a field, as a panel stack and as a field container whose
// fields are its panels, one object under the three interfaces. The fill it answers is the
// current panel's.
class CRWFieldPanelStackFace : public CRWFieldKindFace,
                               public IZEPRWFieldPanelStack,
                               public IZEPRWFieldContainer {
public:
    explicit CRWFieldPanelStackFace(std::shared_ptr<CRWFieldPanelStack> stack);

    // IZEPRWFieldPanelStack
    std::shared_ptr<IZEPRWField> FieldInfo() override { return AsField(); }
    std::shared_ptr<IZEPRWPanels> Panels() override;
#define RW_PANEL_STACK_FACE_PAIR(Type, Name) \
    Type Name() override;                    \
    void Set##Name(Type value) override;
    RW_ZEPRW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_FACE_PAIR)
#undef RW_PANEL_STACK_FACE_PAIR

    // IZEPRWFieldContainer
    int32_t BackColor() override { return CRWFieldKindFace::BackColor(); }
    int32_t BackStyle() override { return CRWFieldKindFace::BackStyle(); }
    // The panels as a host field collection.
    UnknownPtr Fields() override;
    // The panels in their order.
    std::shared_ptr<IZEPIterator> GetIterator() override;
    int32_t GradientColor() override { return CRWFieldKindFace::GradientColor(); }
    int32_t GradientVariant() override { return CRWFieldKindFace::GradientVariant(); }
    double Height() override { return CRWFieldKindFace::Height(); }
    std::string ID() override { return CRWFieldKindFace::ID(); }
    double Left() override { return CRWFieldKindFace::Left(); }
    // 1, a field.
    int32_t ObjectType() override { return 1; }
    // Null when the stack lies in no section.
    std::shared_ptr<IZEPRWSection> Section() override;
    std::shared_ptr<IZEPRWSubsection> Subsection() override { return CRWFieldKindFace::Subsection(); }
    double Top() override { return CRWFieldKindFace::Top(); }
    double Width() override { return CRWFieldKindFace::Width(); }

private:
    template <class Body>
    auto CallStack(Body&& body) const {
        return CallKind<CRWFieldPanelStack>(std::forward<Body>(body));
    }
};

}  // namespace rw
