/*
 * Answers the host's calls on a panel by running a small body against the live panel through
 * CallPanel and wrapping the result in a host face. Internal objects do not leave here bare:
 * collections, fields, walks and sections are each turned into their host counterpart first.
 */
#include "fields/panels/CRWFieldPanelFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWCommon.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsFace.h"
#include "fields/panels/CRWFieldPanel.h"
#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"
#include "reportwriting/RWError.h"

namespace rw {

CRWFieldPanelFace::CRWFieldPanelFace(std::shared_ptr<CRWFieldPanel> panel)
    : CRWFieldContainerKindFace(std::move(panel)) {}

UnknownPtr CRWFieldPanelFace::Fields() {
    return CallPanel([](CRWFieldPanel& panel) -> UnknownPtr {
        return std::make_shared<CRWFieldsFace>(panel.DocumentLink(), RWRequire(panel.Fields(), "fields of the panel"));
    });
}

std::shared_ptr<IZEPRWField> CRWFieldPanelFace::ZOrderItem(int32_t index) {
    return CallPanel([&](CRWFieldPanel& panel) {
        // A field that is not a CRWFieldKind yields null here and is refused on the next line.
        const auto field = QueryInterface<CRWFieldKind>(panel.ZOrderItem(index));
        return RWRequire(field, "field with a host face")->Face();
    });
}

std::shared_ptr<IZEPIterator> CRWFieldPanelFace::GetIterator() {
    return CallPanel([](CRWFieldPanel& panel) -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWFieldContainerIterator> iterator;
        ErrorInfoPtr errorInfo;
        // The panel reports failure as a status, while the host expects an error, so the status is
        // turned into a raise.
        if (panel.GetFieldContainerIterator(iterator, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
        return RWHostWalk(iterator);
    });
}

std::shared_ptr<IZEPRWSection> CRWFieldPanelFace::Section() {
    return CallPanel([](CRWFieldPanel& panel) -> std::shared_ptr<IZEPRWSection> {
        const auto section = panel.Section();
        return section ? section->Face() : nullptr;
    });
}

}  // namespace rw
