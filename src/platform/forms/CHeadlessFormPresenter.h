#pragma once

#include "platform/forms/IFormPresenter.h"

namespace rw {

// The presenter of a process without a user: it closes each form through its title bar as soon
// as the form waits, as a user who wants none of it would. Its clock stands still.
class CHeadlessFormPresenter : public IFormPresenter {
public:
    void RunModal(CForm& form) override;
    int64_t Now() const override { return 0; }
};

}  // namespace rw
