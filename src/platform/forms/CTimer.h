#pragma once

#include <cstdint>
#include <optional>

#include "platform/forms/CControl.h"

namespace rw {

// A timer on the presenter's clock: while enabled with an interval above 0 it ticks every interval
// milliseconds, counted from when it was last enabled or given an interval. A negative interval
// raises 380 and keeps the old one.
class CTimer : public CControl {
public:
    explicit CTimer(std::string name, int16_t index = -1);

    int32_t Interval() const { return interval_; }
    void SetInterval(int32_t milliseconds);
    // When the next tick is due, or nothing while the timer is off.
    std::optional<int64_t> NextDue() const;
    // The tick due at `now`: the count starts again there and Timer is raised.
    void Tick(int64_t now);

private:
    void EnabledChanged() override { Arm(); }
    void Arm();

    int32_t interval_ = 0;
    int64_t armedAt_ = 0;
};

}  // namespace rw
