/*
 * Stores a form's event handlers in one map per event, keyed by the folded control name, and calls
 * them when the form or its user driver raises the event. The On methods go through Put and the
 * Raise methods through Find, so both sides fold names alike. Arguments passed by reference carry
 * the handler's answer back to whoever raised the event.
 */
#include "platform/forms/CFormEvents.h"

#include "platform/com/ServiceCall.h"
#include "platform/com/modTextRules.h"
#include "platform/forms/CControl.h"

namespace rw {

// Put and Find are templates defined in this source, so new pairs of On and Raise methods that use
// them belong here too.
template <class Handler>
void CFormEvents::Put(ByControl<Handler>& handlers, std::string_view control, Handler handler) {
    handlers[FoldAscii(control)] = std::move(handler);
}

// An empty std::function counts as no handler, so registering one switches the event off. The
// empty-map test saves folding the name.
template <class Handler>
const Handler* CFormEvents::Find(const ByControl<Handler>& handlers, const CControl& control) {
    if (handlers.empty()) return nullptr;
    const auto found = handlers.find(FoldAscii(control.Name()));
    return found != handlers.end() && found->second ? &found->second : nullptr;
}

void CFormEvents::OnClick(std::string_view control, IndexHandler handler) { Put(click_, control, std::move(handler)); }
void CFormEvents::OnTimer(std::string_view control, IndexHandler handler) { Put(timer_, control, std::move(handler)); }
void CFormEvents::OnItemClick(std::string_view control, ItemHandler handler) {
    Put(itemClick_, control, std::move(handler));
}
void CFormEvents::OnAfterLabelEdit(std::string_view control, LabelEditHandler handler) {
    Put(afterLabelEdit_, control, std::move(handler));
}
void CFormEvents::OnControlKeyDown(std::string_view control, ControlKeyHandler handler) {
    Put(controlKeyDown_, control, std::move(handler));
}

void CFormEvents::RaiseClick(const CControl& control) const {
    // The guard needs a name: it has to live until the handler returns, and an unnamed temporary
    // would end on this line.
    const NoServiceRunning ours;
    if (const auto* handler = Find(click_, control)) (*handler)(control.Index());
}

void CFormEvents::RaiseTimer(const CControl& control) const {
    const NoServiceRunning ours;
    if (const auto* handler = Find(timer_, control)) (*handler)(control.Index());
}

void CFormEvents::RaiseItemClick(const CControl& control, CListItem& item) const {
    const NoServiceRunning ours;
    if (const auto* handler = Find(itemClick_, control)) (*handler)(control.Index(), item);
}

// Without a handler, cancel and newText keep the values the caller set.
void CFormEvents::RaiseAfterLabelEdit(const CControl& control, int16_t& cancel, std::string& newText) const {
    const NoServiceRunning ours;
    if (const auto* handler = Find(afterLabelEdit_, control)) (*handler)(control.Index(), cancel, newText);
}

void CFormEvents::RaiseControlKeyDown(const CControl& control, int16_t& keyCode, int16_t shift) const {
    const NoServiceRunning ours;
    if (const auto* handler = Find(controlKeyDown_, control)) (*handler)(control.Index(), keyCode, shift);
}

// CForm::PressKey reads keyCode after this call to decide whether the key goes on to the control.
void CFormEvents::RaiseKeyDown(int16_t& keyCode, int16_t shift) const {
    const NoServiceRunning ours;
    if (keyDown_) keyDown_(keyCode, shift);
}

void CFormEvents::RaiseResize() const {
    const NoServiceRunning ours;
    if (resize_) resize_();
}

}  // namespace rw
