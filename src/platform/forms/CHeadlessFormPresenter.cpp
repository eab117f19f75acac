/*
 * Ends each modal run at once by unloading the form.
 */
#include "platform/forms/CHeadlessFormPresenter.h"

#include "platform/forms/CFormUser.h"

namespace rw {

void CHeadlessFormPresenter::RunModal(CForm& form) { CFormUser(form).Close(); }

}  // namespace rw
