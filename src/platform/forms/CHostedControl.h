#pragma once

#include <string>

#include "platform/forms/CControl.h"

namespace rw {

// A place on the form for an outside control, made by its class id when the control is made
// (429 when nothing is registered under it). Callers talk to the outside object itself.
class CHostedControl : public CControl {
public:
    CHostedControl(std::string name, std::string classId, int16_t index = -1);

    const std::string& ClassId() const { return classId_; }
    const UnknownPtr& Object() const { return object_; }

private:
    std::string classId_;
    UnknownPtr object_;
};

}  // namespace rw
