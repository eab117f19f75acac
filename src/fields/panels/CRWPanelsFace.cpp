/*
 * Passes host calls on to a panel list through Call, which hands the CRWPanels to a lambda, and
 * turns its panels into host interfaces on the way out. Operations that report by status go
 * through Edit, so a Failed status becomes a raised error, while simple queries such as Count use
 * Call alone. A smaller second face presents a panel list as fields, looked up by ID.
 */
#include "fields/panels/CRWPanelsFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelFace.h"
#include "fields/panels/CRWPanels.h"
#include "reportwriting/IZEPRWFieldPanel.h"

namespace rw {

namespace {

// A null panel gives a null interface, so an empty answer from the list reaches the host as null
// and not as an error.
std::shared_ptr<IZEPRWFieldPanel> PanelFace(const std::shared_ptr<CRWFieldPanel>& panel) {
    return panel ? QueryInterface<IZEPRWFieldPanel>(panel->Face()) : nullptr;
}

}  // namespace

template <class Body>
void CRWPanelsFace::Edit(Body&& edit) {
    Call([&](CRWPanels& panels) {
        ErrorInfoPtr errorInfo;
        if (edit(panels, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
    });
}

int32_t CRWPanelsFace::Count() {
    return Call([](CRWPanels& panels) { return panels.Count(); });
}

std::shared_ptr<IZEPRWFieldPanel> CRWPanelsFace::Current() {
    return Call([](CRWPanels& panels) { return PanelFace(panels.Current()); });
}

void CRWPanelsFace::SetCurrent(const std::shared_ptr<IZEPRWFieldPanel>& panel) {
    Edit([&](CRWPanels& panels, ErrorInfoPtr& errorInfo) {
        const auto face = QueryInterface<CRWFieldPanelFace>(panel);
        const auto own = face ? std::dynamic_pointer_cast<CRWFieldPanel>(face->Represented()) : nullptr;
        // Null passes on to the list as null. Any other argument must be the face of a
        // CRWFieldPanel, or this raises before the list is touched.
        if (panel && !own) throw RWError(errors::InvalidProcedureCall, "Not a panel of this library");
        return panels.SetCurrent(own, errorInfo);
    });
}

bool CRWPanelsFace::Exists(const std::string& id) {
    return Call([&](CRWPanels& panels) { return panels.ItemByID(id) != nullptr; });
}

std::shared_ptr<IZEPIterator> CRWPanelsFace::GetIterator() {
    return Call([](CRWPanels& panels) {
        std::shared_ptr<IZEPIterator> iterator;
        ErrorInfoPtr errorInfo;
        if (panels.GetIterator(iterator, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
        return RWHostWalk(iterator);
    });
}

std::shared_ptr<IZEPRWFieldPanel> CRWPanelsFace::Insert(int32_t position) {
    std::shared_ptr<CRWFieldPanel> panel;
    // The list hands the new panel back through the captured variable. On failure Edit raises, so
    // the return below runs only after a successful insert.
    Edit([&](CRWPanels& panels, ErrorInfoPtr& errorInfo) { return panels.Insert(position, panel, errorInfo); });
    return PanelFace(panel);
}

std::shared_ptr<IZEPRWFieldPanel> CRWPanelsFace::Item(int32_t position) {
    return Call([&](CRWPanels& panels) { return PanelFace(panels.ItemByIndex(position)); });
}

void CRWPanelsFace::Move(int32_t from, int32_t to) {
    Edit([&](CRWPanels& panels, ErrorInfoPtr& errorInfo) { return panels.Move(from, to, errorInfo); });
}

void CRWPanelsFace::Remove(int32_t position) {
    Edit([&](CRWPanels& panels, ErrorInfoPtr& errorInfo) {
        // This check has to precede the removal: when it raises, the panel is still in the list.
        RefuseRemovalUnderACall(panels, "Removing a panel");
        return panels.Remove(position, errorInfo);
    });
}

void CRWPanelsFace::SelectNext() {
    Edit([](CRWPanels& panels, ErrorInfoPtr& errorInfo) { return panels.Scroll(1, errorInfo); });
}

void CRWPanelsFace::SelectPrevious() {
    Edit([](CRWPanels& panels, ErrorInfoPtr& errorInfo) { return panels.Scroll(-1, errorInfo); });
}

int32_t CRWPanelsFieldsFace::Count() {
    return Call([](CRWPanels& panels) { return panels.Count(); });
}

std::shared_ptr<IZEPRWField> CRWPanelsFieldsFace::Item(const std::string& key) {
    return Call([&](CRWPanels& panels) -> std::shared_ptr<IZEPRWField> {
        // The key is a panel ID, unlike the position that CRWPanelsFace::Item takes.
        const auto panel = std::dynamic_pointer_cast<CRWFieldPanel>(panels.ItemByID(key));
        return panel ? panel->Face() : nullptr;
    });
}

}  // namespace rw
