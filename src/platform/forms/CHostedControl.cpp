/*
 * Creates the outside object through the component registry during construction.
 */
#include "platform/forms/CHostedControl.h"

#include "reportwriting/ComponentRegistry.h"

namespace rw {

// classId_ is declared before object_, so it is already filled when Create reads it; the parameter
// has been moved from by then.
CHostedControl::CHostedControl(std::string name, std::string classId, int16_t index)
    : CControl(std::move(name), ControlKind::Hosted, index),
      classId_(std::move(classId)),
      object_(ComponentRegistry::Instance().Create(classId_)) {}

}  // namespace rw
