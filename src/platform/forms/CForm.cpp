/*
 * Keeps a form's controls, focus, tab order and size, and builds the controls lazily: each access
 * that needs them goes through EnsureLoaded, which runs Design once until Unload drops them. The
 * list of controls shares ownership, while the key map, the tab order and the focus hold plain
 * pointers into it, so they are filled and emptied together. State is changed first and announced
 * through Notify afterwards. ShowModal marks the form as running and hands it to the presenter.
 */
#include "platform/forms/CForm.h"

#include <algorithm>
#include <atomic>

#include "platform/com/ServiceCall.h"
#include "platform/com/modTextRules.h"
#include "platform/forms/FormErrors.h"
#include "platform/forms/FormServices.h"

namespace rw {

namespace {

// What the border and the title bar add to the inner size of a window.
constexpr float kBorderTwips = 60;
constexpr float kTitleBarTwips = 360;

// Atomic, so forms made on different threads still get different numbers: 0x10000, then 0x10004
// and so on.
int64_t NextWindowHandle() {
    static std::atomic<int64_t> next{0x10000};
    return next.fetch_add(4);
}

void RefuseNegative(float width, float height) {
    if (width < 0 || height < 0)
        throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a size is never negative");
}

}  // namespace

// The index takes part because the elements of a control array share one name and would otherwise
// all collide.
size_t CForm::KeyHash::operator()(const Key& key) const {
    return std::hash<std::string>()(key.name) ^ (std::hash<int16_t>()(key.index) << 1);
}

CForm::CForm(std::string name) : name_(std::move(name)), windowHandle_(NextWindowHandle()) {}

// Callers may hold a control longer than the form lives, so each is detached while the form still
// exists.
CForm::~CForm() {
    for (const auto& control : controls_) control->Detach();
}

// Both flags are set before Design runs, because Design adds controls through AddControl, which
// calls back into this method and must return at once. Listeners hear of Loaded only after the
// design has succeeded.
void CForm::EnsureLoaded() {
    if (loaded_ || designing_) return;
    designing_ = true;
    loaded_ = true;
    try {
        Design();
    } catch (...) {
        // Half a form is no form: the next read designs it again and meets the same failure.
        designing_ = false;
        DropControls();
        loaded_ = false;
        throw;
    }
    designing_ = false;
    Notify(nullptr, FormProperty::Loaded);
}

// The maps, the tab order and the focus must be cleared with the controls, or their plain pointers
// would dangle. The focus is reset without a Focus notice.
void CForm::DropControls() {
    for (const auto& control : controls_) control->Detach();
    controls_.clear();
    byKey_.clear();
    arrays_.clear();
    tabOrder_.clear();
    active_ = nullptr;
}

std::shared_ptr<CControl> CForm::AddControl(std::shared_ptr<CControl> control) {
    if (!control) throw RWError::MissingObject("control");
    EnsureLoaded();
    const bool inArray = control->Index() >= 0;
    std::string folded = FoldAscii(control->Name());
    const auto made = arrays_.find(folded);
    // Once "Opt" exists with index 0, "opt" with index 1 is accepted, but "OPT" without an index
    // is refused, as is a second index 0. The check comes before any change, so a refused control
    // leaves the form as it was.
    if ((made != arrays_.end() && made->second != inArray) || byKey_.count({folded, control->Index()}))
        throw RWError(formerrors::AlreadyLoaded, "The form already has a control " + control->Reference());
    arrays_.emplace(folded, inArray);
    // The folded name is moved away here, so arrays_ has to take its copy first.
    byKey_.emplace(Key{std::move(folded), control->Index()}, control.get());
    controls_.push_back(control);
    control->Attach(this);
    if (control->HasTabIndex()) {
        tabOrder_.push_back(control.get());
        // New controls go last: the third one in the tab order gets index 2.
        control->AssignTabIndex(static_cast<int16_t>(tabOrder_.size() - 1));
    }
    return control;
}

const std::vector<std::shared_ptr<CControl>>& CForm::Controls() {
    EnsureLoaded();
    return controls_;
}

CControl* CForm::Find(std::string_view name, int16_t index) {
    EnsureLoaded();
    const auto found = byKey_.find({FoldAscii(name), index});
    return found == byKey_.end() ? nullptr : found->second;
}

CControl& CForm::Control(std::string_view name, int16_t index) {
    if (auto* control = Find(name, index)) return *control;
    const std::string reference = index < 0 ? std::string(name) : std::string(name) + "(" + std::to_string(index) + ")";
    throw RWError(errors::SubscriptOutOfRange, "The form " + name_ + " has no control " + reference);
}

bool CForm::HasControl(std::string_view name, int16_t index) { return Find(name, index) != nullptr; }

// An unchanged size returns early, so setting the same size again raises no Resize. Listeners are
// told before the form's own handler runs.
void CForm::SetClientSize(float width, float height) {
    RefuseNegative(width, height);
    if (width == clientWidth_ && height == clientHeight_) return;
    clientWidth_ = width;
    clientHeight_ = height;
    Notify(nullptr, FormProperty::ClientSize);
    events_.RaiseResize();
}

float CForm::BorderWidth() const { return 2 * kBorderTwips; }
float CForm::BorderHeight() const { return 2 * kBorderTwips + kTitleBarTwips; }
float CForm::Width() const { return clientWidth_ + BorderWidth(); }
float CForm::Height() const { return clientHeight_ + BorderHeight(); }

// An outer size of 5120 by 3480 leaves 5120 - 120 = 5000 by 3480 - 480 = 3000 inside. Negative
// sizes are refused first, since the clamp below would turn them into 0.
void CForm::SetSize(float width, float height) {
    RefuseNegative(width, height);
    SetClientSize(std::max(0.0f, width - BorderWidth()), std::max(0.0f, height - BorderHeight()));
}

void CForm::ShowModal() {
    if (running_) throw RWError(formerrors::AlreadyShown, "The form " + name_ + " is shown already");
    EnsureLoaded();
    running_ = true;
    // Clears running_ on every way out, also when the presenter throws; otherwise the form could
    // never be shown again.
    struct Ended {
        bool& flag;
        ~Ended() { flag = false; }
    } ended{running_};
    if (!visible_) {
        visible_ = true;
        Notify(nullptr, FormProperty::Shown);
    }
    const AskingTheUser asking;
    FormPresenter().RunModal(*this);
}

// Showing and hiding send the same Shown property, so a listener has to read Visible() to tell
// them apart.
void CForm::Hide() {
    if (!visible_) return;
    visible_ = false;
    Notify(nullptr, FormProperty::Shown);
}

// Handlers, listeners, caption and size outlive the unload; only the controls and what points to
// them go. Hiding comes first, so listeners to Shown still find the old controls.
void CForm::Unload() {
    Hide();
    if (!loaded_) return;
    DropControls();
    loaded_ = false;
    Notify(nullptr, FormProperty::Loaded);
}

CControl* CForm::FirstFocusable() {
    EnsureLoaded();
    for (auto* control : tabOrder_)
        if (control->TakesFocus() && control->TabStop() && control->CanTakeUserInput()) return control;
    return nullptr;
}

void CForm::SetActiveControl(CControl* control) {
    if (active_ == control) return;
    active_ = control;
    Notify(control, FormProperty::Focus);
}

// keyCode is a local copy that the handlers change by reference: a form handler that replaces the
// code passes the new one on to the control, and 0 stops it. If the handler moves the focus, the
// key is dropped and not given to the newly focused control.
void CForm::PressKey(int16_t keyCode, int16_t shift) {
    EnsureLoaded();
    CControl* target = active_ && active_->CanTakeUserInput() ? active_ : nullptr;
    if (keyPreview_ || !target) {
        events_.RaiseKeyDown(keyCode, shift);
        if (keyCode == 0 || !target) return;
    }
    // The form's handler may have moved the focus or let the control go.
    if (active_ == target) events_.RaiseControlKeyDown(*target, keyCode, shift);
}

// Moving A to index 2 in A B C D gives B C A D. An index past the end means the last place, and a
// control outside the tab order is ignored.
void CForm::PlaceInTabOrder(CControl& control, int16_t index) {
    const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), &control);
    if (at == tabOrder_.end()) return;
    const size_t from = static_cast<size_t>(at - tabOrder_.begin());
    const size_t to = std::min(static_cast<size_t>(index), tabOrder_.size() - 1);
    tabOrder_.erase(at);
    tabOrder_.insert(tabOrder_.begin() + static_cast<std::ptrdiff_t>(to), &control);
    // Positions below the lower of the two places have not shifted and keep their numbers.
    Renumber(std::min(from, to));
}

void CForm::Renumber(size_t from) {
    for (size_t position = from; position < tabOrder_.size(); ++position)
        tabOrder_[position]->AssignTabIndex(static_cast<int16_t>(position));
}

void CForm::Notify(const CControl* control, FormProperty property) const {
    if (listeners_.empty()) return;
    const FormChange change{this, control, property};
    for (const auto& listener : listeners_) listener(change);
}

}  // namespace rw
