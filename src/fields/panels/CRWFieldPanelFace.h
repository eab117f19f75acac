#pragma once

#include <memory>

#include "fields/panels/CRWFieldContainerKindFace.h"
#include "reportwriting/IZEPRWFieldPanel.h"

namespace rw {

class CRWFieldPanel;

// A panel as the host sees it: as a field, as a panel and as a field container, one object under
// the three interfaces. The members the field and container interfaces share answer alike, after
// the panel's field rules (a panel of a stack answers the stack's geometry).
class CRWFieldPanelFace : public CRWFieldContainerKindFace, public IZEPRWFieldPanel {
public:
    explicit CRWFieldPanelFace(std::shared_ptr<CRWFieldPanel> panel);

    // IZEPRWFieldPanel
    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
    UnknownPtr Fields() override;
    std::shared_ptr<IZEPRWField> ZOrderItem(int32_t index) override;

    // IZEPRWFieldContainer: raises the walk's failure.
    std::shared_ptr<IZEPIterator> GetIterator() override;
    // Null when the panel lies in no section.
    std::shared_ptr<IZEPRWSection> Section() override;

private:
    template <class Body>
    auto CallPanel(Body&& body) const {
        return CallKind<CRWFieldPanel>(std::forward<Body>(body));
    }
};

}  // namespace rw
