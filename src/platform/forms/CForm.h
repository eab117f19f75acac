#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/forms/CControl.h"
#include "platform/forms/CFormEvents.h"
#include "platform/forms/FormChange.h"
#include "reportwriting/RWError.h"

namespace rw {

enum class FormBorder { Fixed, Sizable };

// A dialog form: its window properties, its controls by name and index (in the order they were
// made), its tab order, the focus, its event handlers and its modal run. A form makes its controls
// in Design() when they are first asked for, and lets them go when it is unloaded: a control read
// after that is a new one with its designed values. Sizes are in twips.
class CForm : public virtual IUnknown, public std::enable_shared_from_this<CForm> {
public:
    using Listener = std::function<void(const FormChange&)>;

    explicit CForm(std::string name = {});
    ~CForm() override;
    CForm(const CForm&) = delete;
    CForm& operator=(const CForm&) = delete;

    const std::string& Name() const { return name_; }
    // The number of the form's window, unique in the process.
    int64_t WindowHandle() const { return windowHandle_; }

    // Adds `control` (null raises 91; a name and index the form already has, or a name used both
    // with and without an index, raises 360) and answers it.
    std::shared_ptr<CControl> AddControl(std::shared_ptr<CControl> control);
    const std::vector<std::shared_ptr<CControl>>& Controls();
    // The control of that name (any ASCII case) and index (-1: no control array); 9 when the form
    // has none, and 13 from Get when it is of another kind.
    CControl& Control(std::string_view name, int16_t index = -1);
    bool HasControl(std::string_view name, int16_t index = -1);
    template <class T>
    T& Get(std::string_view name, int16_t index = -1) {
        auto* typed = dynamic_cast<T*>(&Control(name, index));
        if (!typed) throw RWError(errors::TypeMismatch, "The control " + std::string(name) + " is of another kind");
        return *typed;
    }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { Change(caption_, caption, FormProperty::Caption); }
    // The inner size; a negative one raises 380. A change raises Resize.
    float ScaleWidth() const { return clientWidth_; }
    float ScaleHeight() const { return clientHeight_; }
    void SetClientSize(float width, float height);
    // The outer size: the inner one with the border and the title bar.
    float Width() const;
    float Height() const;
    void SetWidth(float width) { SetSize(width, Height()); }
    void SetHeight(float height) { SetSize(Width(), height); }
    // Both in one step; a negative size raises 380. An outer size smaller than the border leaves
    // no inner room.
    void SetSize(float width, float height);
    FormBorder Border() const { return border_; }
    void SetBorder(FormBorder border) { Change(border_, border, FormProperty::Border); }
    // Whether the form sees each key before the control with the focus.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { Change(keyPreview_, preview, FormProperty::KeyPreview); }
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color) { Change(backColor_, color, FormProperty::BackColor); }

    // Shows the form and runs it through the thread's presenter until it is hidden or unloaded;
    // 400 when it runs already.
    void ShowModal();
    void Hide();
    // Hides the form and lets its controls go; the focus, the tab order and the controls' values
    // go with them.
    void Unload();
    bool Visible() const { return visible_; }
    bool Loaded() const { return loaded_; }
    // Whether a modal run waits for the user: shown, neither hidden nor unloaded.
    bool Waiting() const { return running_ && visible_; }

    // The control with the focus, or null when the form itself has it.
    CControl* ActiveControl() const { return active_; }
    void FocusForm() { SetActiveControl(nullptr); }
    // The first control of the tab order that can take the focus now, or null.
    CControl* FirstFocusable();
    // A key pressed while the form has the focus. Without key preview the form sees it only when
    // no control takes it; with key preview it sees it first, and a code set to 0 ends there.
    void PressKey(int16_t keyCode, int16_t shift);

    CFormEvents& Events() { return events_; }
    void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Notify(const CControl* control, FormProperty property) const;

protected:
    // Makes the form's controls; runs again when a control is asked for after an unload. When it
    // fails, what it made is let go and its error reaches the reader.
    virtual void Design() {}
    void EnsureLoaded();

private:
    friend class CControl;
    struct Key {
        std::string name;  // folded
        int16_t index;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    // Stores `value` and tells the listeners when it differs from `field`.
    template <class T>
    void Change(T& field, const T& value, FormProperty property) {
        if (field == value) return;
        field = value;
        Notify(nullptr, property);
    }
    CControl* Find(std::string_view name, int16_t index);
    void DropControls();
    void SetActiveControl(CControl* control);
    void PlaceInTabOrder(CControl& control, int16_t index);
    void Renumber(size_t from);
    float BorderWidth() const;
    float BorderHeight() const;

    std::string name_;
    int64_t windowHandle_;
    std::vector<std::shared_ptr<CControl>> controls_;
    std::unordered_map<Key, CControl*, KeyHash> byKey_;
    std::unordered_map<std::string, bool> arrays_;  // folded name → made with an index
    std::vector<CControl*> tabOrder_;
    CControl* active_ = nullptr;
    std::string caption_;
    float clientWidth_ = 0, clientHeight_ = 0;
    FormBorder border_ = FormBorder::Fixed;
    bool keyPreview_ = false;
    int32_t backColor_ = syscolor::ButtonFace;
    bool visible_ = false;
    bool loaded_ = false;
    bool designing_ = false;
    bool running_ = false;
    CFormEvents events_;
    std::vector<Listener> listeners_;
};

}  // namespace rw
