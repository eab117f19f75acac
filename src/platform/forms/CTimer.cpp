/*
 * Holds only the time at which the count began; the next due time is computed from it on request,
 * and Tick restarts the count.
 */
#include "platform/forms/CTimer.h"

#include "platform/forms/CForm.h"
#include "platform/forms/FormErrors.h"
#include "platform/forms/FormServices.h"

namespace rw {

CTimer::CTimer(std::string name, int16_t index) : CControl(std::move(name), ControlKind::Timer, index) { Arm(); }

void CTimer::SetInterval(int32_t milliseconds) {
    if (milliseconds < 0) throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: an interval is never negative");
    if (Change(interval_, milliseconds, FormProperty::Interval)) Arm();
}

void CTimer::Arm() { armedAt_ = FormPresenter().Now(); }

std::optional<int64_t> CTimer::NextDue() const {
    if (!Enabled() || interval_ <= 0) return std::nullopt;
    return armedAt_ + interval_;
}

void CTimer::Tick(int64_t now) {
    // Restarted before the event, so an interval set by the handler begins its own count
    // afterwards.
    armedAt_ = now;
    if (Form()) Form()->Events().RaiseTimer(*this);
}

}  // namespace rw
