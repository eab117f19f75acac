#pragma once

#include <memory>

#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldPanel.h"

namespace rw {

class CRWFieldPanel;

// A panel as the host sees it: as a field, as a panel and as a field container, one object under
// the three interfaces. The members the field and container interfaces share answer alike, after
// the panel's field rules (a panel of a stack answers the stack's geometry).
class CRWFieldPanelFace : public CRWFieldKindFace, public IZEPRWFieldPanel, public IZEPRWFieldContainer {
public:
    explicit CRWFieldPanelFace(std::shared_ptr<CRWFieldPanel> panel);

    // IZEPRWFieldPanel
    std::shared_ptr<IZEPRWField> FieldInfo() override { return AsField(); }
    UnknownPtr Fields() override;
    std::shared_ptr<IZEPRWField> ZOrderItem(int32_t index) override;

    // IZEPRWFieldContainer
    int32_t BackColor() override { return CRWFieldKindFace::BackColor(); }
    int32_t BackStyle() override { return CRWFieldKindFace::BackStyle(); }
    // Raises the walk's failure.
    std::shared_ptr<IZEPIterator> GetIterator() override;
    int32_t GradientColor() override { return CRWFieldKindFace::GradientColor(); }
    int32_t GradientVariant() override { return CRWFieldKindFace::GradientVariant(); }
    double Height() override { return CRWFieldKindFace::Height(); }
    std::string ID() override { return CRWFieldKindFace::ID(); }
    double Left() override { return CRWFieldKindFace::Left(); }
    // 1, a field.
    int32_t ObjectType() override { return 1; }
    // Null when the panel lies in no section.
    std::shared_ptr<IZEPRWSection> Section() override;
    std::shared_ptr<IZEPRWSubsection> Subsection() override { return CRWFieldKindFace::Subsection(); }
    double Top() override { return CRWFieldKindFace::Top(); }
    double Width() override { return CRWFieldKindFace::Width(); }

private:
    template <class Body>
    auto CallPanel(Body&& body) const {
        return CallKind<CRWFieldPanel>(std::forward<Body>(body));
    }
};

}  // namespace rw
