#include "platform/host/CHostApplication.h"

#include "platform/host/CHostServices.h"

namespace rw {

std::shared_ptr<IHostServices> CHostApplication::Services() {
    return std::make_shared<CHostServices>();
}

}  // namespace rw
