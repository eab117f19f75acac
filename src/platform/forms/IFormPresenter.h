#pragma once

#include <cstdint>

namespace rw {

class CForm;

// What puts forms before the user: it runs a form modally, owns the clock its timers tick on and
// moves the focus as the user does. Installed per thread (ScopedFormPresenter).
class IFormPresenter {
public:
    virtual ~IFormPresenter() = default;
    // Returns once `form` no longer waits: hidden, unloaded or closed through its title bar.
    virtual void RunModal(CForm& form) = 0;
    // Milliseconds on the presenter's clock.
    virtual int64_t Now() const = 0;
};

}  // namespace rw
