/*
 * Makes the services object here, so the header needs only its interface.
 */
#include "platform/host/CHostApplication.h"

#include "platform/host/CHostServices.h"

namespace rw {

CHostApplication::CHostApplication() : services_(std::make_shared<CHostServices>()) {}

}  // namespace rw
