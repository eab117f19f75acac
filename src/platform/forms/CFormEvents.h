#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rw {

class CControl;
class CListItem;

// The event handlers of one form, by event and control name (one handler serves a whole control
// array and is told the element's index). Registering again replaces; an event without a handler
// does nothing. Control names compare without regard to ASCII case.
class CFormEvents {
public:
    using IndexHandler = std::function<void(int16_t index)>;
    using KeyHandler = std::function<void(int16_t& keyCode, int16_t shift)>;
    using ControlKeyHandler = std::function<void(int16_t index, int16_t& keyCode, int16_t shift)>;
    using ItemHandler = std::function<void(int16_t index, CListItem& item)>;
    using LabelEditHandler = std::function<void(int16_t index, int16_t& cancel, std::string& newText)>;
    using FormHandler = std::function<void()>;

    void OnClick(std::string_view control, IndexHandler handler);
    void OnTimer(std::string_view control, IndexHandler handler);
    void OnItemClick(std::string_view control, ItemHandler handler);
    void OnAfterLabelEdit(std::string_view control, LabelEditHandler handler);
    void OnControlKeyDown(std::string_view control, ControlKeyHandler handler);
    // The form's own: a key that reaches the form (setting the code to 0 consumes it), and a
    // change of its size.
    void OnKeyDown(KeyHandler handler) { keyDown_ = std::move(handler); }
    void OnResize(FormHandler handler) { resize_ = std::move(handler); }

    void RaiseClick(const CControl& control) const;
    void RaiseTimer(const CControl& control) const;
    void RaiseItemClick(const CControl& control, CListItem& item) const;
    void RaiseAfterLabelEdit(const CControl& control, int16_t& cancel, std::string& newText) const;
    void RaiseControlKeyDown(const CControl& control, int16_t& keyCode, int16_t shift) const;
    void RaiseKeyDown(int16_t& keyCode, int16_t shift) const;
    void RaiseResize() const;

private:
    template <class Handler>
    using ByControl = std::unordered_map<std::string, Handler>;

    template <class Handler>
    static void Put(ByControl<Handler>& handlers, std::string_view control, Handler handler);
    template <class Handler>
    static const Handler* Find(const ByControl<Handler>& handlers, const CControl& control);

    ByControl<IndexHandler> click_;
    ByControl<IndexHandler> timer_;
    ByControl<ItemHandler> itemClick_;
    ByControl<LabelEditHandler> afterLabelEdit_;
    ByControl<ControlKeyHandler> controlKeyDown_;
    KeyHandler keyDown_;
    FormHandler resize_;
};

}  // namespace rw
