#include "fields/panels/CRWPanelsFace.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelFace.h"
#include "fields/panels/CRWPanels.h"
#include "reportwriting/IZEPRWFieldPanel.h"

namespace rw {

namespace {

std::shared_ptr<IZEPRWFieldPanel> PanelFace(const std::shared_ptr<CRWFieldPanel>& panel) {
    return panel ? QueryInterface<IZEPRWFieldPanel>(panel->Face()) : nullptr;
}

}  // namespace

int32_t CRWPanelsFace::Count() {
    return HostPlain([&] { return panels_->Count(); });
}

std::shared_ptr<IZEPRWFieldPanel> CRWPanelsFace::Current() {
    return HostPlain([&] { return PanelFace(panels_->Current()); });
}

void CRWPanelsFace::SetCurrent(const std::shared_ptr<IZEPRWFieldPanel>& panel) {
    HostPlain([&] {
        const auto face = QueryInterface<CRWFieldPanelFace>(panel);
        const auto own = face ? std::dynamic_pointer_cast<CRWFieldPanel>(face->Represented()) : nullptr;
        if (panel && !own) throw RWError(errors::InvalidProcedureCall, "Not a panel of this library");
        ErrorInfoPtr errorInfo;
        if (panels_->SetCurrent(own, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
    });
}

bool CRWPanelsFace::Exists(const std::string& id) {
    return HostPlain([&] { return panels_->ItemByID(id) != nullptr; });
}

std::shared_ptr<IZEPIterator> CRWPanelsFace::GetIterator() {
    return HostPlain([&] {
        std::shared_ptr<IZEPIterator> iterator;
        ErrorInfoPtr errorInfo;
        panels_->GetIterator(iterator, errorInfo);
        return iterator;
    });
}

std::shared_ptr<IZEPRWFieldPanel> CRWPanelsFace::Insert(int32_t position) {
    return HostPlain([&] {
        std::shared_ptr<CRWFieldPanel> panel;
        ErrorInfoPtr errorInfo;
        if (panels_->Insert(position, panel, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
        return PanelFace(panel);
    });
}

std::shared_ptr<IZEPRWFieldPanel> CRWPanelsFace::Item(int32_t position) {
    return HostPlain([&] { return PanelFace(panels_->ItemByIndex(position)); });
}

void CRWPanelsFace::Move(int32_t from, int32_t to) {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { status = panels_->Move(from, to, errorInfo); });
}

void CRWPanelsFace::Remove(int32_t position) {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { status = panels_->Remove(position, errorInfo); });
}

void CRWPanelsFace::SelectNext() {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { status = panels_->Scroll(1, errorInfo); });
}

void CRWPanelsFace::SelectPrevious() {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { status = panels_->Scroll(-1, errorInfo); });
}

int32_t CRWPanelsFieldsFace::Count() {
    return HostPlain([&] { return panels_->Count(); });
}

std::shared_ptr<IZEPRWField> CRWPanelsFieldsFace::Item(const std::string& key) {
    return HostPlain([&]() -> std::shared_ptr<IZEPRWField> {
        const auto panel = std::dynamic_pointer_cast<CRWFieldPanel>(panels_->ItemByID(key));
        return panel ? panel->Face() : nullptr;
    });
}

}  // namespace rw
