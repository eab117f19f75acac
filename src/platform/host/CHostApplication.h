#pragma once

#include "reportwriting/IHostApplication.h"

namespace rw {

class CHostApplication : public IHostApplication {
public:
    CHostApplication();
    // The same services every time: they hold nothing, and every notification asks for them.
    std::shared_ptr<IHostServices> Services() override { return services_; }

private:
    std::shared_ptr<IHostServices> services_;
};

}  // namespace rw
