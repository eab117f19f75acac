#pragma once

#include "reportwriting/IHostApplication.h"

namespace rw {

class CHostApplication : public IHostApplication {
public:
    std::shared_ptr<IHostServices> Services() override;
};

}  // namespace rw
